#pragma once
// The main window "HMaske": the record table, the picture, the menus, the toolbar, the edit
// box and the status bar. Its controls stand at twip rectangles (twips.h) and are laid out by
// HauptfensterAnordnen for the split in FensterTeilung; between table and picture the user drags
// the splitter. The window runs the load sequence, the end sequence (on close and "Beenden")
// and the resume command; every other command calls its operation through MainWindowServices.
#include "gui/kit/shapes.h"
#include "gui/mainwindow/services.h"
#include "gui/mainwindow/small_windows.h"
#include "gui/settings/main_window_service.h"
#include "worktable/window_services.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTableView;
class QToolButton;

namespace mainwindow {

class CellEditor;
class HMaske;
class StatusLinks;
class WorkTableControls;

// The client area below the menu bar: the window's bare surface with its mouse events.
class ClientArea : public QWidget {
public:
    explicit ClientArea(HMaske* window);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    HMaske* window_;
};

class HMaske : public QMainWindow, public settings::dialogs::MainWindowService, public worktable::MainWindowFrame {
public:
    // Builds the window with its controls in their design state (nothing is loaded yet).
    explicit HMaske(MainWindowServices services = {}, kit::ModalShow modalShow = kit::standardModalShow());
    ~HMaske() override;

    // The load sequence (notice window, settings, database, work file, table, first look).
    void Laden();

    // ---- Layout and split -----------------------------------------------------------------
    // Lays the window out for FensterTeilung and redraws the sheet on the screen picture.
    void HauptfensterAnordnen() override;
    // The outer size in twips (W and H of the layout): the window's, or the surface's where that
    // is larger and the view scrolls over it; and setting the window's size.
    double fensterBreite() const { return breite_; }
    double fensterHoehe() const { return hoehe_; }
    void setFenstergroesse(double breite, double hoehe);
    // Splitter position per split (index 0 split 1, index 1 split 2), 0 = not yet set.
    std::array<double, 2> TeilerPosition{0.0, 0.0};
    // Mouse events of the bare surface: button codes 1 left, 2 right, 4 middle; twips.
    void FormMouseDown(int button, double x, double y);
    void FormMouseMove(int buttons, double x, double y);
    void FormMouseUp(int button, double x, double y);
    // The window's mouse pointer: 0 default, 7 north-south, 9 west-east, 11 hourglass.
    int mauszeiger() const { return mauszeiger_; }
    void setMauszeiger(int code);
    // The pointer over the picture Grafik (0 default, 5 four-headed arrow), as the zoom and pan
    // handlers leave it.
    int grafikMauszeiger() const { return grafikMauszeiger_; }

    // ---- Menu operations -------------------------------------------------------------------
    void AnsichtAnwenden();
    void FensterTeilungAnwenden();
    void MenueInfoleiste_Checked();
    void FensterTitelSetzen() override;
    void SanduhrAn() override;
    void SanduhrAus() override;
    // The commands that belong to the main window itself.
    void AnsichtBefehl(int16_t ansicht);
    void FensterTeilungBefehl(int16_t teilung);
    void StatusleisteUmschalten();
    void StandardWiederherstellen();
    void Wiederaufnahme();
    void ProgrammInfo();
    void Hinweise();
    // The end sequence; -1 when the user cancelled it. Otherwise the program ends.
    int16_t ProgrammBeenden();
    bool beendet() const { return beendet_; }

    // ---- Status fields (the status bar fills them through these) --------------------------
    void setStatusInfo1(const QString& text) override;
    void setStatusInfo2(const QString& text, int32_t foreColour) override;
    void setConversionMark(int index, bool on) override;
    void setStatusInfo4(const QString& text) override;
    void setStatusInfo5(const QString& text) override;
    void setStatusInfo6(const QString& text, int32_t foreColour) override;

    // ---- Controls --------------------------------------------------------------------------
    // The window's client: a surface that scrolls (HMaskeBildlauf) where the window is smaller
    // than the least size of the split, which a small screen cannot give it.
    QScrollArea* Bildlauf;
    ClientArea* client;
    WorkTableControls* workTableControls = nullptr;
    QTableView* dbgTabelle;
    QLabel* Adodc1;
    QWidget* Grafik;
    QLineEdit* EditBox;
    QLabel* AnzeigeFeldname;
    QLabel* AnzeigeFeldnameCapt;
    QLabel* AnzeigeDatensatzNamePetro;
    QFrame* FensterTeilerV;
    QFrame* FensterTeilerH;
    kit::LineShape* Statuslinie;
    QLabel* ZoomPlus;
    QLabel* ZoomMinus;
    QLabel* ZoomMinusTotal;
    // The fourteen controls of the status bar, left to right.
    QList<QWidget*> statusControls;
    // Its four link labels (hover colour and click).
    StatusLinks* statusLinks = nullptr;
    // Typing into the input columns of the table through EditBox.
    CellEditor* cellEditor = nullptr;

    // A menu item or a toolbar button by its control name ("MenueOeffnen", "icon_open").
    QAction* action(const QString& name) const;
    QToolButton* button(const QString& name) const;
    QMenu* menu(const QString& name) const;

    MainWindowServices& services() { return services_; }
    // How modal windows are shown (tests answer them).
    void setModalShow(kit::ModalShow show) { modalShow_ = std::move(show); }
    // How the program ends once the end sequence has run (the application's quit).
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class ClientArea;
    void buildControls();
    void buildStatusBar();
    void buildMenus();
    void buildToolbar();
    void clientResized();
    // W and H from the surface's pixels where they no longer agree with them.
    void sizeFromSurface();
    // Lets the scroll area size the surface at once (to its view, or to its least size).
    void matchSurface();
    int menuBarHeight(int windowWidth) const;
    void clampSize(double minBreite, double minHoehe);
    // Inside the handling of a resize the clamp is put off until it is done (true); once done
    // the window is laid out again from its real size.
    bool clampLater();
    // Keeps the surface at the part of the least height that the screen cannot give the window.
    void keepSurfaceMinimum(double minHoehe);
    // Flows toolbar and status bar into the view's width (toolbarExtra_, statusBarExtra_), keeps the
    // surface at least at the split's least size plus their further rows and grows the window
    // towards it.
    void flowBarsAndMinimumSize(double minBreite, double minHoehe);
    // Flows toolbar and status bar into a width; the height of their further rows (twips).
    double flowToolbarAndStatusBar(double sichtbareBreite);
    // Places the toolbar's buttons, the edit box and its hint in rows of the visible width; the
    // extra height of the rows after the first (twips).
    double arrangeToolbar(double sichtbareBreite);
    // The width and height of the view onto the surface (twips), without scroll bars.
    QSizeF viewSize() const;
    // The edit hint behind the edit box, as wide as its text needs and the view has room for.
    void placeEditHint();
    // The least width of the hint: its text in two lines (twips).
    double editHintMinimumWidth() const;
    // The largest outer size (twips) whose window fits the room on the window's screen.
    QSizeF largestWindowSize() const;
    // Keeps the window inside the available area of its screen: no larger, and no edge outside.
    void keepOnScreen();
    void layoutSplit1();
    void layoutSplit2();
    // The Top of the horizontal splitter frame below the toolbar's rows for a wanted one, in a
    // room of `raum` twips between the toolbar's rows and the status bar's: no further than the
    // drag's upper limit, table and picture each at least their least height.
    double horizontalSplitterTop(double position, double raum) const;
    void layoutStatusRow();
    void layoutZoomImagesAndRecordLabel(double imagesTop, double labelTop, bool ueberGanzemBild);
    void redraw();
    // Mouse events of the picture Grafik go to the zoom and pan handlers (not while busy).
    void connectPicture();
    void pictureMouse(const std::function<void(int, float, float)>& handler, int buttons, float x, float y);
    void applyPicturePointer();
    // What a command does with a text typed into a cell and not yet confirmed: takes it first
    // (the command ends the program, saves, opens, computes, changes the records or the view, or
    // leaves the record), or keeps it pending (zoom, help, the edit box's own buttons).
    enum class PendingEdit { Take, Keep };
    // Runs a command unless a long operation is busy, or the pending edit it takes is refused;
    // a close held back meanwhile follows.
    void command(const std::function<void()>& run, PendingEdit edit);
    // The check marks of view, split and status bar as the settings hold them (after a click
    // that did not run its command).
    void restoreCheckMarks();
    static std::function<void(HMaske&)> openItem(int16_t mode);
    // A command runs its operation; an operation left empty (by a test) does nothing.
    static std::function<void(HMaske&)> operationItem(std::function<void()> MainWindowServices::*operation,
                                                      bool relayout);
    template <class F, class... Args>
    void callOperation(const F& operation, const Args&... args);

    MainWindowServices services_;
    kit::ModalShow modalShow_;
    std::function<void()> programEnd_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QToolButton*> buttons_;
    QHash<QString, QMenu*> menus_;
    double breite_ = 14100.0; // twips
    double hoehe_ = 10080.0;  // twips
    int layoutDepth_ = 0;
    int resizeBeingHandled_ = 0;   // inside the handling of a resize of the surface
    QTimer* clampTimer_ = nullptr; // the clamp put off until that handling is done (pending while active)
    // The toolbar: each button, the edit box and its hint with its place at design (twips) and
    // its group (a new row starts only between groups).
    struct ToolbarItem {
        QWidget* control;
        double left;
        double top;
        int gruppe;
    };
    QList<ToolbarItem> toolbar_;
    double toolbarExtra_ = 0.0;    // extra height of the toolbar's rows after the first (twips)
    double statusBarExtra_ = 0.0;  // extra height of the status bar's rows after the first (twips)
    double flowedWidth_ = 0.0;     // the width toolbar and status bar were flowed into (twips)
    double splitterOffsetH_ = 0.0; // toolbarExtra_ when FensterTeilerH was placed last
    int mauszeiger_ = 0;
    int grafikMauszeiger_ = 0;
    int32_t teilerFarbeV_ = 0;
    int32_t teilerFarbeH_ = 0;
    bool beendet_ = false;
    bool closeHeldBack_ = false;
};

// Outer size of the main window at design (twips).
inline constexpr double kHMaskeBreite = 14100.0;
inline constexpr double kHMaskeHoehe = 10080.0;
// The toolbar's buttons stand 30 twips below the client's top. Where the view is too narrow for
// the toolbar in one row, it continues in further rows 570 twips apart, and everything the layout
// places below the toolbar moves down by as much.
inline constexpr double kToolbarOben = 30.0;
inline constexpr double kToolbarZeile = 570.0;
// Likewise the status bar: its further rows stand 330 twips below the first, and the first row,
// the status line and everything above them move up by as much.
inline constexpr double kStatusZeile = 330.0;
// The edit hint is at least as wide as at design (twips).
inline constexpr double kFeldhinweisBreite = 1560.0;
// The window frame around the client area, as the layout counts it in W and H (twips): the
// borders left and right, and title bar, menu bar and borders above and below.
inline constexpr double kRahmenBreite = 120.0;
inline constexpr double kRahmenHoehe = 690.0;

} // namespace mainwindow
