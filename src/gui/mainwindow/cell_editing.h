#pragma once
// Typing into the input columns "Name1", "Name2" and "Petrographie" of the record table. The
// table itself edits nothing: a character typed on a cell of these columns moves the typing into
// the edit box EditBox, and whatever the box then holds is shown in the cell at once. The text
// reaches the record only when it is confirmed (Enter in the box, or the toolbar button
// icon_yes); Escape in the box and icon_no bring back the text the record holds.
//
// While typing that started in the table runs, the table is tinted (background 0x00C8E6E6,
// black text) and the box's text is light rose (0x00C8D2FF); Enter in the box turns both back
// to white.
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
    // The cell shows the box's text (without control characters) until it is confirmed.
    void mirrorIntoCell();
    void colourTable(int32_t back, int32_t text);

    WorkTableControls* controls_;
};

// icon_yes: the box's text goes into the current cell and the current record; the colours stay.
void EingabeBestaetigen();
// icon_no: what was typed for the current cell is dropped; cell and box show the record's text.
void EingabeVerwerfen();

} // namespace mainwindow
