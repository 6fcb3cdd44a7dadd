/*
 * Builds the dialog that picks a table and three of its fields, and passes each user action to an
 * AccessPickerHandlers object. Choosing a table asks the handlers for its field names and refills
 * the field boxes; OK hands over the four current texts and closes the dialog only if the handlers
 * agree; a rejected dialog reports abgebrochen. AccessPickerWindow creates a new dialog for each
 * call and runs it through the exchangeable ModalShow. The handlers are held by reference and must
 * outlive the dialog.
 */
#include "gui/mainwindow/access_picker_window.h"

#include "gui/kit/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace mainwindow {

namespace {

// A combo box without entries and without text.
void leeren(QComboBox* combo)
{
    combo->clear();
    combo->clearEditText();
}

} // namespace

FAccTabs::FAccTabs(QWidget* owner, const QString& datei, const QStringList& eintraege,
                   exchange::AccessPickerHandlers& handlers)
    : QDialog(owner), handlers_(handlers)
{
    setObjectName(QStringLiteral("FAccTabs"));
    setWindowTitle(QStringLiteral("Tabellen und Felder auswählen"));
    // The size has to be set before fitWindowToRoom at the end, which compares it with the screen
    // and shrinks the controls placed by then.
    resize(kit::twipsToPixels(kFAccTabsBreite), kit::twipsToPixels(kFAccTabsHoehe));
    setFont(kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8));
    const QFont font = this->font();

    Label1 = kit::placeLabel(this, QStringLiteral("Label1"), QStringLiteral("Tabelle / Abfrage:"),
                             {120, 240, 1452, 252}, font);
    Tabelle = kit::placeCombo(this, QStringLiteral("Tabelle"), {1680, 240, 3972, 288});
    Label2 = kit::placeLabel(this, QStringLiteral("Label2"), QStringLiteral("Name1:"), {480, 840, 1212, 252}, font);
    AwN1 = kit::placeCombo(this, QStringLiteral("AwN1"), {1800, 840, 3852, 288});
    Label3 = kit::placeLabel(this, QStringLiteral("Label3"), QStringLiteral("Name2:"), {480, 1200, 1212, 252}, font);
    AwN2 = kit::placeCombo(this, QStringLiteral("AwN2"), {1800, 1200, 3852, 288});
    LAwPetr =
        kit::placeLabel(this, QStringLiteral("LAwPetr"), QStringLiteral("Petrographie:"), {480, 1560, 1212, 252}, font);
    AwPetr = kit::placeCombo(this, QStringLiteral("AwPetr"), {1800, 1560, 3852, 288});
    OKButton = kit::placeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), {5880, 120, 1215, 375});
    CancelButton =
        kit::placeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"), {5880, 600, 1215, 375});
    Datei = new QLineEdit(datei, this);
    Datei->setObjectName(QStringLiteral("Datei"));
    kit::setTwipsGeometry(Datei, {5880, 1560, 1212, 288});
    Datei->hide();

    // Enter is OK, Esc is Abbrechen (QDialog rejects on Esc).
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    // An auto-default button becomes the default one when it gets the focus, and would take Enter
    // away from OK.
    CancelButton->setAutoDefault(false);

    for (QComboBox* combo : {Tabelle, AwN1, AwN2, AwPetr})
        leeren(combo);
    Tabelle->addItems(eintraege);
    // Filling an empty combo box makes its first entry current. Resetting the index and the text
    // lets the picker open with nothing chosen.
    Tabelle->setCurrentIndex(-1);
    Tabelle->clearEditText();

    // activated is emitted for a choice by the user, not for setCurrentIndex in code, so filling
    // the box above loads no fields. Choosing the same entry again loads them anew.
    connect(Tabelle, &QComboBox::activated, this, &FAccTabs::tabelleGewaehlt);
    connect(OKButton, &QPushButton::clicked, this, &FAccTabs::okGeklickt);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Button, Esc and close box all end in reject(), so this one connection reports each of them;
    // accept() does not emit rejected.
    connect(this, &QDialog::rejected, this, [this] { handlers_.abgebrochen(); });
    // A screen with less room shows the window smaller, whole.
    kit::fitWindowToRoom(this, kit::roomForWindow(owner));
}

void FAccTabs::tabelleGewaehlt(int index)
{
    // Without a value the field boxes keep their entries and texts; an empty list, by contrast,
    // empties them.
    const std::optional<QStringList> felder = handlers_.tabelleGewaehlt(Tabelle->itemText(index));
    if (!felder)
        return;
    for (QComboBox* combo : {AwN1, AwN2, AwPetr}) {
        leeren(combo);
        combo->addItems(*felder);
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
}

// The texts are read from the edit lines, so typed names count as well as picked ones. A false
// result leaves the picker open with its texts for another try. The visibility check comes after
// the handler call because accept() on a picker already rejected would turn its result into
// Accepted.
void FAccTabs::okGeklickt()
{
    // The import lets window events through: Abbrechen may have closed the picker meanwhile.
    if (handlers_.okGeklickt(Tabelle->currentText(), AwN1->currentText(), AwN2->currentText(), AwPetr->currentText())
        && isVisible())
        accept();
}

AccessPickerWindow::AccessPickerWindow(kit::ModalShow modalShow) : modalShow_(std::move(modalShow))
{
}

void AccessPickerWindow::zeigen(const QString& datei, const QStringList& eintraege,
                                exchange::AccessPickerHandlers& handlers)
{
    // The picker lives on the stack, so modalShow_ may return only when the dialog is finished.
    // Its result code is not needed: the handlers have already received the outcome. Without an
    // active window the picker has no owner.
    FAccTabs picker(QApplication::activeWindow(), datei, eintraege, handlers);
    modalShow_(picker);
}

} // namespace mainwindow
