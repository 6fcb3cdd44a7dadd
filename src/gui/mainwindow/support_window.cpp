#include "gui/mainwindow/support_window.h"

#include "gui/kit/controls.h"
#include "gui/kit/help_links.h"
#include "gui/kit/shapes.h"
#include "gui/mainwindow/progress_window.h"
#include "platform/shell_service.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace mainwindow {

namespace {

constexpr int32_t kSchwarz = 0x00000000;
constexpr int32_t kWeiss = 0x00FFFFFF;

// The colour of the desktop, which the band takes: on desktops without one, the colour of a
// selection stands in for it.
int32_t desktopColour()
{
    return kit::bgrFromColour(QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

} // namespace

FSupport::FSupport(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FSupport"));
    setWindowTitle(QStringLiteral("Support"));
    setModal(true);
    setFixedSize(kit::twipsToPixels(kSupportBreite), kit::twipsToPixels(kSupportHoehe));
    kit::setBackColour(this, kWeiss);
    setMouseTracking(true);

    const QString times = QStringLiteral("Times New Roman");
    const QFont titel = kit::windowFont(times, 9, true);
    const QFont text = kit::windowFont(times, 9.6);
    const QFont link = kit::windowFont(times, 9.6, false, true);

    Label6_2 = kit::placeLabel(this, QStringLiteral("Label6(2)"), QStringLiteral("Ansprechpartner: "),
                               {720, 180, 2172, 372}, titel);
    Label2 = kit::placeLabel(this, QStringLiteral("Label2"),
                             QStringLiteral("N. N. (Softwareprogrammierung, technischer Support)"),
                             {1080, 552, 2772, 732}, text, kSchwarz);
    Label3 = kit::placeLabel(this, QStringLiteral("Label3"),
                             QStringLiteral("N. N. (Softwareprogrammierung, Methodenentwicklung, Autor)"),
                             {4200, 552, 2580, 708}, text, kSchwarz);
    for (QLabel* l : {Label2, Label3})
        l->setWordWrap(true);
    // Mail links open a new mail with the subject; the web link the maker's site. The desktop
    // needs the scheme that the label leaves out.
    const auto mail = [](const char* address) {
        return [address] { kit::AdresseOeffnen(kit::mailLink(QString::fromLatin1(address))); };
    };
    LabelB =
        new kit::LinkLabel(this, QStringLiteral("LabelB"), QString::fromLatin1(kit::Herstelleradressen::MailAllgemein),
                           {1080, 1320, 1932, 252}, link, mail(kit::Herstelleradressen::MailAllgemein));
    LabelA =
        new kit::LinkLabel(this, QStringLiteral("LabelA"), QString::fromLatin1(kit::Herstelleradressen::MailProgramm),
                           {4200, 1320, 2292, 252}, link, mail(kit::Herstelleradressen::MailProgramm));

    Shape1 = new kit::RectangleShape(kit::RectangleShape::Style::Filled, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The banner keeps its left margin on the right too (as designed, 7092 twips, it ran past the
    // window's right edge).
    Shape1->setTwips(480, 1920, kSupportBreite - 2 * 480, 372);
    Shape1->backColour = desktopColour();
    Shape1->fillColour = desktopColour();
    Label7 = kit::placeLabel(this, QStringLiteral("Label7"), QStringLiteral("Support"), {720, 1968, 1812, 252},
                             kit::windowFont(times, 12, true), kWeiss);

    Image1 = kit::placePicture(this, QStringLiteral("Image1"), QStringLiteral("support.svg"),
                               {4078, 2400, 3360, kSupportHoehe - 2400 - 120});
    Image1->lower();
    Label6_0 = kit::placeLabel(this, QStringLiteral("Label6(0)"), QStringLiteral("Technischer Support:"),
                               {720, 2640, 2172, 372}, titel);
    Label6_1 = kit::placeLabel(this, QStringLiteral("Label6(1)"), QStringLiteral("NRV GmbH"), {1080, 3120, 2172, 252},
                               text, kSchwarz);
    LabelTelefon =
        kit::placeLabel(this, QStringLiteral("LabelTelefon"), QString::fromUtf8(kit::Herstelleradressen::Telefon),
                        {1080, 3360, 2415, 255}, text, kSchwarz);
    LabelC =
        new kit::LinkLabel(this, QStringLiteral("LabelC"), QString::fromLatin1(kit::Herstelleradressen::HostAnzeige),
                           {1080, 3600, 1932, 372}, kit::windowFont(times, 9, false, true),
                           [] { kit::AdresseOeffnen(QString::fromLatin1(kit::Herstelleradressen::Host)); });

    links_ = {LabelA, LabelB, LabelC};
    for (QLabel* l : links_)
        l->setCursor(Qt::WhatsThisCursor);
    // A screen with less room shows the window smaller, whole.
    kit::fitWindowToRoom(this, kit::roomForWindow(owner));
}

void FSupport::mouseMoveEvent(QMouseEvent* event)
{
    // Only the bare surface turns the links blue again; over a label or the picture the move
    // belongs to that control.
    if (childAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    for (QLabel* l : links_)
        static_cast<kit::LinkLabel*>(l)->dim();
}

void SupportZeigen(QWidget* owner, const kit::ModalShow& modalShow)
{
    FSupport window(owner);
    if (owner)
        window.move(owner->frameGeometry().center() - QPoint(window.width() / 2, window.height() / 2));
    if (modalShow)
        modalShow(window);
    else
        window.exec();
}

} // namespace mainwindow
