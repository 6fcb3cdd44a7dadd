/*
 * Builds the printer and paper dialog from widgets placed by twip coordinates and runs it from
 * start to finish. SeiteneinrichtungZeigen has the sheet code prepare first, then constructs the
 * window, calls fuellen and hands it to modalShow. The constructor leaves the lists empty, so
 * fuellen has to run before the window is shown. OK packs the widget states into a Seitenwahl and
 * sets a flag, which decides whether the closing step runs once the dialog is destroyed.
 */
#include "gui/mainwindow/page_setup_dialog.h"

#include "gui/kit/controls.h"
#include "gui/kit/shapes.h"
#include "gui/mainwindow/main_window.h"
#include "settings/settings.h"
#include "sheet/page_settings.h"
#include "sheet/page_setup.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace mainwindow {

namespace {

constexpr int32_t kLinienGrau = 0x00808080;

// The rectangle is relative to the parent, which also owns the new frame and deletes it.
QGroupBox* placeFrame(QWidget* parent, const QString& name, const QString& caption, const kit::TwipsRect& at)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    kit::setTwipsGeometry(frame, at);
    return frame;
}

QRadioButton* placeOption(QWidget* parent, const QString& name, const QString& caption, const kit::TwipsRect& at)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    kit::setTwipsGeometry(option, at);
    return option;
}

} // namespace

FSeiteneinrichtung::FSeiteneinrichtung(QWidget* owner, std::function<void(const QString&)> hilfe)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint),
      hilfe_(std::move(hilfe))
{
    setObjectName(QStringLiteral("FSeiteneinrichtung"));
    setWindowTitle(QStringLiteral("Seite einrichten"));
    setFixedSize(kit::twipsToPixels(kSeiteneinrichtungBreite), kit::twipsToPixels(kSeiteneinrichtungHoehe));
    // The font has to be set before the labels are placed, because they receive font() as it
    // stands at that moment.
    setFont(kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8));
    // Moves over the free area turn the help link blue again.
    setMouseTracking(true);

    Frame2 = placeFrame(this, QStringLiteral("Frame2"), QStringLiteral("Drucker"), {240, 120, 5412, 732});
    Label1 = kit::placeLabel(Frame2, QStringLiteral("Label1"), QStringLiteral("Name:"), {240, 240, 612, 252}, font());
    // The combo box is a child of the dialog, not of Frame2, so its position counts from the
    // window: top 360 lies inside the frame's 120 to 852.
    Drucker = kit::placeCombo(this, QStringLiteral("Drucker"), {1200, 360, 4212, 288});

    Frame3 = placeFrame(this, QStringLiteral("Frame3"), QStringLiteral("Papier"), {240, 1080, 5412, 732});
    Label2 = kit::placeLabel(Frame3, QStringLiteral("Label2"), QStringLiteral("Größe:"), {240, 240, 732, 252}, font());
    Papier = kit::placeCombo(this, QStringLiteral("Papier"), {1200, 1320, 4212, 288});

    Orientierung =
        placeFrame(this, QStringLiteral("Orientierung"), QStringLiteral("Orientierung"), {240, 2040, 3492, 1092});
    // Both options need the same parent: Qt makes sibling radio buttons exclude each other.
    Option1 = placeOption(Orientierung, QStringLiteral("Option1"), QStringLiteral("Hochformat"), {360, 240, 1572, 372});
    Option2 = placeOption(Orientierung, QStringLiteral("Option2"), QStringLiteral("Querformat"), {360, 720, 1452, 252});

    Kopien = placeFrame(this, QStringLiteral("Kopien"), QStringLiteral("Anzahl Exemplare"), {3960, 2040, 1692, 1092});
    AnzKopien = new QLineEdit(Kopien);
    AnzKopien->setObjectName(QStringLiteral("AnzKopien"));
    kit::setTwipsGeometry(AnzKopien, 360, 480, 732, 288);

    OKButton = kit::placeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), {6000, 120, 1215, 375});
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    CancelButton =
        kit::placeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"), {6000, 600, 1215, 375});
    // Enter still triggers OK while this button has the focus, since only auto-default buttons
    // take Enter for themselves.
    CancelButton->setAutoDefault(false);

    QFont linkFont = font();
    linkFont.setUnderline(true);
    link_hilfe_EinstSeite =
        new kit::LinkLabel(this, QStringLiteral("link_hilfe_EinstSeite"), QStringLiteral("Hilfe öffnen"),
                           {6000, 3000, 855, 255}, linkFont, [this] { hilfeOeffnen(); });
    link_hilfe_EinstSeite->setToolTip(QStringLiteral("Hilfedatei im Browser öffnen."));

    Line1 = new kit::LineShape(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->colour = kLinienGrau;
    Line1->setLine(5880, 120, 5880, 3240);

    // The combo boxes stand above the frames they sit in.
    Drucker->raise();
    Papier->raise();

    // The activated signal comes only from a user's choice, not from changes made in code, so
    // fuellen has to refill the paper list itself.
    connect(Drucker, &QComboBox::activated, this, [this] { PapierListeFuellen(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { SeiteneinrichtungUebernehmen(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { SeiteneinrichtungAbbrechen(); });
}

void FSeiteneinrichtung::fuellen(int16_t modus)
{
    setWindowTitle(modus == sheet::kModusDrucken ? QStringLiteral("Drucken") : QStringLiteral("Seite einrichten"));
    const int16_t ausrichtung = settings::einstellungen().Ausrichtung;
    // Any other value checks neither option; in a new dialog both then stay off, and OK passes on
    // 0 unless the user picks one.
    if (ausrichtung == 1)
        Option1->setChecked(true);
    else if (ausrichtung == 2)
        Option2->setChecked(true);

    Drucker->clear();
    Drucker->addItems(sheet::DruckerListe());
    // The printer name must be set before the paper list is filled, because PapierListeFuellen
    // reads it back from this box.
    Drucker->setEditText(sheet::DruckerVorauswahl());
    PapierListeFuellen();

    if (modus == sheet::kModusDrucken) {
        Kopien->setVisible(true);
        // Makes room for the copies frame: 3960 - 400 gives a width of 3560, so from its left edge
        // at 240 the frame ends at 3800, 160 twips short of Kopien.
        kit::setTwipsWidth(Orientierung, kit::twipsGeometry(Kopien).left - 400);
        AnzKopien->setText(QStringLiteral("1"));
    } else {
        Kopien->setVisible(false);
        // With the copies frame hidden, the orientation frame takes the full width of the paper
        // frame above it, 5412 twips.
        kit::setTwipsWidth(Orientierung, kit::twipsGeometry(Frame3).width);
    }
}

void FSeiteneinrichtung::PapierListeFuellen()
{
    // Formats and preselection come from one query for the current printer text, so a paper chosen
    // earlier is replaced by that printer's preselection.
    const sheet::Papierauswahl auswahl = sheet::PapierListe(Drucker->currentText());
    Papier->clear();
    Papier->addItems(auswahl.formate);
    Papier->setEditText(auswahl.vorauswahl);
}

void FSeiteneinrichtung::SeiteneinrichtungUebernehmen()
{
    sheet::Seitenwahl wahl;
    wahl.drucker = Drucker->currentText();
    wahl.papier = Papier->currentText();
    // Hochformat gives 1, Querformat 2, and no selection 0, the same codes that fuellen reads from
    // the settings.
    wahl.ausrichtung = int16_t(Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : 0);
    // The copies go over as typed text, without conversion here. In page-setup mode fuellen
    // doesn't set the field, so in a new dialog it is empty.
    wahl.kopien = AnzKopien->text();
    sheet::SeiteneinrichtungUebernehmen(wahl);
    // Set only after the choices have been handed over; SeiteneinrichtungZeigen reads it once the
    // modal call returns.
    uebernommen_ = true;
    accept();
}

void FSeiteneinrichtung::SeiteneinrichtungAbbrechen()
{
    // Leaves uebernommen_ false, so the closing step is skipped. Escape and the title bar's close
    // button also end in reject.
    reject();
}

void FSeiteneinrichtung::hilfeOeffnen()
{
    if (!hilfe_)
        return;
    // The window title serves as the mode here: "Drucken" opens print.html, any other title
    // print_edit.html. Changing the titles in fuellen therefore affects which help page appears.
    hilfe_(windowTitle().toUpper() == QLatin1String("DRUCKEN") ? QStringLiteral("print.html")
                                                               : QStringLiteral("print_edit.html"));
}

void FSeiteneinrichtung::mouseMoveEvent(QMouseEvent* event)
{
    link_hilfe_EinstSeite->dim();
    QDialog::mouseMoveEvent(event);
}

void SeiteneinrichtungZeigen(int16_t modus, QWidget* owner, const kit::ModalShow& modalShow,
                             std::function<void(const QString&)> hilfe)
{
    // Without a printer to choose the opening has said so, and no window opens.
    if (!sheet::SeiteneinrichtungVorbereiten(modus))
        return;
    // Declared outside the inner block because the result must outlive the dialog, which is
    // destroyed at the closing brace.
    bool uebernommen = false;
    {
        FSeiteneinrichtung dialog(owner, std::move(hilfe));
        dialog.fuellen(modus);
        modalShow(dialog);
        uebernommen = dialog.uebernommen();
    }
    // The window is gone; the screen is redrawn and the sheet printed afterwards.
    if (uebernommen)
        sheet::SeiteneinrichtungAbschliessen();
}

} // namespace mainwindow
