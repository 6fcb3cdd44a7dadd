#include "gui/mainwindow/small_windows.h"

#include "gui/kit/controls.h"
#include "gui/kit/shapes.h"
#include "gui/mainwindow/progress_window.h"
#include "records/program_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace mainwindow {

namespace {

constexpr int32_t kWeiss = 0x00FFFFFF;
constexpr int32_t kBannerFarbe = 0x00D19543; // red 67, green 149, blue 209
constexpr int32_t kDunkelrot = 0x00000080;
constexpr int32_t kGrau = 0x00808080;

bool isEnterOrEscape(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape;
}

} // namespace

FHinweis::FHinweis(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FHinweis"));
    setWindowTitle(records::zustand().HauptfensterTitel);
    resize(kit::twipsToPixels(kHinweisBreite), kit::twipsToPixels(kHinweisHoehe));
    kit::setBackColour(this, kWeiss);
    kit::setForeColour(this, 0x00000000);

    // The picture lies beneath the texts.
    Image3_2 = kit::placePicture(this, QStringLiteral("Image3(2)"), QStringLiteral("notice_band.svg"),
                                 {-120, 2880, 10200, 1356});
    Label1 = kit::placeLabel(this, QStringLiteral("Label1"), QStringLiteral("Hinweis vor Programmnutzung"),
                             {840, 600, 3975, 495}, kit::windowFont(QStringLiteral("MS Sans Serif"), 12, true), kGrau);
    HInweis3 = kit::placeLabel(this, QStringLiteral("HInweis(3)"),
                               QStringLiteral("Zur Ermittlung vertrauenswürdiger Ergebnisse ist es unabdingbar, "
                                              "dass der Anwender folgendes sicherstellt:"),
                               {840, 1440, 6015, 735}, kit::windowFont(QStringLiteral("MS Sans Serif"), 9.6));
    Label3_2 = kit::placeLabel(this, QStringLiteral("Label3(2)"),
                               QStringLiteral("Die Qualität der vorliegenden petrographischen Beschreibungen "
                                              "entspricht den Anforderungen des jeweiligen "
                                              "Beschreibungsschlüssels. "),
                               {840, 2160, 6375, 615}, kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8, true));
    Label3_0 = kit::placeLabel(this, QStringLiteral("Label3(0)"),
                               QStringLiteral("Der im Einstellungsmenü gewählte Beschreibungsschlüssel entspricht "
                                              "dem tatsächlich angewandten Beschreibungsschlüssel."),
                               {840, 2760, 6375, 855}, kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8, true));
    OK = kit::placeButton(this, QStringLiteral("OK"), QStringLiteral("OK"), {6120, 3960, 1212, 372});
    OK->setDefault(true);
    OK->setAutoDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    // A screen with less room shows the window smaller, whole.
    kit::fitWindowToRoom(this, kit::roomForWindow(owner));
}

void FHinweis::keyPressEvent(QKeyEvent* event)
{
    // Keys that a control took never get here; only a window without a focused control
    // closes on Enter or Esc.
    const QWidget* focus = focusWidget();
    if (isEnterOrEscape(event) && (focus == nullptr || focus == this)) {
        accept();
        return;
    }
    event->ignore();
}

Willkommen::Willkommen(QWidget* owner, kit::ModalShow modalShow)
    : QDialog(owner, (owner ? Qt::Dialog : Qt::SplashScreen) | Qt::FramelessWindowHint),
      modalShow_(std::move(modalShow))
{
    setObjectName(QStringLiteral("Willkommen"));
    setFixedSize(kit::twipsToPixels(kWillkommenBreite), kit::twipsToPixels(kWillkommenHoehe));
    kit::setBackColour(this, kWeiss);
    kit::setForeColour(this, 0x00000000);

    const QFont times = kit::windowFont(QStringLiteral("Times New Roman"), 12, true);
    const QFont timesText = kit::windowFont(QStringLiteral("Times New Roman"), 9.6);
    const QFont small = kit::windowFont(QStringLiteral("MS Sans Serif"), 8);

    Image2 = kit::placePicture(this, QStringLiteral("Image2"), QStringLiteral("logo.svg"), {600, 360, 2568, 1080});
    Shape1 = new kit::RectangleShape(kit::RectangleShape::Style::Filled, this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The banner keeps the logo's left margin on the right as well: as designed (9435 twips wide)
    // it ran past the window's right edge.
    Shape1->setTwips(600, 1980, kWillkommenBreite - 2 * 600, 390);
    Label8 = kit::placeLabel(this, QStringLiteral("Label8"), QString(), {3360, 2025, 5895, 255}, times, kWeiss,
                             Qt::AlignRight | Qt::AlignTop);
    // White on the banner, level with its title: as designed (480, 1850) the word stood half
    // above the banner and left of it, white on white, and only a cut "upport" showed.
    Label7_0 = kit::placeLabel(this, QStringLiteral("Label7(0)"), QStringLiteral("Support"), {720, 2025, 1815, 255},
                               times, kWeiss);
    Label11 = kit::placeLabel(this, QStringLiteral("Label11"),
                              QStringLiteral("Programm zur Abschätzung hydrogeologischer und bodenkundlicher "
                                             "Parameter auf Basis der petrographischen Bohrgutbeschreibungen"),
                              {720, 2640, 4095, 735}, timesText);
    Image1 = kit::placePicture(this, QStringLiteral("Image1"), QStringLiteral("welcome.svg"), {3840, 2280, 4800, 2904});
    // The large picture lies beneath the banner and the texts.
    Image1->lower();

    // Credits: two captions in the grey of disabled text, the names beside them.
    const int32_t greyText = kit::bgrFromColour(palette().color(QPalette::Disabled, QPalette::WindowText));
    kit::placeLabel(this, QStringLiteral("Credits1"), QStringLiteral("Entwicklung:"), {5280, 480, 1700, 255}, small,
                    greyText);
    kit::placeLabel(this, QStringLiteral("Credits2"), QStringLiteral("NRV GmbH"), {7080, 480, 2415, 255}, small);
    kit::placeLabel(this, QStringLiteral("Credits3"), QStringLiteral("Software und Hydrogeologie"),
                    {7080, 735, 2415, 255}, small);
    kit::placeLabel(this, QStringLiteral("Credits4"), QStringLiteral("Version:"), {5280, 1080, 1700, 255}, small,
                    greyText);
    kit::placeLabel(this, QStringLiteral("Credits5"), QStringLiteral("1.6.17"), {7080, 1080, 2415, 255}, small);

    HInweis = kit::placeLabel(this, QStringLiteral("HInweis"),
                              QStringLiteral("Die berechneten Werte sind Abschätzungen aus der petrographischen "
                                             "Beschreibung und ersetzen keine Laboruntersuchung. Für ihre "
                                             "Verwendung ist der Anwender verantwortlich; eine Haftung für "
                                             "Folgen ihrer Nutzung ist ausgeschlossen."),
                              {720, 3600, 4095, 1695}, timesText, kDunkelrot);
    Hinweis_2 = kit::placeLabel(this, QStringLiteral("Hinweis_2"),
                                QStringLiteral("Nutzung nur im Rahmen der erworbenen Lizenz."), {720, 5400, 4215, 375},
                                small, kGrau);

    Hinweise = kit::placeButton(this, QStringLiteral("Hinweise"), QStringLiteral("Hinweise"), {7080, 5280, 1212, 372});
    OK = kit::placeButton(this, QStringLiteral("OK"), QStringLiteral("OK"), {8400, 5280, 1212, 372});
    Hinweise->hide();
    OK->hide();
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Hinweise, &QPushButton::clicked, this, [this] {
        FHinweis notice(this);
        modalShow_(notice);
    });

    // Load rule.
    Label8->setText(QStringLiteral("Willkommen - ") + records::zustand().HauptfensterTitel);
    Shape1->fillColour = kBannerFarbe;
    Shape1->backColour = kBannerFarbe;

    // The window sees every key before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Without border or title bar it may take the screen's whole available area; a screen with
    // less room shows it smaller, whole.
    kit::fitWindowToRoom(this, kit::roomForWindow(owner, false));
    // Centred over its owner and inside the screen's available area. (Qt's own placement of a
    // dialog counts a frame that this window does not have and may push it over the edge.)
    if (owner) {
        const QWidget* ueber = owner->window();
        const QScreen* schirm = ueber->screen() ? ueber->screen() : QGuiApplication::primaryScreen();
        const QRect mitte(ueber->frameGeometry().center() - QPoint(width() / 2, height() / 2), size());
        move(schirm ? kit::frameInsideScreen(mitte, schirm->availableGeometry()).topLeft() : mitte.topLeft());
    }
}

void Willkommen::showButtons()
{
    Hinweise->show();
    OK->show();
}

bool Willkommen::closesOn(QKeyEvent* event)
{
    if (!isEnterOrEscape(event))
        return false;
    accept();
    return true;
}

bool Willkommen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && closesOn(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void Willkommen::keyPressEvent(QKeyEvent* event)
{
    if (!closesOn(event))
        QDialog::keyPressEvent(event);
}

void Willkommen::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The fixed dialog border of a window without title bar.
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

} // namespace mainwindow
