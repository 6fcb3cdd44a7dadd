/*
 * Builds the application's main window and carries what the user does in it to the operations
 * handed in as MainWindowServices. The constructor puts one client surface into a scroll area and
 * places the work table, picture, status row and toolbar on it, with design positions in twips.
 * Menu items, toolbar buttons and status links run through command(), which refuses to start
 * during a long operation and can first take a text still being typed into a cell; mouse events of
 * the picture take a shorter path through pictureMouse(). A resize of the surface comes back
 * through clientResized(), which brings the size kept in twips up to date before the controls are
 * laid out. The build steps use one another's results, so their order in the constructor matters.
 */
#include "gui/mainwindow/main_window.h"

#include "calc/progress_service.h"
#include "gui/mainwindow/cell_editing.h"
#include "gui/kit/controls.h"
#include "gui/mainwindow/focus_return.h"
#include "gui/mainwindow/picture_widget.h"
#include "gui/mainwindow/work_table_view.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/mainwindow/status_bar.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace mainwindow {

namespace {

// Colours given to kit::setBackColour() are in blue-green-red order, as kit::bgrFromColour()
// supplies them elsewhere: 0x00C8D0D4 below means red D4, green D0, blue C8.
constexpr int32_t kWeiss = 0x00FFFFFF;
constexpr int32_t kFeldFarbe = 0x00C8D0D4; // inactive window border (system colour 11)

// Design geometry of the controls the layout places (twips).
constexpr kit::TwipsRect kDbgTabelle{120, 840, 3855, 7575};
// The four numbers are left, top, width and height. The table above ends at 840 + 7575 = 8415, so
// this caption at 8400 laps over its lower edge by 15 twips.
constexpr kit::TwipsRect kAdodc1{120, 8400, 3852, 312};
constexpr kit::TwipsRect kGrafik{3720, 840, 9732, 8655};
// Besides placing the edit box, left, top and width go into the toolbar list in buildToolbar(), so
// a change here moves the edit box and its hint label together there.
constexpr kit::TwipsRect kEditBox{10360, 105, 2000, 350};
// Both divider bars are 132 twips thick: this one in width, the horizontal one in height.
constexpr kit::TwipsRect kFensterTeilerV{4080, 720, 132, 8892};
constexpr kit::TwipsRect kFensterTeilerH{0, 3840, 13932, 132};
constexpr kit::TwipsRect kAnzeigeDatensatzNamePetro{12480, 360, 3000, 255};
// The left edge agrees with the one buildToolbar() derives from the edit box: 10360 + 2000 + 60 =
// 12420. Keep the two in step when the edit box moves.
constexpr kit::TwipsRect kAnzeigeFeldname{12420, 105, 1560, 360};
constexpr kit::TwipsRect kAnzeigeFeldnameCapt{8880, 360, 1092, 252};
constexpr double kZoomTop = 480, kZoomGroesse = 315;
// Left edges of the three zoom labels. With a size of 315 and a step of 480 there are 165 twips
// between neighbours.
constexpr double kZoomLefts[3] = {4320, 4800, 5280};

// Number of the one button that caused a press or release. A button other than left, right or
// middle gives 0, and the window is still told of it.
int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Sum of the buttons held during a move, with the same values as buttonCode() so that they can be
// combined: left and right together give 1 + 2 = 3, left and middle 1 + 4 = 5, none gives 0.
int buttonsCode(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

// Translates the pointer codes used by setMauszeiger() and by the GrafikMauszeiger service into Qt
// shapes. A code that is not listed, 0 among them, falls back to the arrow, so an unknown code is
// harmless but not noticed.
Qt::CursorShape cursorShape(int code)
{
    switch (code) {
    case 5: return Qt::SizeAllCursor;
    case 7: return Qt::SizeVerCursor;
    case 9: return Qt::SizeHorCursor;
    case 11: return Qt::WaitCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

// ---- Client area and line ------------------------------------------------------------------

ClientArea::ClientArea(HMaske* window) : QWidget(window), window_(window)
{
    setObjectName(QStringLiteral("HMaskeClient"));
    // Without tracking Qt reports moves only while a button is held; FormMouseMove() is also to
    // hear of the pointer passing over with no button down.
    setMouseTracking(true);
}

// The layout is driven by the surface's own resize and not by the window's, so a change that
// leaves the window alone, such as a scroll bar taking room from the view, is laid out too.
void ClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    window_->clientResized();
}

void ClientArea::mousePressEvent(QMouseEvent* event)
{
    // Only the bare surface is the window's own; a control under the pointer has the press.
    if (childAt(event->position().toPoint())) {
        // A press gets here with a control under it when that control ignored it, as a plain label
        // does, and Qt handed it on to the parent. Ignoring it again passes it further up instead
        // of treating it as a press on the surface.
        event->ignore();
        return;
    }
    // The position is relative to the surface and is converted to twips, the unit of the design
    // geometry, so handlers can compare it with that directly.
    window_->FormMouseDown(buttonCode(event->button()), kit::pixelsToTwips(event->position().x()),
                           kit::pixelsToTwips(event->position().y()));
}

void ClientArea::mouseMoveEvent(QMouseEvent* event)
{
    // The control test applies only while no button is down. During a drag the move goes to the
    // window even above a control; otherwise a drag begun on the bare surface would stall as soon
    // as the pointer crossed one.
    if (event->buttons() == Qt::NoButton && childAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    window_->FormMouseMove(buttonsCode(event->buttons()), kit::pixelsToTwips(event->position().x()),
                           kit::pixelsToTwips(event->position().y()));
}

// There is no test for a control under the pointer here: a drag that ends above one must still be
// ended, or the window would go on believing that the button is held.
void ClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    window_->FormMouseUp(buttonCode(event->button()), kit::pixelsToTwips(event->position().x()),
                         kit::pixelsToTwips(event->position().y()));
}

// ---- Window and controls -------------------------------------------------------------------

HMaske::HMaske(MainWindowServices services, kit::ModalShow modalShow)
    : services_(std::move(services)), modalShow_(std::move(modalShow)), programEnd_([] { QCoreApplication::quit(); })
{
    setObjectName(QStringLiteral("HMaske"));
    // Every window of the program, Qt's own dialogs included: the wheel changes no list box or
    // number box that the user has not given the focus.
    kit::installWheelGuard();
    // With no window manager the keyboard focus comes back here when a window the program opened
    // closes.
    new FocusReturn(this);
    // The title is read from the program state once at this point, so the state has to hold it
    // before the window is constructed.
    setWindowTitle(records::zustand().HauptfensterTitel);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/program_icon.svg")));
    // The surface fills the view; it is larger only where the screen cannot give the window the
    // least size of its split, and then the view scrolls.
    Bildlauf = new kit::PageScrollArea(this);
    Bildlauf->setObjectName(QStringLiteral("HMaskeBildlauf"));
    Bildlauf->setFrameShape(QFrame::NoFrame);
    Bildlauf->setFocusPolicy(Qt::NoFocus);
    // The view stretches the surface to its own size but not below the surface's minimumSize().
    // sizeFromSurface() works out the same result by itself, so the two have to agree.
    Bildlauf->setWidgetResizable(true);
    client = new ClientArea(this);
    Bildlauf->setWidget(client);
    setCentralWidget(Bildlauf);
    // The later steps rely on this one: the status row and toolbar need the client area, the
    // toolbar also takes in EditBox, AnzeigeFeldname and the work table's callback, and
    // connectPicture() needs Grafik.
    buildControls();
    buildStatusBar();
    buildToolbar();
    buildMenus();
    connectPicture();
    // Comes after buildMenus() because the height of the filled menu bar is added to the window's
    // height. keepOnScreen() then cuts this designed size down if the screen has less room.
    setFenstergroesse(kHMaskeBreite, kHMaskeHoehe);
    keepOnScreen();
    // Registered last, so that whoever reaches the window through these two global services finds
    // its controls, menus and size in place.
    settings::dialogs::setMainWindowService(this);
    worktable::setMainWindowFrame(this);
}

HMaske::~HMaske()
{
    // A registration is withdrawn only if it still points to this window. If another window has
    // registered in the meantime, its entry stays. The comparison is made on the base class
    // pointer, because that is the address that was registered.
    if (&settings::dialogs::mainWindowService() == static_cast<settings::dialogs::MainWindowService*>(this))
        settings::dialogs::setMainWindowService(nullptr);
    if (&worktable::mainWindowFrame() == static_cast<worktable::MainWindowFrame*>(this))
        worktable::setMainWindowFrame(nullptr);
}

// Creates what stands on the surface apart from the status row and the toolbar. The rectangles set
// here are starting positions, which HauptfensterAnordnen() may replace when the surface is
// resized.
void HMaske::buildControls()
{
    AnzeigeFeldnameCapt = kit::placeLabel(client, QStringLiteral("AnzeigeFeldnameCapt"), QString(),
                                          kAnzeigeFeldnameCapt, kit::windowFont(QStringLiteral("Arial"), 7.8, true));
    // The mouse goes through the label to whatever lies beneath. Its design rectangle runs from
    // 8880 to 9972 twips across, the stretch where the toolbar's confirm and discard buttons begin
    // (9300 and 9830).
    AnzeigeFeldnameCapt->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The work table's controls: the view over kfTabTemp, its caption, the edit box and the
    // two labels, placed here and driven by the work table.
    workTableControls = new WorkTableControls(client);
    // The members taken from workTableControls here and below are second pointers to the same
    // widgets, not copies: moving or styling one changes what the work table drives.
    dbgTabelle = workTableControls->dbgTabelle;
    kit::setTwipsGeometry(dbgTabelle, kDbgTabelle);

    Adodc1 = workTableControls->Adodc1;
    Adodc1->setText(QStringLiteral("Datensatz"));
    Adodc1->setFrameShape(QFrame::Panel);
    Adodc1->setFrameShadow(QFrame::Raised);
    Adodc1->setAlignment(Qt::AlignCenter);
    kit::setTwipsGeometry(Adodc1, kAdodc1);

    Grafik = new PictureWidget(client);
    Grafik->setObjectName(QStringLiteral("Grafik"));
    Grafik->setFont(kit::windowFont(QStringLiteral("Arial"), 7.8));
    kit::setTwipsGeometry(Grafik, kGrafik);

    EditBox = workTableControls->EditBox;
    kit::setTwipsGeometry(EditBox, kEditBox);

    AnzeigeFeldname = workTableControls->AnzeigeFeldname;
    kit::styleLabel(AnzeigeFeldname, kit::windowFont(QStringLiteral("Arial"), 7.8));
    kit::setTwipsGeometry(AnzeigeFeldname, kAnzeigeFeldname);
    AnzeigeDatensatzNamePetro = workTableControls->AnzeigeDatensatzNamePetro;
    kit::styleLabel(AnzeigeDatensatzNamePetro, kit::windowFont(QStringLiteral("Arial"), 8.4), 0x00000000,
                    Qt::AlignHCenter | Qt::AlignTop);
    kit::setTwipsGeometry(AnzeigeDatensatzNamePetro, kAnzeigeDatensatzNamePetro);
    AnzeigeDatensatzNamePetro->setWordWrap(false);
    cellEditor = new CellEditor(workTableControls);

    // Makes a divider bar: a plain frame filled with the window's background colour, hidden at
    // first. The mouse passes through it, so a press on a visible bar reaches the client area and
    // is reported as a press on the bare surface, with its position in twips.
    const auto frame = [this](const QString& name, const kit::TwipsRect& at) {
        auto* f = new QFrame(client);
        f->setObjectName(name);
        f->setFrameShape(QFrame::NoFrame);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        kit::setBackColour(f, kit::bgrFromColour(palette().color(QPalette::Window)));
        kit::setTwipsGeometry(f, at);
        // A child widget appears together with its parent unless it was hidden explicitly, so
        // without this call both bars would show at start.
        f->hide();
        return f;
    };
    FensterTeilerV = frame(QStringLiteral("FensterTeilerV"), kFensterTeilerV);
    FensterTeilerH = frame(QStringLiteral("FensterTeilerH"), kFensterTeilerH);

    Statuslinie = new kit::LineShape(client);
    Statuslinie->setObjectName(QStringLiteral("Statuslinie"));
    Statuslinie->setLine(120, 9720, 12240, 9720);

    // Addresses of the member pointers, so that the loop can assign the members themselves. Names,
    // lefts and pointers are matched by index; the three arrays must keep the same order.
    QLabel** zoom[3] = {&ZoomPlus, &ZoomMinus, &ZoomMinusTotal};
    const char* zoomNames[3] = {"ZoomPlus", "ZoomMinus", "ZoomMinusTotal"};
    for (int i = 0; i < 3; ++i) {
        *zoom[i] = new QLabel(client);
        (*zoom[i])->setObjectName(QString::fromLatin1(zoomNames[i]));
        kit::setTwipsGeometry(*zoom[i], kZoomLefts[i], kZoomTop, kZoomGroesse, kZoomGroesse);
        (*zoom[i])->hide();
    }
}

// Creates the status row from a table. The order of the table is the order of statusControls, and
// the object names are what the code further down uses to pick out the links.
void HMaske::buildStatusBar()
{
    struct Control {
        const char* name;
        // Link is a label in link colour that opens a dialog, Mark a framed label, LockedField a
        // line edit the user can read but not change. Field is the same line edit without the lock
        // and the grey background.
        enum Kind { Link, Field, LockedField, Mark } kind;
        const char* caption;
        const char* tooltip;
        double height; // twips, as loaded
    };
    static const Control controls[] = {
        {"status_label_1", Control::Link,
         "Schlüssel:", "Gibt an welcher Beschreibungsschlüssel verwendet wurde. (Hotkey: F2)", 200},
        {"status_info_1", Control::LockedField, "",
         "Gibt an welcher Beschreibungsschlüssel verwendet wurde. (Hotkey: F2)", 240},
        {"status_label_2", Control::Link,
         "Konvertierung:", "Berücksichtigung einer fehlerhaften Datenkonvertierung. (Hotkey: F2)", 195},
        {"status_info_2", Control::LockedField, "",
         "Berücksichtigung einer fehlerhaften Datenkonvertierung. (Hotkey: F2)", 240},
        {"status_label_3", Control::Link, "Umwandlung:", "Umwandlung undifferenzierter Komponenten (Hotkey: F2).", 255},
        {"status_info_3a", Control::Mark, "G", "Umwandlung von Kies (Hotkey: F2)", 240},
        {"status_info_3b", Control::Mark, "g", "Umwandlung von kiesig (Hotkey: F2)", 240},
        {"status_info_3c", Control::Mark, "S", "Umwandlung von Sand (Hotkey: F2)", 240},
        {"status_info_3d", Control::Mark, "s", "Umwandlung von sandig (Hotkey: F2)", 240},
        {"status_info_3e", Control::Mark, "gu", "Umwandlung von grobschluffig (Hotkey: F2)", 240},
        {"status_info_4", Control::LockedField, "",
         "Wie wird mit Überschreitung der 100 % bei der Berechnung der Komponentenanteile "
         "umgegangen? (Hotkey: F3)",
         288},
        {"status_label_5", Control::Link,
         "kf-Wert-Verfahren:", "Gewähltes Verfahren zur kf-Wert-Bestimmung. (Hotkey: F5)", 255},
        {"status_info_5", Control::LockedField, "", "Gewähltes Verfahren zur kf-Wert-Bestimmung. (Hotkey: F5)", 285},
        {"status_info_6", Control::Field, "", "kf-Wert Einheit (Hotkey: F5)", 285},
    };
    const QFont linkFont = kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8, false, true);
    const QFont fieldFont = kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8);
    for (const Control& c : controls) {
        // Names are plain ASCII, but captions and tooltips contain umlauts in UTF-8. Read as
        // Latin-1, each umlaut would turn into two wrong characters.
        const QString name = QString::fromLatin1(c.name);
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* w = nullptr;
        if (c.kind == Control::Link || c.kind == Control::Mark) {
            auto* label = new QLabel(caption, client);
            label->setFont(c.kind == Control::Link ? linkFont : fieldFont);
            if (c.kind == Control::Link) {
                kit::setForeColour(label, kit::kLinkFarbe);
                // The second link label is opaque in the window's background colour.
                if (name == QLatin1String("status_label_2"))
                    kit::setBackColour(label, kit::bgrFromColour(palette().color(QPalette::Window)));
            } else {
                label->setAlignment(Qt::AlignCenter);
                label->setFrameShape(QFrame::Box);
            }
            w = label;
        } else {
            auto* field = new QLineEdit(caption, client);
            field->setFont(fieldFont);
            field->setAlignment(Qt::AlignCenter);
            if (c.kind == Control::LockedField) {
                field->setReadOnly(true);
                kit::setBackColour(field, kFeldFarbe);
            }
            w = field;
        }
        w->setObjectName(name);
        w->setToolTip(QString::fromUtf8(c.tooltip));
        // Only the height is taken from the table. Left, top and width stay at zero until the row
        // is laid out, which has to wait for the complete list after the loop.
        kit::setTwipsGeometry(w, 0, 0, 0, c.height);
        statusControls.append(w);
    }
    layoutStatusRow();

    // "Schlüssel:", "Konvertierung:" and "Umwandlung:" open the pre-treatment dialog,
    // "kf-Wert-Verfahren:" the parameter-methods dialog, as their menu items do.
    QList<QLabel*> links;
    // The cast is unchecked and relies on the table: the entries whose names begin with
    // "status_label_" are all of kind Link and so are QLabels. Giving such a name to a field would
    // make the cast invalid.
    for (QWidget* w : statusControls)
        if (w->objectName().startsWith(QLatin1String("status_label_")))
            links.append(static_cast<QLabel*>(w));
    statusLinks = new StatusLinks(
        links,
        [this](const QLabel* label) {
            // The label's name decides the dialog: status_label_5 opens the parameter methods, the
            // other three links the pre-treatment.
            const bool kf = label->objectName() == QLatin1String("status_label_5");
            const auto open = kf ? operationItem(&MainWindowServices::EinstellungenParameterberechnungenZeigen, false)
                                 : operationItem(&MainWindowServices::EinstellungenVorbehandlungZeigen, false);
            // Goes through command() like a menu item, so the link is dead during a long operation
            // and a pending cell text is taken before the dialog opens.
            command([this, open] { open(*this); }, PendingEdit::Take);
        },
        this);
}

// Looks up a menu entry by the object name given in buildMenus(); separators can be found as well.
// An unknown name gives null, which the caller has to check.
QAction* HMaske::action(const QString& name) const
{
    return actions_.value(name);
}

// Finds a toolbar button by its object name, for example "icon_open". The result is null for an
// unknown name and before buildToolbar() has run.
QToolButton* HMaske::button(const QString& name) const
{
    return buttons_.value(name);
}

// Finds a top-level menu by its object name, not its caption: "Info" is the name of the menu shown
// as "Hilfe". An unknown name gives null.
QMenu* HMaske::menu(const QString& name) const
{
    return menus_.value(name);
}

// ---- Window size ---------------------------------------------------------------------------

int HMaske::menuBarHeight(int windowWidth) const
{
    // A menu bar too long for the window wraps into more rows, so its height depends on the width.
    // Where the style reports no such height (0 or less) the size hint is used.
    const QMenuBar* bar = menuBar();
    const int h = bar->heightForWidth(windowWidth);
    return h > 0 ? h : bar->sizeHint().height();
}

// Sets the window size in twips, counted with a fixed frame allowance of kRahmenBreite by
// kRahmenHoehe. Qt's resize() leaves out the frame but includes the menu bar, so the allowance is
// taken off and the bar's height added. A size smaller than the allowance gives an empty surface
// and not a negative one.
void HMaske::setFenstergroesse(double breite, double hoehe)
{
    // Stored before resize(), because the resize event leads to sizeFromSurface(), which compares
    // the new pixels with these values. Old values there would be replaced by ones rounded to
    // whole pixels.
    breite_ = breite;
    hoehe_ = hoehe;
    const int w = std::max(0, kit::twipsToPixels(breite - kRahmenBreite));
    const int h = std::max(0, kit::twipsToPixels(hoehe - kRahmenHoehe));
    resize(w, h + menuBarHeight(w));
}

// Largest size, in the twips of setFenstergroesse(), that fits the window's screen. Without a
// screen it is infinite, so that taking the minimum with it limits nothing.
QSizeF HMaske::largestWindowSize() const
{
    const QScreen* schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return QSizeF(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    const QSize platz = kit::roomOnScreen(*schirm);
    // The reverse of setFenstergroesse(): the menu bar, measured at this very width, is taken off
    // the height and the frame allowance is added to both directions.
    return QSizeF(kit::pixelsToTwips(platz.width()) + kRahmenBreite,
                  kit::pixelsToTwips(std::max(0, platz.height() - menuBarHeight(platz.width()))) + kRahmenHoehe);
}

void HMaske::keepOnScreen()
{
    const QScreen* schirm = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return;
    // The designed size is larger than a small screen, or than a large one at a high scale: the
    // window takes the room there is, so that its menus, toolbar and status bar are all in view.
    const QSizeF groesste = largestWindowSize();
    // Width and height are limited separately: a window that is too wide but not too high keeps
    // its height. One that fits is not resized at all.
    if (fensterBreite() > groesste.width() || fensterHoehe() > groesste.height())
        setFenstergroesse(std::min(fensterBreite(), groesste.width()), std::min(fensterHoehe(), groesste.height()));
    // Centred, the border and title bar included, and never beyond an edge of the area.
    const QRect area = schirm->availableGeometry();
    const QSize platz = kit::roomOnScreen(*schirm);
    // The area less the room in it is what border and title bar need. With an area of 1920 x 1040
    // and room for 1904 x 1001 that is 16 and 39 pixels, so a window of 1200 x 800 is centred as
    // 1216 x 839.
    const QSize rahmen = size() + (area.size() - platz);
    const QRect mitte(area.center() - QPoint(rahmen.width() / 2, rahmen.height() / 2), rahmen);
    // For a top-level window move() takes the corner of the frame and not of the contents, which
    // is why the rectangle with the frame is used.
    move(kit::frameInsideScreen(mitte, area).topLeft());
}

void HMaske::clientResized()
{
    // A count and not a flag: if laying out resizes the surface again, the inner call must not
    // mark the handling as finished while the outer one is still at work.
    ++resizeBeingHandled_;
    // Has to precede the layout, which would otherwise work with the size from before the resize.
    sizeFromSurface();
    HauptfensterAnordnen();
    --resizeBeingHandled_;
}

void HMaske::sizeFromSurface()
{
    // The size in twips stays as set while the surface's pixels agree with it; a size that the
    // user or the window system gave is read from the pixels. The surface's size follows from
    // the window's own size (its controls may still report one from before the last change): the
    // view below the menu bar, less a scroll bar where the surface at its least size is larger.
    const QSize mindestens = client->minimumSize();
    const int balken = Bildlauf->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Bildlauf);
    const QSize sicht(width(), std::max(0, height() - menuBarHeight(width())));
    // The two scroll bars depend on each other, as each takes room from the other direction. Take
    // a view of 1000 x 700, a least size of 990 x 710 and bars of 16: the width fits at first, the
    // height does not, and the vertical bar leaves 984, so the horizontal bar is needed too. The
    // surface then becomes 990 x 710. One more look at the width is enough, because by then the
    // vertical bar is already certain.
    bool waagrecht = mindestens.width() > sicht.width();
    const bool senkrecht = mindestens.height() > sicht.height() - (waagrecht ? balken : 0);
    waagrecht = waagrecht || (senkrecht && mindestens.width() > sicht.width() - balken);
    const QSize px(std::max(sicht.width() - (senkrecht ? balken : 0), mindestens.width()),
                   std::max(sicht.height() - (waagrecht ? balken : 0), mindestens.height()));
    // Overwriting without this test would lose precision through rounding. If a pixel were 15
    // twips, a surface set to 10007 twips would have 667 pixels and read back as 10005, and the
    // size would drift from what was set.
    if (kit::twipsToPixels(breite_ - kRahmenBreite) != px.width())
        breite_ = kit::pixelsToTwips(px.width()) + kRahmenBreite;
    if (kit::twipsToPixels(hoehe_ - kRahmenHoehe) != px.height())
        hoehe_ = kit::pixelsToTwips(px.height()) + kRahmenHoehe;
}

// Remembers the code as given, even one that is shown as the arrow. The surface gets the cursor as
// well as the window; controls with a cursor of their own, such as the picture, keep theirs.
void HMaske::setMauszeiger(int code)
{
    mauszeiger_ = code;
    setCursor(cursorShape(code));
    client->setCursor(cursorShape(code));
}

// ---- Commands ------------------------------------------------------------------------------

void HMaske::restoreCheckMarks()
{
    // Qt flips a checkable action before it emits triggered, so by the time a command is refused
    // its mark has already changed. These calls set view, window split and status bar marks back
    // to the settings.
    AnsichtAnwenden();
    FensterTeilungAnwenden();
    MenueInfoleiste_Checked();
}

// Common gate for menu items, toolbar buttons and status links. The busy test stands first, so a
// pending text is not touched while a calculation runs. With PendingEdit::Keep the text stays in
// the edit box and cannot stop the command.
void HMaske::command(const std::function<void()>& run, PendingEdit edit)
{
    // A long operation lets events through: no other command starts meanwhile. A text typed into
    // a cell goes into the record first; when it is refused the command does not run. Either way
    // the check marks that the click may have toggled go back to the settings.
    if (calc::isBusy() || (edit == PendingEdit::Take && !takePendingEdit())) {
        restoreCheckMarks();
        return;
    }
    run();
    // The operation may have changed what the pointer over the picture should look like, and no
    // mouse move needs to follow that would bring it up to date.
    applyPicturePointer();
    // A close that was held back is carried out now that the command has returned, unless an
    // operation is still running; then it waits for a later command. The flag is cleared before
    // close(), so the same request is not served twice.
    if (!calc::isBusy() && (takeHeldBackClose(this) || closeHeldBack_)) {
        closeHeldBack_ = false;
        close();
    }
}

void HMaske::connectPicture()
{
    // Without a PictureWidget the picture simply stays unconnected. The handlers are read from
    // services_ when the event comes, and the signals' second argument is not passed on.
    auto* picture = qobject_cast<PictureWidget*>(Grafik);
    if (!picture)
        return;
    connect(picture, &PictureWidget::mausGedrueckt, this,
            [this](int button, int, float x, float y) { pictureMouse(services_.GrafikMouseDown, button, x, y); });
    connect(picture, &PictureWidget::mausBewegt, this,
            [this](int buttons, int, float x, float y) { pictureMouse(services_.GrafikMouseMove, buttons, x, y); });
    connect(picture, &PictureWidget::mausLosgelassen, this,
            [this](int button, int, float x, float y) { pictureMouse(services_.GrafikMouseUp, button, x, y); });
}

// Unlike command() this neither takes a pending cell text nor looks for a held-back close: it also
// runs for every mouse move. An empty handler is skipped.
void HMaske::pictureMouse(const std::function<void(int, float, float)>& handler, int buttons, float x, float y)
{
    // While a long operation runs only its progress window takes input.
    if (calc::isBusy() || !handler)
        return;
    handler(buttons, x, y);
    applyPicturePointer();
}

void HMaske::applyPicturePointer()
{
    if (!services_.GrafikMauszeiger)
        return;
    const int code = services_.GrafikMauszeiger();
    // Setting the cursor only when the code differs from the last one avoids doing so on each
    // mouse move. Whoever sets the picture's cursor elsewhere must keep grafikMauszeiger_ in step,
    // or a needed change is skipped here.
    if (code == grafikMauszeiger_)
        return;
    grafikMauszeiger_ = code;
    Grafik->setCursor(cursorShape(code));
}

// Calls a service that takes arguments and does nothing if it was not supplied; calling an empty
// std::function would throw. operationItem() does the same for services without arguments.
template <class F, class... Args>
void HMaske::callOperation(const F& operation, const Args&... args)
{
    if (operation)
        operation(args...);
}

// Turns a member of MainWindowServices into a function for the menu and toolbar tables. The tables
// hold the pointer to the member, and the service itself is looked up in the window at each run.
// If it is empty nothing happens, the new layout included.
std::function<void(HMaske&)> HMaske::operationItem(std::function<void()> MainWindowServices::*operation, bool relayout)
{
    return [operation, relayout](HMaske& w) {
        const std::function<void()>& run = w.services_.*operation;
        if (!run)
            return;
        run();
        // New and delete change what the window shows: it is laid out and redrawn.
        if (relayout)
            w.HauptfensterAnordnen();
    };
}

std::function<void(HMaske&)> HMaske::openItem(int16_t mode)
{
    // Open (0) replaces the records, add (-1) appends; the flag is 0 again afterwards.
    return [mode](HMaske& w) {
        if (!w.services_.DateiOeffnen)
            return;
        // DateiOeffnen takes no argument, so the mode reaches it through the shared program state.
        // It must be set before the call and reset after it, or a later reader of the state would
        // still see append mode.
        records::zustand().HinzufuegenModus = mode;
        w.services_.DateiOeffnen();
        records::zustand().HinzufuegenModus = 0;
    };
}

// Describes the whole menu bar as a table and then creates it in one loop. To add an item, add a
// table row with an object name not yet in use: the lookup maps keep one entry per name, so a
// repeated name would hide the earlier item from action().
void HMaske::buildMenus()
{
    struct Item {
        const char* name;
        const char* caption; // "-" is a separator line
        // An empty sequence means no shortcut.
        QKeySequence key;
        // May be empty, as it is for separators and the hidden items; the action is then left
        // unconnected.
        std::function<void(HMaske&)> run;
        bool hidden = false;
        bool checkable = false;
        // Take is the default, so a new item stores the pending cell text first. Items that leave
        // the current record and its text alone ask for Keep.
        PendingEdit edit = PendingEdit::Take;
    };
    struct Menu {
        const char* name;
        const char* caption;
        std::vector<Item> items;
    };
    using S = MainWindowServices;
    const auto op = [](std::function<void()> S::*operation) { return operationItem(operation, false); };
    const auto relayoutAfter = [](std::function<void()> S::*operation) { return operationItem(operation, true); };
    // Capturing the bare pointer is fine because the pages are string literals, which live as long
    // as the program. A pointer into a temporary string would dangle by the time of the click.
    const auto help = [](const char* page) {
        return [page](HMaske& w) { w.callOperation(w.services_.HilfeseiteOeffnen, QString::fromLatin1(page)); };
    };
    // Where one function serves two items, its argument tells them apart: DateiSpeichern gets 0 or
    // -1, SeiteneinrichtungZeigen 1 or 2, and AnsichtBefehl 2 for the data sheet or 1 for the
    // diagram.
    const std::vector<Menu> menus = {
        {"MenueDatei",
         "&Datei",
         {
             {"MenueOeffnen", "Ö&ffnen...", QKeySequence(Qt::CTRL | Qt::Key_O), openItem(0)},
             {"MenueHinzufuegen", "&Hinzufügen...", QKeySequence(Qt::CTRL | Qt::Key_H), openItem(-1)},
             {"Wiederaufnahme", "&Wiederaufnahme", QKeySequence(Qt::CTRL | Qt::Key_W),
              [](HMaske& w) { w.Wiederaufnahme(); }},
             {"Mleer2", "-", {}, {}},
             {"MenueSpeichern", "&Speichern", QKeySequence(Qt::CTRL | Qt::Key_S),
              [](HMaske& w) { w.callOperation(w.services_.DateiSpeichern, int16_t(0)); }},
             {"MenueSpeichernUnter",
              "Speichern &unter...",
              {},
              [](HMaske& w) { w.callOperation(w.services_.DateiSpeichern, int16_t(-1)); }},
             {"Mleer3", "-", {}, {}},
             {"MenueSeiteneinrichtung", "Seite &einrichten...", QKeySequence(Qt::CTRL | Qt::Key_E),
              [](HMaske& w) { w.callOperation(w.services_.SeiteneinrichtungZeigen, int16_t(1)); }},
             {"MenueDrucken", "&Drucken...", QKeySequence(Qt::CTRL | Qt::Key_P),
              [](HMaske& w) { w.callOperation(w.services_.SeiteneinrichtungZeigen, int16_t(2)); }},
             {"Mleer5", "-", {}, {}},
             {"MenueBeenden", "&Beenden", QKeySequence(Qt::CTRL | Qt::Key_Q), [](HMaske& w) { w.close(); }},
         }},
        {"Bearbeiten",
         "&Bearbeiten",
         {
             {"DSneu", "&Neuer Datensatz", QKeySequence(Qt::CTRL | Qt::Key_N), relayoutAfter(&S::DatensatzNeu)},
             {"DSloeschen", "Datensatz &löschen", QKeySequence(Qt::CTRL | Qt::Key_X),
              relayoutAfter(&S::DatensatzLoeschen)},
             {"Mleer6", "-", {}, {}},
             {"Dsrechnen", "Datensatz be&rechnen", QKeySequence(Qt::CTRL | Qt::Key_B), op(&S::DatensatzBerechnen)},
             {"DSalleberechnen", "&Alle Datensätze berechnen", QKeySequence(Qt::CTRL | Qt::Key_M),
              op(&S::AlleDatensaetzeBerechnen)},
             {"Mleer7", "-", {}, {}},
             {"Ausschnitt_kopieren", "&Ausschnitt kopieren", {}, op(&S::AusschnittKopieren)},
             {"Kopieren", "Grafik &kopieren", {}, op(&S::GrafikKopieren)},
         }},
        {"GeheZuHM",
         "&Gehe zu",
         {
             {"GeheZuErstem", "Gehe zu &erstem Datensatz", QKeySequence(Qt::SHIFT | Qt::Key_F1),
              op(&S::ErsterDatensatz)},
             {"GeheZuLetztem", "Gehe zu &letztem Datensatz", QKeySequence(Qt::SHIFT | Qt::Key_F2),
              op(&S::LetzterDatensatz)},
             // The go-to window's own "OK" takes a pending text before it leaves the record.
             {"GeheZuDSnr",
              "Gehe zu &Datensatznummer...",
              {},
              op(&S::GeheZuDatensatzNummerZeigen),
              false,
              false,
              PendingEdit::Keep},
         }},
        {"Menue_Grafik",
         "&Ausgabe",
         {
             {"Menue_Aktualisieren", "A&ktualisieren", {}, {}, true},
             {"Menue_Grafik_Leer1", "-", {}, {}, true},
             {"Menue_Datenausgabe", "&Datenblatt", QKeySequence(Qt::CTRL | Qt::Key_F1),
              [](HMaske& w) { w.AnsichtBefehl(2); }, false, true},
             {"Menue_Grafikausgabe", "Dia&gramm", QKeySequence(Qt::CTRL | Qt::Key_F2),
              [](HMaske& w) { w.AnsichtBefehl(1); }, false, true},
         }},
        {"Einstellungen",
         "&Einstellungen",
         {
             {"ANameNav", "&Navigation...", {}, {}, true},
             {"Menue_Datei_Einstellen", "&Dateien...", {}, op(&S::EinstellungenDateiZeigen)},
             {"LeerEinst1", "-", {}, {}},
             {"MenueVorbehandlung", "&Vorbehandlung Petrographie...", QKeySequence(Qt::Key_F2),
              op(&S::EinstellungenVorbehandlungZeigen)},
             {"KompErkennung", "&Komponentenerkennung Petrographie...", QKeySequence(Qt::Key_F3),
              op(&S::EinstellungenKomponentenerkennungZeigen)},
             {"AuswUndBerech", "&Berechnungen...", QKeySequence(Qt::Key_F4), op(&S::EinstellungenBerechnungZeigen)},
             {"ParamBerech", "&Parameterberechnungen...", QKeySequence(Qt::Key_F5),
              op(&S::EinstellungenParameterberechnungenZeigen)},
             {"LeerEinst2", "-", {}, {}},
             {"Menue_Kopfdaten_einstellen", "K&opfdaten Diagramm und Datenblatt...", QKeySequence(Qt::Key_F6),
              op(&S::EinstellungenKopfBeschriftungZeigen)},
             {"Menue_Datenblatt_einstellen", "&Datenblatt...", QKeySequence(Qt::Key_F7),
              op(&S::EinstellungenDatenblattZeigen)},
             {"Menue_Grafik_Einstellen", "Di&agramm...", QKeySequence(Qt::Key_F8), op(&S::EinstellungenDiagrammZeigen)},
             {"LeerEinst3", "-", {}, {}},
             {"Standard_w", "&Standard wiederherstellen", QKeySequence(Qt::Key_F9),
              [](HMaske& w) { w.StandardWiederherstellen(); }},
         }},
        {"MenueFenster",
         "&Fenster",
         {
             {"MenueFensterVertikal", "&Vertikal teilen", QKeySequence(Qt::Key_F11),
              [](HMaske& w) { w.FensterTeilungBefehl(1); }, false, true},
             {"MenueFensterHorizontal", "&Horizontal teilen", QKeySequence(Qt::Key_F12),
              [](HMaske& w) { w.FensterTeilungBefehl(2); }, false, true},
             {"Mleer9", "-", {}, {}},
             {"MenueInfoleisteAn",
              "&Statusleiste anzeigen",
              {},
              [](HMaske& w) { w.StatusleisteUmschalten(); },
              false,
              true,
              PendingEdit::Keep},
         }},
        {"Info",
         "&Hilfe",
         {
             // Help and information leave a text typed into a cell pending.
             {"MenueHilfe", "&NRV-Siltavo-Hilfe...", QKeySequence(Qt::Key_F1), help("startseite.html"), false, false,
              PendingEdit::Keep},
             {"Support", "&Support...", {}, op(&S::SupportZeigen), false, false, PendingEdit::Keep},
             {"LeerInfo2", "-", {}, {}},
             {"Update", "Auf Updates prüfen", {}, op(&S::UpdateSeiteOeffnen), false, false, PendingEdit::Keep},
             {"Homepage", "&Webseite...", {}, op(&S::WebseiteOeffnen), false, false, PendingEdit::Keep},
             {"Feedback", "&Feedback senden...", {}, op(&S::FeedbackSeiteOeffnen), false, false, PendingEdit::Keep},
             {"LeerInfo1", "-", {}, {}},
             {"MenueProgrammInfo", "&Info zu NRV-Siltavo", QKeySequence(Qt::CTRL | Qt::Key_I),
              [](HMaske& w) { w.ProgrammInfo(); }, false, false, PendingEdit::Keep},
             {"MenuHinweise", "&Hinweise", {}, [](HMaske& w) { w.Hinweise(); }, false, false, PendingEdit::Keep},
             {"MenuHaftung", "&Haftungsbeschränkungen", {}, help("haftung.html"), false, false, PendingEdit::Keep},
         }},
    };

    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        menus_.insert(menu->objectName(), menu);
        for (const Item& item : m.items) {
            QAction* a = nullptr;
            if (QString::fromUtf8(item.caption) == QLatin1String("-")) {
                a = menu->addSeparator();
            } else {
                a = menu->addAction(QString::fromUtf8(item.caption));
                a->setShortcut(item.key);
                a->setCheckable(item.checkable);
                if (item.run) {
                    // Copied for the connection, since the table is local and gone when the
                    // function returns, long before the first click.
                    const auto run = item.run;
                    const PendingEdit edit = item.edit;
                    connect(a, &QAction::triggered, this,
                            [this, run, edit] { command([this, run] { run(*this); }, edit); });
                }
            }
            a->setObjectName(QString::fromLatin1(item.name));
            // A hidden item has no shortcut either: it cannot be reached at all.
            if (item.hidden) {
                a->setVisible(false);
                a->setEnabled(false);
            }
            // Stands outside the branches so that separators are entered too and can be looked up
            // by name.
            actions_.insert(a->objectName(), a);
        }
    }
    // Check marks at design; the load replaces them from the settings.
    actions_.value(QStringLiteral("Menue_Grafikausgabe"))->setChecked(true);
    actions_.value(QStringLiteral("MenueFensterVertikal"))->setChecked(true);
    actions_.value(QStringLiteral("MenueInfoleisteAn"))->setChecked(true);
}

// Creates the buttons at their design positions and records them in toolbar_ with group number and
// place, which gives a later layout what it needs to move them row by row.
void HMaske::buildToolbar()
{
    struct Button {
        const char* name;
        int gruppe;  // buttons of one group stay in one row
        // Gaps are part of these positions: buttons are 500 wide, so the first three at 120, 650
        // and 1180 stand 30 apart, and the next group at 1800 follows after 120.
        double left; // twips
        // The shortcut named in a tooltip is plain text. The key itself is set in buildMenus(), so
        // a change there has to be repeated here.
        const char* tooltip;
        const char* picture;
        std::function<void(HMaske&)> run;
        PendingEdit edit = PendingEdit::Take;
    };
    using S = MainWindowServices;
    const auto op = [](std::function<void()> S::*operation) { return operationItem(operation, false); };
    const Button buttons[] = {
        {"icon_open", 0, 120, "Datei öffnen (Strg + O)", "open.svg", openItem(0)},
        {"icon_save", 0, 650, "Datei speichern (Strg + S)", "save.svg",
         [](HMaske& w) {
             // The button always asks for a file name, as "Speichern unter..." does.
             w.callOperation(w.services_.DateiSpeichern, int16_t(-1));
         }},
        {"icon_print", 0, 1180, "Daten drucken (Strg + P)", "print.svg",
         [](HMaske& w) { w.callOperation(w.services_.SeiteneinrichtungZeigen, int16_t(2)); }},
        {"icon_add", 1, 1800, "Neuen Datensatz anlegen (Strg + N)", "add.svg", operationItem(&S::DatensatzNeu, true)},
        {"icon_del", 1, 2310, "Markierten Datensatz löschen (Strg + X)", "delete.svg",
         operationItem(&S::DatensatzLoeschen, true)},
        {"icon_left", 2, 2910, "Springe zu erstem Datensatz (Umschalt + F1)", "first.svg", op(&S::ErsterDatensatz)},
        {"icon_cent", 2, 3440, "Springe zu Datensatz-Nummer...", "goto.svg", op(&S::GeheZuDatensatzNummerZeigen),
         PendingEdit::Keep},
        {"icon_right", 2, 3970, "Springe zu letztem Datensatz (Umschalt + F2)", "last.svg", op(&S::LetzterDatensatz)},
        {"icon_single", 3, 4570, "Datensatz berechnen (Strg + B)", "compute_one.svg", op(&S::DatensatzBerechnen)},
        {"icon_all", 3, 5100, "Alle Datensätze berechnen (Strg + M)", "compute_all.svg",
         op(&S::AlleDatensaetzeBerechnen)},
        {"icon_db", 4, 5700, "Datenblatt anzeigen (Strg + F1)", "datasheet.svg", [](HMaske& w) { w.AnsichtBefehl(2); }},
        {"icon_dia", 4, 6230, "Diagramm anzeigen (Strg + F2)", "diagram.svg", [](HMaske& w) { w.AnsichtBefehl(1); }},
        // Help and zoom leave a text typed into a cell pending; the edit box's own two buttons
        // confirm or drop it themselves.
        {"icon_help", 5, 6830, "Hilfe anzeigen (F1)", "help.svg",
         [](HMaske& w) { w.callOperation(w.services_.HilfeseiteOeffnen, QStringLiteral("help.html")); },
         PendingEdit::Keep},
        {"iconzp", 6, 7430, "Anzeige vergrößern (Zoom +)", "zoom_in.svg", op(&S::ZoomPlus), PendingEdit::Keep},
        {"iconzm", 6, 7960, "Anzeige verkleinern (Zoom -)", "zoom_out.svg", op(&S::ZoomMinus), PendingEdit::Keep},
        {"iconz", 6, 8520, "Anzeige zurücksetzen", "zoom_reset.svg", op(&S::ZoomZuruecksetzen), PendingEdit::Keep},
        {"icon_yes", 7, 9300, "Eingabe bestätigen", "confirm.svg", op(&S::EingabeBestaetigen), PendingEdit::Keep},
        {"icon_no", 7, 9830, "Änderung verwerfen", "discard.svg", op(&S::EingabeVerwerfen), PendingEdit::Keep},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(client);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromUtf8(b.tooltip));
        button->setIcon(QIcon(QStringLiteral(":/pictures/") + QString::fromLatin1(b.picture)));
        // A click leaves the keyboard focus where it is, for instance in the edit box, so using
        // the toolbar does not by itself end an entry. What becomes of the text is decided by the
        // PendingEdit value.
        button->setFocusPolicy(Qt::NoFocus);
        kit::setBackColour(button, kWeiss);
        kit::setTwipsGeometry(button, b.left, kToolbarOben, 500, 500);
        toolbar_.append({button, b.left, kToolbarOben, b.gruppe});
        // Must follow setTwipsGeometry(), as it works from the button's size in pixels: the icon
        // leaves 3 pixels free on each side.
        button->setIconSize(button->size() - QSize(6, 6));
        const auto run = b.run;
        const PendingEdit edit = b.edit;
        connect(button, &QToolButton::clicked, this, [this, run, edit] { command([this, run] { run(*this); }, edit); });
        buttons_.insert(button->objectName(), button);
    }
    // The edit box and its hint close the last group: they stand behind "Änderung verwerfen".
    toolbar_.append({EditBox, kEditBox.left, kEditBox.top, 7});
    // The hint label starts 60 twips behind the right edge of the edit box. Both carry group 7,
    // like the confirm and discard buttons, so the four stay in one row.
    toolbar_.append({AnzeigeFeldname, kEditBox.left + kEditBox.width + 60, kAnzeigeFeldname.top, 7});
    // Puts the caption beneath its sibling controls, so that it cannot cover a button where the
    // two overlap.
    AnzeigeFeldnameCapt->lower();
    // The work table calls this when the hint changes, and the window then places the label anew.
    // The callback holds a pointer to this window and must not be called once the window is gone.
    workTableControls->hinweisGeaendert = [this] { placeEditHint(); };
}

} // namespace mainwindow
