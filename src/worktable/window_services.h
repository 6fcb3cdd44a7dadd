#pragma once
// The windows the work table drives, as small interfaces: the table view with its caption and
// the edit controls of the main window, the redraw of the screen picture and the main window's
// frame. The window layer installs implementations; tests install fakes. Without an
// installed one a silent implementation answers, so the work table runs headless.
#include "platform/service_slot.h"

#include <QString>

#include <cstdint>

namespace worktable {

// The table view dbgTabelle, the caption of its data control, the labels above the picture and
// the edit box EditBox. Rows are indices into the rows of the work table (workTable()).
class TableControls {
public:
    virtual ~TableControls() = default;

    // The data control's caption: "Datensatz", "Datensatz 5 von 12".
    virtual void setCaption(const QString& caption) = 0;

    // Current row and column of the view; -1 when there is none.
    virtual int currentRow() const = 0;
    virtual int currentColumn() const = 0;
    // Makes `row` current, keeping the current column (column 0 when none); the row change
    // handling (TabellenPositionGeaendert) runs as for a move of the user.
    virtual void setCurrentRow(int row) = 0;

    // Width of a column in twips.
    virtual float columnWidthTwips(int column) const = 0;
    virtual void setColumnWidthTwips(int column, float twips) = 0;

    // AnzeigeDatensatzNamePetro: the current record's number and names.
    virtual void setRecordLabel(const QString& text) = 0;
    // AnzeigeFeldname: the edit hint and its fore colour (0x00BBGGRR).
    virtual void setFieldHint(const QString& text, int32_t colour) = 0;
    // EditBox open: enabled, green back colour, white text, holding `text`; an empty text shows
    // the placeholder "Feld leer..." (never a text of the box).
    virtual void openEditBox(const QString& text) = 0;
    // EditBox closed: empty, disabled, the main window's back colour, black text.
    virtual void closeEditBox() = 0;
    // The text in EditBox (without the placeholder).
    virtual QString editBoxText() const = 0;
};

// No view: no current position, every call without effect.
class SilentTableControls : public TableControls {
public:
    void setCaption(const QString&) override { }
    int currentRow() const override { return -1; }
    int currentColumn() const override { return -1; }
    void setCurrentRow(int) override { }
    float columnWidthTwips(int) const override { return 0.0f; }
    void setColumnWidthTwips(int, float) override { }
    void setRecordLabel(const QString&) override { }
    void setFieldHint(const QString&, int32_t) override { }
    void openEditBox(const QString&) override { }
    void closeEditBox() override { }
    QString editBoxText() const override { return QString(); }
};

// The redraw of the screen picture.
class SheetRedraw {
public:
    virtual ~SheetRedraw() = default;
    // Clears the pan points: the next screen redraw applies no pan offset; the zoom stays.
    virtual void MauspunkteLoeschen() = 0;
    // Draws the current sheet of the current record on target 1 printer, 2 screen picture,
    // 3 clipboard picture.
    virtual void BlattZeichnen(int16_t ziel) = 0;
};

class SilentSheetRedraw : public SheetRedraw {
public:
    void MauspunkteLoeschen() override { }
    void BlattZeichnen(int16_t) override { }
};

// The main window's frame as the file flows and the record commands reach it: its caption and
// its mouse pointer.
class MainWindowFrame {
public:
    virtual ~MainWindowFrame() = default;
    // The caption: ProgrammTitel & " - [" & DateiAnzeige & "]", or ProgrammTitel alone when
    // DateiAnzeige is "".
    virtual void FensterTitelSetzen() = 0;
    // The hourglass pointer while a file is read, and the default pointer again.
    virtual void SanduhrAn() = 0;
    virtual void SanduhrAus() = 0;
};

class SilentMainWindowFrame : public MainWindowFrame {
public:
    void FensterTitelSetzen() override { }
    void SanduhrAn() override { }
    void SanduhrAus() override { }
};

// The work table's services are kept the one way of platform/service_slot.h.
using platform::ScopedService;

// The services in force (silent ones when none is installed).
TableControls& tableControls();
SheetRedraw& sheetRedraw();
MainWindowFrame& mainWindowFrame();
// Installs a service (not owned); nullptr restores the silent one.
void setTableControls(TableControls* controls);
void setSheetRedraw(SheetRedraw* redraw);
void setMainWindowFrame(MainWindowFrame* frame);
using ScopedTableControls = ScopedService<TableControls>;
using ScopedSheetRedraw = ScopedService<SheetRedraw>;
using ScopedMainWindowFrame = ScopedService<MainWindowFrame>;

// A failure shown once: message box with the exclamation icon, an OK button and the program
// title.
void showError(const QString& text);

} // namespace worktable
