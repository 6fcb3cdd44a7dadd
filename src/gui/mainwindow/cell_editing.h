#pragma once
// Typing into the input columns "Name1", "Name2" and "Petrographie" of the record table. The
// table itself edits nothing: a character typed on a cell of these columns moves the typing into
// the edit box EditBox, and whatever the box then holds is shown in the cell at once. The text
// reaches the record only when it is confirmed (Enter in the box, or the toolbar button
// icon_yes); Escape (in the box or on the table) and icon_no bring back the text the record
// holds. Backspace on the table starts typing with an empty text.
//
// While typing that started in the table runs, the table is tinted (background 0x00C8E6E6,
// black text) and the box's text is light rose (0x00C8D2FF); Enter in the box turns both back
// to white.
//
// Typed text is never dropped: whatever ends the program, saves, opens, computes or leaves the
// cell takes a text typed and not yet confirmed first, as Enter does (takePendingEdit): the main
// window's commands and its close, the go-to window, and every move of the table's current cell
// (asked by the table itself, whether a click, a drag, a key or the program moves it).
// When the text is refused, the step does not happen and the box keeps the text and the focus.
// The main window's shortcuts work while the box has the focus (the box does not claim them for
// its own editing keys), and a character typed with Alt held types nothing.
#include <QObject>

#include <cstdint>

class QKeyEvent;

namespace mainwindow {

class WorkTableControls;

class CellEditor : public QObject {
public:
    // Watches the keys of the table and of the box and the clicks on the hint label
    // AnzeigeFeldname of `controls`; lives as long as they do.
    explicit CellEditor(WorkTableControls* controls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool tableKey(const QKeyEvent& key);
    bool editBoxKey(const QKeyEvent& key);
    // A key of the main window's menus pressed while the box has the focus goes to the menus.
    bool isWindowShortcut(const QKeyEvent& key) const;
    // The cell shows the box's text (without control characters) until it is confirmed.
    void mirrorIntoCell();

    WorkTableControls* controls_;
};

// Takes a text typed for the current cell and not yet confirmed into the cell and the record, as
// Enter in the box does (the same colours, the same checks). True when nothing was pending or the
// text was taken; false when it was refused: the reason has been shown, and the box has the focus
// with the text, so that the user stays in the cell. Runs before every command that ends the
// program, saves or leaves the record.
bool takePendingEdit();

// icon_yes: the box's text goes into the current cell and the current record; the colours stay.
void EingabeBestaetigen();
// icon_no: what was typed for the current cell is dropped; cell and box show the record's text.
void EingabeVerwerfen();

} // namespace mainwindow
