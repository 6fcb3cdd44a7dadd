#include "gui/mainwindow/cell_editing.h"

#include "gui/kit/controls.h"
#include "gui/mainwindow/work_table_view.h"
#include "records/program_state.h"
#include "worktable/columns.h"
#include "worktable/grid_sync.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace mainwindow {

namespace {

constexpr int32_t kWeiss = 0x00FFFFFF;
constexpr int32_t kSchwarz = 0x00000000;
constexpr int32_t kTabelleGetoent = 0x00C8E6E6; // table while typing started in it
constexpr int32_t kTextHellrosa = 0x00C8D2FF;   // the box's text while typing started in the table

bool isControlCharacter(QChar ch)
{
    return ch.unicode() < 0x20 || ch.unicode() == 0x7F;
}

QString withoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text)
        if (!isControlCharacter(ch))
            clean.append(ch);
    return clean;
}

// The record of the view's current row ("#"), 0 when the row has none.
int32_t recordOfCurrentRow(const WorkTableControls& controls)
{
    return worktable::workTable().value(controls.currentRow(), 0).toInt();
}

// The box's text becomes the current cell's text as it is stored (what the record holds).
void showStoredText(WorkTableControls& controls)
{
    worktable::workTable().clearPendingText();
    controls.EditBox->setText(controls.currentCellText());
}

void colourTable(WorkTableControls& controls, int32_t back, int32_t text)
{
    QPalette palette = controls.dbgTabelle->palette();
    palette.setColor(QPalette::Base, kit::colourFromBgr(back));
    palette.setColor(QPalette::Text, kit::colourFromBgr(text));
    controls.dbgTabelle->setPalette(palette);
}

// Enter in the box: the ready colours, then the text goes into the cell and the record.
bool confirm(WorkTableControls& controls)
{
    colourTable(controls, kWeiss, kSchwarz);
    kit::setForeColour(controls.EditBox, kWeiss);
    return worktable::ZellEingabeUebernehmen();
}

// Typing is abandoned: the ready colours, and the cell and the box show the record's text.
void abandonTyping(WorkTableControls& controls)
{
    colourTable(controls, kWeiss, kSchwarz);
    kit::setForeColour(controls.EditBox, kWeiss);
    showStoredText(controls);
}

// A character typed with Alt held (and not AltGr, which arrives as Control and Alt): no typing.
bool typedWithAlt(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !withoutControlCharacters(key.text()).isEmpty();
}

} // namespace

CellEditor::CellEditor(WorkTableControls* controls) : QObject(controls), controls_(controls)
{
    controls_->dbgTabelle->installEventFilter(this);
    // Whatever moves the table's current cell takes the text typed for the cell it leaves; a
    // refused text keeps the cell.
    controls_->dbgTabelle->setLeaveCheck([] { return takePendingEdit(); });
    controls_->EditBox->installEventFilter(this);
    controls_->AnzeigeFeldname->installEventFilter(this);
    // Every change the user makes in the box (a key, a deletion, a paste) shows in the cell.
    connect(controls_->EditBox, &QLineEdit::textEdited, this, [this] { mirrorIntoCell(); });
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (watched == controls_->dbgTabelle)
            return tableKey(key);
        if (watched == controls_->EditBox)
            return editBoxKey(key);
    }
    if (event->type() == QEvent::ShortcutOverride && watched == controls_->EditBox
        && isWindowShortcut(*static_cast<QKeyEvent*>(event))) {
        // Not claimed by the box: the shortcut runs its command.
        event->ignore();
        return true;
    }
    if (watched == controls_->AnzeigeFeldname && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The hint leads to the box while it takes input, otherwise to the table.
        if (controls_->EditBox->isEnabled())
            controls_->EditBox->setFocus(Qt::MouseFocusReason);
        else
            controls_->dbgTabelle->setFocus(Qt::MouseFocusReason);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool CellEditor::tableKey(const QKeyEvent& key)
{
    // Keys that move the current cell belong to the table, whose move takes the text typed for
    // the cell that is left (WorkTableView's leave check).
    if (typedWithAlt(key))
        return true;
    const bool clears = key.key() == Qt::Key_Backspace;
    const QString typed = withoutControlCharacters(key.text());
    const bool cancels = key.key() == Qt::Key_Escape;
    // Keys that type nothing (arrows, Tab, Enter, shortcuts) belong to the table.
    if (!clears && !cancels && typed.isEmpty())
        return false;
    if (controls_->currentRow() < 0 || !worktable::isInputColumn(controls_->currentColumn()))
        return false;
    if (cancels) {
        // Escape cancels as it does in the box: nothing typed stays to be taken on leaving.
        if (!controls_->EditBox->isEnabled())
            return false;
        abandonTyping(*controls_);
        return true;
    }
    // The row under the typing must be the current record, so that the confirmation writes
    // the record whose cell shows the text (the view may stand on a row it was put on silently).
    const int32_t record = recordOfCurrentRow(*controls_);
    if (!controls_->EditBox->isEnabled() || (record != 0 && record != records::zustand().AktuellerDatensatz))
        worktable::TabellenPositionGeaendert();
    if (!controls_->EditBox->isEnabled())
        return false;

    colourTable(*controls_, kTabelleGetoent, kSchwarz);
    kit::setForeColour(controls_->EditBox, kTextHellrosa);
    controls_->EditBox->setFocus(Qt::OtherFocusReason);
    // The typed character replaces what the box held; Backspace empties it.
    controls_->EditBox->setText(clears ? QString() : typed);
    controls_->EditBox->setCursorPosition(static_cast<int>(controls_->EditBox->text().size()));
    controls_->setCurrentCellText(controls_->EditBox->text());
    // The table does not act on the key as well.
    return true;
}

bool CellEditor::editBoxKey(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: confirm(*controls_); return true;
    case Qt::Key_Escape: abandonTyping(*controls_); return true;
    default: return typedWithAlt(key);
    }
}

bool CellEditor::isWindowShortcut(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> actions = controls_->EditBox->window()->findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
        return action->isEnabled() && action->shortcuts().contains(pressed);
    });
}

void CellEditor::mirrorIntoCell()
{
    if (controls_->currentRow() >= 0 && worktable::isInputColumn(controls_->currentColumn()))
        controls_->setCurrentCellText(withoutControlCharacters(controls_->EditBox->text()));
}

void EingabeBestaetigen()
{
    worktable::ZellEingabeUebernehmen();
}

bool takePendingEdit()
{
    // The window's table controls, when they are the installed ones.
    auto* controls = dynamic_cast<WorkTableControls*>(&worktable::tableControls());
    if (!controls || !worktable::EingabeAusstehend())
        return true;
    if (confirm(*controls))
        return true;
    // Refused: the user stays in the cell, with the text in the box.
    controls->EditBox->window()->activateWindow();
    controls->EditBox->setFocus(Qt::OtherFocusReason);
    return false;
}

void EingabeVerwerfen()
{
    // The window's table controls, when they are the installed ones.
    auto* controls = dynamic_cast<WorkTableControls*>(&worktable::tableControls());
    if (!controls || !controls->EditBox->isEnabled())
        return;
    showStoredText(*controls);
}

} // namespace mainwindow
