// Layout of the main window in both splits, the size clamp, and the splitter drag.
#include "main_window_fixture.h"

#include "gui/mainwindow/work_table_view.h"
#include "settings/settings_file.h"
#include "support/window_pictures.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using kit::twipsGeometry;
using kit::TwipsRect;
using maintest::MainWindowTest;
using mainwindow::HMaske;

struct Placed {
    const char* control;
    TwipsRect at;
};

void expectPlaced(HMaske& w, const std::vector<Placed>& table)
{
    for (const Placed& p : table) {
        const QWidget* c = w.client->findChild<QWidget*>(QString::fromLatin1(p.control));
        ASSERT_NE(c, nullptr) << p.control;
        EXPECT_EQ(twipsGeometry(c), p.at)
            << p.control << " at " << twipsGeometry(c).left << ", " << twipsGeometry(c).top << "; "
            << twipsGeometry(c).width << " x " << twipsGeometry(c).height;
    }
}

// The status row is the same in both splits: labels at H - 1180, fields at H - 1200.
std::vector<Placed> statusRow(double H)
{
    return {
        {"status_label_1", {120, H - 1180, 800, 200}},   {"status_info_1", {880, H - 1200, 2000, 240}},
        {"status_label_2", {3010, H - 1180, 1000, 195}}, {"status_info_2", {4060, H - 1200, 900, 240}},
        {"status_label_3", {5020, H - 1180, 1100, 255}}, {"status_info_3a", {6120, H - 1200, 250, 240}},
        {"status_info_3b", {6490, H - 1200, 250, 240}},  {"status_info_3c", {6860, H - 1200, 250, 240}},
        {"status_info_3d", {7230, H - 1200, 250, 240}},  {"status_info_3e", {7600, H - 1200, 250, 240}},
        {"status_info_4", {7970, H - 1200, 1700, 288}},  {"status_label_5", {9750, H - 1180, 1400, 255}},
        {"status_info_5", {11150, H - 1200, 2000, 285}}, {"status_info_6", {13230, H - 1200, 500, 285}},
    };
}

// Toolbar, edit box and hint, table, data control, picture, record label and status row lie
// inside the window, each with a size, none over another, and table and picture end above the
// status line.
void expectSideBySideInsideTheWindow(HMaske& w)
{
    const double W = w.fensterBreite();
    const double H = w.fensterHoehe();
    QList<QWidget*> teile;
    for (QToolButton* b : w.client->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        teile << b;
    teile << w.EditBox << w.AnzeigeFeldname << w.dbgTabelle << w.Adodc1 << w.Grafik << w.AnzeigeDatensatzNamePetro;
    for (QWidget* c : w.statusControls)
        teile << c;
    for (QWidget* t : teile) {
        const TwipsRect r = twipsGeometry(t);
        EXPECT_GE(r.left, 0) << t->objectName().toStdString();
        EXPECT_GE(r.top, 0) << t->objectName().toStdString();
        EXPECT_LE(r.left + r.width, W - mainwindow::kRahmenBreite) << t->objectName().toStdString();
        EXPECT_LE(r.top + r.height, H - mainwindow::kRahmenHoehe) << t->objectName().toStdString();
        EXPECT_TRUE(QRect(QPoint(0, 0), w.client->size()).contains(t->geometry()))
            << t->objectName().toStdString() << " " << t->geometry().right() << "," << t->geometry().bottom() << " in "
            << w.client->width() << "x" << w.client->height() << " window " << w.width() << "x" << w.height();
    }
    for (QWidget* t : std::initializer_list<QWidget*>{w.dbgTabelle, w.Grafik}) {
        EXPECT_GT(t->width(), 0) << t->objectName().toStdString();
        EXPECT_GT(t->height(), 0) << t->objectName().toStdString();
        EXPECT_LT(twipsGeometry(t).top + twipsGeometry(t).height, w.Statuslinie->y1) << t->objectName().toStdString();
    }
    // The status bar's first field overlaps the end of its label by design.
    for (qsizetype i = 0; i < teile.size(); ++i) {
        for (qsizetype j = i + 1; j < teile.size(); ++j) {
            if (teile[i] == w.statusControls[0] && teile[j] == w.statusControls[1])
                continue;
            if (teile[i]->isHidden() || teile[j]->isHidden())
                continue;
            EXPECT_FALSE(teile[i]->geometry().intersects(teile[j]->geometry()))
                << teile[i]->objectName().toStdString() << " over " << teile[j]->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowTest, FirstLayoutOfTheHorizontalSplitAtTheDesignSize)
{
    HMaske& w = open(); // factory split 2
    ASSERT_EQ(w.fensterBreite(), 14100);
    ASSERT_EQ(w.fensterHoehe(), 10080);
    w.HauptfensterAnordnen();

    EXPECT_EQ(w.TeilerPosition[1], 3840);
    std::vector<Placed> table = {
        {"FensterTeilerH", {0, 3840, 14100, 132}},
        {"dbgTabelle", {120, 600, 13730, 2732}},
        {"Adodc1", {120, 3332, 13730, 312}},
        {"Grafik", {120, 4172, 13730, 4508}},
        {"ZoomPlus", {120, 3906, 315, 315}},
        {"ZoomMinus", {600, 3906, 315, 315}},
        {"ZoomMinusTotal", {1080, 3906, 315, 315}},
        {"AnzeigeDatensatzNamePetro", {1495, 3906, 12355, 255}},
        // Never moved by this split.
        {"EditBox", {10360, 105, 2000, 350}},
        {"FensterTeilerV", {4080, 720, 132, 8892}},
    };
    const std::vector<Placed> row = statusRow(10080);
    table.insert(table.end(), row.begin(), row.end());
    expectPlaced(w, table);
    EXPECT_EQ(w.Statuslinie->y1, 8780);
    EXPECT_EQ(w.Statuslinie->x1, 0);
    EXPECT_EQ(w.Statuslinie->x2, 14100);
    EXPECT_EQ(w.Statuslinie->colour, 0x00808080);
    // Every layout ends with clearing the pan points and drawing the screen picture.
    EXPECT_EQ(log, (QStringList{"MauspunkteLoeschen", "BlattZeichnen 2"}));
}

TEST_F(MainWindowTest, FirstLayoutOfTheVerticalSplitAtTheDesignSize)
{
    HMaske& w = open();
    settings::einstellungen().FensterTeilung = 1;
    w.HauptfensterAnordnen();

    EXPECT_EQ(w.TeilerPosition[0], 4080);
    std::vector<Placed> table = {
        {"FensterTeilerV", {4080, 0, 132, 10080}},
        {"Adodc1", {120, 8330, 3894, 312}},
        {"dbgTabelle", {120, 600, 3894, 7730}},
        // The table's right edge (4014) lies left of the edit box: the box keeps its width.
        {"EditBox", {10360, 105, 2000, 350}},
        // Below a band for the record label: 255 high and 60 apart from the picture.
        {"Grafik", {4278, 915, 9572, 7765}},
        {"ZoomPlus", {4278, 105, 315, 315}},
        {"ZoomMinus", {4758, 105, 315, 315}},
        {"ZoomMinusTotal", {5238, 105, 315, 315}},
        // The record label in the band above the picture, as wide as the picture.
        {"AnzeigeDatensatzNamePetro", {4278, 600, 9572, 255}},
        // Where the first layout (split 2, at the window's show) left it.
        {"FensterTeilerH", {0, 3840, 14100, 132}},
    };
    const std::vector<Placed> row = statusRow(10080);
    table.insert(table.end(), row.begin(), row.end());
    expectPlaced(w, table);
    EXPECT_FALSE(w.AnzeigeDatensatzNamePetro->isHidden());
    // The edit hint right behind the edit box; it ends 60 twips before the window's right edge
    // (13980), where a text too long for one line breaks into a second one.
    const TwipsRect hint = twipsGeometry(w.AnzeigeFeldname);
    EXPECT_EQ(hint.left, 12420);
    EXPECT_EQ(hint.top, 105);
    EXPECT_EQ(hint.left + hint.width, 13980 - 60);
    EXPECT_GE(kit::twipsToPixels(hint.height), w.AnzeigeFeldname->heightForWidth(w.AnzeigeFeldname->width()));
}

TEST_F(MainWindowTest, TheRecordLabelOfTheVerticalSplitStandsAboveThePictureNeverOverAnotherControl)
{
    HMaske& w = open();
    settings::einstellungen().FensterTeilung = 1;
    w.setFenstergroesse(24000, 10500);
    w.HauptfensterAnordnen();
    const TwipsRect box = twipsGeometry(w.EditBox);
    const TwipsRect hint = twipsGeometry(w.AnzeigeFeldname);
    const TwipsRect label = twipsGeometry(w.AnzeigeDatensatzNamePetro);
    const TwipsRect picture = twipsGeometry(w.Grafik);
    EXPECT_FALSE(w.AnzeigeDatensatzNamePetro->isHidden());
    EXPECT_EQ(hint.left, box.left + box.width + 60);
    // As wide as its text: a wide window gives the hint the room it needs on one line.
    EXPECT_LT(w.AnzeigeFeldname->heightForWidth(w.AnzeigeFeldname->width()),
              2 * w.AnzeigeFeldname->fontMetrics().lineSpacing());
    EXPECT_EQ(label.left, picture.left);
    EXPECT_EQ(label.left + label.width, picture.left + picture.width);
    EXPECT_EQ(label.top, 600);
    EXPECT_EQ(picture.top, label.top + label.height + 60);
    for (QWidget* other : {static_cast<QWidget*>(w.EditBox), static_cast<QWidget*>(w.AnzeigeFeldname),
                           static_cast<QWidget*>(w.dbgTabelle), w.Grafik}) {
        EXPECT_FALSE(w.AnzeigeDatensatzNamePetro->geometry().intersects(other->geometry()))
            << other->objectName().toStdString();
    }
    // Back in split 2 the label stands beside the zoom pictures again and shows.
    settings::einstellungen().FensterTeilung = 2;
    w.HauptfensterAnordnen();
    EXPECT_FALSE(w.AnzeigeDatensatzNamePetro->isHidden());
    EXPECT_EQ(twipsGeometry(w.AnzeigeDatensatzNamePetro).top, twipsGeometry(w.ZoomPlus).top);
}

TEST_F(MainWindowTest, LayingOutTwiceGivesTheSameLayoutAndSplitsComeBackToTheirPlaces)
{
    HMaske& w = open();
    std::vector<TwipsRect> before;
    const QStringList names = {"dbgTabelle", "Adodc1", "Grafik", "EditBox", "AnzeigeDatensatzNamePetro"};
    for (const QString& n : names)
        before.push_back(twipsGeometry(w.client->findChild<QWidget*>(n)));
    w.HauptfensterAnordnen();
    settings::einstellungen().FensterTeilung = 1;
    w.HauptfensterAnordnen();
    settings::einstellungen().FensterTeilung = 2;
    w.HauptfensterAnordnen();
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(twipsGeometry(w.client->findChild<QWidget*>(names[i])), before[size_t(i)]) << names[i].toStdString();
}

TEST_F(MainWindowTest, SizeClampGrowsASmallWindowToTheMinimumOfTheSplit)
{
    struct Case {
        int16_t teilung;
        double width, height;
        double expectedWidth, expectedHeight;
    };
    // Where the window is too narrow for the toolbar or the status bar in one row (here always),
    // the least height grows by their further rows.
    const Case cases[] = {
        {1, 7000, 5000, 7500, 5500},   {1, 7500, 5500, 7500, 5500}, // exactly at the minimum: left alone
        {1, 9000, 8000, 9000, 8000},   {2, 10000, 8000, 11000, 8000},
        {2, 12000, 5800, 12000, 6000}, {2, 10000, 5000, 11000, 6000},
    };
    HMaske& w = open();
    for (const Case& c : cases) {
        settings::einstellungen().FensterTeilung = c.teilung;
        w.setFenstergroesse(c.width, c.height);
        w.HauptfensterAnordnen();
        // The further rows of the toolbar (the table begins lower) and of the status bar (its
        // first row stands higher).
        const double H = w.fensterHoehe();
        const double oben = twipsGeometry(w.dbgTabelle).top - 600;
        const double unten = H - 1180 - twipsGeometry(w.statusControls[0]).top;
        EXPECT_EQ(std::fmod(oben, mainwindow::kToolbarZeile), 0.0);
        EXPECT_EQ(std::fmod(unten, mainwindow::kStatusZeile), 0.0);
        EXPECT_EQ(w.fensterBreite(), c.expectedWidth) << c.teilung << " " << c.width << " x " << c.height;
        const double mindestHoehe = (c.teilung == 1 ? 5500 : 6000) + oben + unten;
        EXPECT_EQ(H, oben + unten == 0 ? c.expectedHeight : std::max(c.height, mindestHoehe))
            << c.teilung << " " << c.width << " x " << c.height;
        // The layout after the clamp works with the clamped size.
        EXPECT_EQ(twipsGeometry(w.Grafik).top + twipsGeometry(w.Grafik).height, H - unten - 1400);
    }
}

// A window too narrow for the toolbar and the status bar in one row: both continue in further
// rows, groups kept together; table and picture lie between them, nothing over anything else,
// and switching the split back and forth comes back to the same places.
TEST_F(MainWindowTest, ANarrowWindowContinuesToolbarAndStatusBarInFurtherRows)
{
    HMaske& w = open();
    for (const double breite : {7500.0, 11000.0}) {
        for (const int16_t teilung : {int16_t(2), int16_t(1)}) {
            SCOPED_TRACE(std::to_string(breite) + " split " + std::to_string(teilung));
            settings::einstellungen().FensterTeilung = teilung;
            w.setFenstergroesse(breite, 9000);
            w.HauptfensterAnordnen();
            const double H = w.fensterHoehe();
            const double oben = twipsGeometry(w.dbgTabelle).top - 600;
            const double unten = H - 1180 - twipsGeometry(w.statusControls[0]).top;
            EXPECT_GT(oben, 0);
            EXPECT_EQ(std::fmod(oben, mainwindow::kToolbarZeile), 0.0);
            EXPECT_GT(unten, 0);
            EXPECT_EQ(std::fmod(unten, mainwindow::kStatusZeile), 0.0);
            expectSideBySideInsideTheWindow(w);
            // The edit box left its place: it keeps its design width, its hint right behind it.
            EXPECT_EQ(twipsGeometry(w.EditBox).width, 2000);
            EXPECT_EQ(twipsGeometry(w.AnzeigeFeldname).left,
                      twipsGeometry(w.EditBox).left + twipsGeometry(w.EditBox).width + 60);
            // The table ends above the status line, the picture too.
            EXPECT_LT(twipsGeometry(w.Adodc1).top + twipsGeometry(w.Adodc1).height, H - unten - 1300);
            EXPECT_EQ(twipsGeometry(w.Grafik).top + twipsGeometry(w.Grafik).height, H - unten - 1400);
            // The other split and back: the same places (split 2 grows a window narrower than
            // its least width; that one does not come back).
            if (teilung == 1 && breite < 11000)
                continue;
            const TwipsRect tabelle = twipsGeometry(w.dbgTabelle);
            const TwipsRect bild = twipsGeometry(w.Grafik);
            QTest::keyClick(&w, teilung == 1 ? Qt::Key_F12 : Qt::Key_F11);
            QTest::keyClick(&w, teilung == 1 ? Qt::Key_F11 : Qt::Key_F12);
            EXPECT_EQ(twipsGeometry(w.dbgTabelle), tabelle);
            EXPECT_EQ(twipsGeometry(w.Grafik), bild);
        }
    }
}

// The window system gives the window a size below the split's least height, again and again
// (as a user drags its border): the window grows back to the least height, and its surface, the
// status row and the picture are laid out for the size the window then has, never for the one
// given.
TEST_F(MainWindowTest, ASizeBelowTheLeastIsLaidOutForTheSizeTheWindowGetsBack)
{
    HMaske& w = open();
    for (const int16_t teilung : {int16_t(2), int16_t(1)}) {
        QTest::keyClick(&w, teilung == 1 ? Qt::Key_F11 : Qt::Key_F12);
        for (const int hoehe : {250, 300, 250}) {
            SCOPED_TRACE("split " + std::to_string(teilung) + " height " + std::to_string(hoehe));
            w.resize(725, hoehe);
            QCoreApplication::processEvents();
            const int sicht = w.height() - w.menuBar()->height();
            EXPECT_GT(w.height(), hoehe) << "the window grew back";
            EXPECT_EQ(w.client->height(), sicht) << "the surface fills the window's view";
            EXPECT_EQ(kit::twipsToPixels(w.fensterHoehe() - mainwindow::kRahmenHoehe), sicht);
            EXPECT_EQ(w.client->width(), w.width());
            expectSideBySideInsideTheWindow(w);
            EXPECT_LT(kit::twipsToPixels(w.Statuslinie->y1), sicht);
        }
    }
}

TEST_F(MainWindowTest, OtherSplitValuesMoveNothingButStillRedraw)
{
    HMaske& w = open();
    for (int16_t teilung : {int16_t(0), int16_t(3)}) {
        settings::einstellungen().FensterTeilung = teilung;
        w.setFenstergroesse(9000, 5000);
        const TwipsRect table = twipsGeometry(w.dbgTabelle);
        const TwipsRect picture = twipsGeometry(w.Grafik);
        log.clear();
        w.HauptfensterAnordnen();
        EXPECT_EQ(w.fensterBreite(), 9000); // no clamp
        EXPECT_EQ(w.fensterHoehe(), 5000);
        EXPECT_EQ(twipsGeometry(w.dbgTabelle), table);
        EXPECT_EQ(twipsGeometry(w.Grafik), picture);
        EXPECT_EQ(log, (QStringList{"MauspunkteLoeschen", "BlattZeichnen 2"}));
    }
}

TEST_F(MainWindowTest, EditBoxAndRecordLabelKeepTheirPlaceWhereTheirWidthWouldBeNegative)
{
    HMaske& w = open();
    settings::einstellungen().FensterTeilung = 1;
    // Splitter right of 10426: the box reaches to the table's right edge.
    w.TeilerPosition[0] = 11000;
    w.HauptfensterAnordnen();
    EXPECT_EQ(twipsGeometry(w.EditBox), (TwipsRect{10360, 105, 11000 - 66 - 10360, 350}));
    // The hint follows the box.
    EXPECT_EQ(twipsGeometry(w.AnzeigeFeldname).left, 11000 - 66 + 60);
    // Left of it again: the last width stays.
    w.TeilerPosition[0] = 10000;
    w.HauptfensterAnordnen();
    EXPECT_EQ(twipsGeometry(w.EditBox).width, 574);

    // A narrow picture: the record label spans it whatever its width, and never reaches over the
    // table.
    w.setFenstergroesse(7500, 7000);
    w.TeilerPosition[0] = 5900; // just inside four fifths of the window (5934)
    w.HauptfensterAnordnen();
    const TwipsRect picture = twipsGeometry(w.Grafik);
    EXPECT_EQ(picture.width, 7500 - 6098 - 250);
    const TwipsRect label = twipsGeometry(w.AnzeigeDatensatzNamePetro);
    EXPECT_EQ(label.left, picture.left);
    EXPECT_EQ(label.width, picture.width);
    EXPECT_FALSE(w.AnzeigeDatensatzNamePetro->isHidden());
    EXPECT_FALSE(w.AnzeigeDatensatzNamePetro->geometry().intersects(w.dbgTabelle->geometry()));
}

TEST_F(MainWindowTest, HidingTheStatusBarChangesNoPlace)
{
    HMaske& w = open();
    const TwipsRect picture = twipsGeometry(w.Grafik);
    const TwipsRect field = twipsGeometry(w.statusControls[1]);
    w.action(QStringLiteral("MenueInfoleisteAn"))->trigger();
    for (QWidget* c : w.statusControls)
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_FALSE(w.Statuslinie->isHidden());
    EXPECT_EQ(twipsGeometry(w.Grafik), picture);
    EXPECT_EQ(twipsGeometry(w.statusControls[1]), field);
}

TEST_F(MainWindowTest, ControlsStandAtTheirTwipRectanglesInPixels)
{
    HMaske& w = open();
    // 15 twips are one pixel at the offscreen screen's 96 dpi.
    ASSERT_EQ(kit::twipsPerPixel(), 15.0);
    EXPECT_EQ(w.client->size(), QSize((14100 - 120) / 15, (10080 - 690) / 15));
    EXPECT_EQ(w.dbgTabelle->geometry(), QRect(8, 40, 915, 182)); // 120, 600; 13730 x 2732
    EXPECT_EQ(w.Grafik->geometry(), QRect(8, 278, 915, 301));    // 120, 4172; 13730 x 4508
    EXPECT_EQ(w.button(QStringLiteral("icon_all"))->geometry(), QRect(340, 2, 33, 33));
}

// ---- Splitter -------------------------------------------------------------------------------

QPoint pixels(double x, double y)
{
    return QPoint(kit::twipsToPixels(x), kit::twipsToPixels(y));
}

TEST_F(MainWindowTest, PointerShowsTheSizingArrowExactlyOverTheBand)
{
    struct Case {
        int16_t teilung;
        int px; // pixel column (split 1) or row (split 2) of the move
        int pointer;
    };
    // Split 1: the band is the frame's own columns 4080 ... 4212 (px 272 ... 280.8).
    // Split 2: the band is the 132 twips directly above the frame's top 3840 (px 247.2 ... 256).
    const Case cases[] = {
        {1, 271, 0}, {1, 272, 9}, {1, 276, 9}, {1, 280, 9}, {1, 281, 0},
        {2, 247, 0}, {2, 248, 7}, {2, 256, 7}, {2, 257, 0}, {2, 259, 0},
    };
    HMaske& w = open();
    for (const Case& c : cases) {
        settings::einstellungen().FensterTeilung = c.teilung;
        w.HauptfensterAnordnen();
        const QPoint at = c.teilung == 1 ? QPoint(c.px, 300) : QPoint(500, c.px);
        ASSERT_EQ(w.client->childAt(at), nullptr) << c.teilung << " " << c.px;
        QTest::mouseMove(w.client, at);
        EXPECT_EQ(w.mauszeiger(), c.pointer) << c.teilung << " " << c.px;
        EXPECT_EQ(w.client->cursor().shape(), c.pointer == 0   ? Qt::ArrowCursor
                                              : c.pointer == 9 ? Qt::SizeHorCursor
                                                               : Qt::SizeVerCursor);
    }
}

TEST_F(MainWindowTest, PressAndReleaseWithoutMovingShowsTheGreyFrameAndLaysOutOnce)
{
    HMaske& w = open();
    settings::einstellungen().FensterTeilung = 1;
    w.HauptfensterAnordnen();
    log.clear();
    QTest::mousePress(w.client, Qt::LeftButton, {}, pixels(4150, 5000));
    EXPECT_TRUE(w.FensterTeilerV->isVisible());
    EXPECT_EQ(kit::backColour(w.FensterTeilerV), 0x00808080);
    EXPECT_EQ(w.TeilerPosition[0], -9999);
    QTest::mouseRelease(w.client, Qt::LeftButton, {}, pixels(4150, 5000));
    EXPECT_FALSE(w.FensterTeilerV->isVisible());
    EXPECT_NE(kit::backColour(w.FensterTeilerV), 0x00808080);
    EXPECT_EQ(w.TeilerPosition[0], 4080);
    EXPECT_EQ(log, (QStringList{"MauspunkteLoeschen", "BlattZeichnen 2"}));
}

TEST_F(MainWindowTest, DraggingStopsAtOneFifthAndFourFifthsOfTheWindow)
{
    struct Case {
        int16_t teilung;
        double pressAt; // twips, in the band
        double moveTo;
        double position; // splitter position after the release
    };
    const Case cases[] = {
        {1, 4100, 14000, 14100.0f / 5 * 4 - 66}, // 11214
        {1, 4100, 100, 14100.0f / 5 - 66},       // 2754
        {1, 4100, 6000, 6000 - 66},
        {2, 3800, 9999, 10080.0f / 5 * 4 - 66}, // 7998
        {2, 3800, 30, 10080.0f / 5 - 66},       // 1950
        {2, 3800, 5000, 5000 - 66},
    };
    for (const Case& c : cases) {
        HMaske& w = open();
        settings::einstellungen().FensterTeilung = c.teilung;
        w.HauptfensterAnordnen();
        const bool split1 = c.teilung == 1;
        const QPoint press = split1 ? pixels(c.pressAt, 5000) : pixels(5000, c.pressAt);
        const QPoint to = split1 ? pixels(c.moveTo, 5000) : pixels(5000, c.moveTo);
        QTest::mousePress(w.client, Qt::LeftButton, {}, press);
        QTest::mouseMove(w.client, to);
        QTest::mouseRelease(w.client, Qt::LeftButton, {}, to);
        // The mouse runs in whole pixels: the position is within one pixel of the expected one.
        const double got = w.TeilerPosition[split1 ? 0 : 1];
        EXPECT_NEAR(got, c.position, 15) << c.teilung << " to " << c.moveTo;
        if (split1)
            EXPECT_EQ(twipsGeometry(w.dbgTabelle).width, got - 66 - 120);
        else
            EXPECT_EQ(twipsGeometry(w.Grafik).top, got + 132 + 200);
        window.reset();
    }
}

// A splitter dragged on a large window and the window made smaller: where the position lies
// beyond the drag's upper limit there (four fifths), the frame stands at it (in split 2 no further
// than leaves the picture its least height), so that table, picture, record label and status
// row stay side by side inside the window, also after switching the split there and back. A
// position that fits stays, and the window made large again has the splitter where it was left.
TEST_F(MainWindowTest, ASplitterLeftOnALargerWindowStandsInsideASmallerOne)
{
    struct Case {
        int16_t teilung;
        double ziel;          // where the mouse left the splitter on the 27000 x 15000 window
        double gezogen;       // the frame's Left, or its Top below the toolbar's rows, there
        double breite, hoehe; // the smaller window
        double klein;         // the frame on it (-1: only inside the window)
    };
    const Case cases[] = {
        {1, 26000, 27000.0f / 5 * 4 - 66, 12000, 9000, 12000.0f / 5 * 4 - 66}, // 21534, 9534
        {1, 6000, 6000 - 66, 12000, 9000, 6000 - 66},
        {1, 26000, 27000.0f / 5 * 4 - 66, 7500, 5500, 7500.0f / 5 * 4 - 66}, // the least size
        {1, 500, 27000.0f / 5 - 66, 7500, 5500, 27000.0f / 5 - 66},          // 5334 fits
        // The picture keeps 300 between 132 + 200 below the frame and 1400 above the room's end.
        {2, 14900, 15000.0f / 5 * 4 - 66, 27000, 8000, 8000 - 132 - 1600 - 300}, // 11934, 5968
        {2, 3000, 3000 - 66, 27000, 8000, 3000 - 66},
        {2, 14900, 15000.0f / 5 * 4 - 66, 11000, 6000, -1}, // further rows above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("split " + std::to_string(c.teilung) + " to " + std::to_string(c.ziel) + " on "
                     + std::to_string(c.breite) + " x " + std::to_string(c.hoehe));
        HMaske& w = open();
        settings::einstellungen().FensterTeilung = c.teilung;
        const bool split1 = c.teilung == 1;
        const auto stelle = [&] {
            return split1 ? twipsGeometry(w.FensterTeilerV).left
                          : twipsGeometry(w.FensterTeilerH).top - (twipsGeometry(w.dbgTabelle).top - 600);
        };
        w.setFenstergroesse(27000, 15000);
        w.HauptfensterAnordnen();
        // Left of a fifth of this window, where no drag could put it: the design position stays.
        if (split1) {
            EXPECT_EQ(stelle(), 4080);
        }
        if (split1) {
            w.FormMouseDown(1, twipsGeometry(w.FensterTeilerV).left + 66, 5000);
            w.FormMouseMove(1, c.ziel, 5000);
            w.FormMouseUp(1, c.ziel, 5000);
        } else {
            w.FormMouseDown(1, 5000, twipsGeometry(w.FensterTeilerH).top - 20);
            w.FormMouseMove(1, 5000, c.ziel);
            w.FormMouseUp(1, 5000, c.ziel);
        }
        ASSERT_EQ(stelle(), c.gezogen);
        const double position = w.TeilerPosition[split1 ? 0 : 1];

        w.setFenstergroesse(c.breite, c.hoehe);
        w.HauptfensterAnordnen();
        if (c.klein >= 0) {
            EXPECT_EQ(stelle(), c.klein);
        }
        expectSideBySideInsideTheWindow(w);
        const TwipsRect tabelle = twipsGeometry(w.dbgTabelle);
        const TwipsRect bild = twipsGeometry(w.Grafik);
        QTest::keyClick(&w, split1 ? Qt::Key_F12 : Qt::Key_F11);
        expectSideBySideInsideTheWindow(w);
        QTest::keyClick(&w, split1 ? Qt::Key_F11 : Qt::Key_F12);
        expectSideBySideInsideTheWindow(w);
        if (c.breite >= 11000) { // split 2 widens a narrower window: that one does not come back
            EXPECT_EQ(twipsGeometry(w.dbgTabelle), tabelle);
            EXPECT_EQ(twipsGeometry(w.Grafik), bild);
        }
        // The user's position is kept for a window large enough for it.
        EXPECT_EQ(w.TeilerPosition[split1 ? 0 : 1], position);
        w.setFenstergroesse(27000, 15000);
        w.HauptfensterAnordnen();
        EXPECT_EQ(stelle(), c.gezogen);
        window.reset();
    }
}

TEST_F(MainWindowTest, OnlyTheLeftButtonAloneMovesTheSplitter)
{
    HMaske& w = open();
    settings::einstellungen().FensterTeilung = 1;
    w.HauptfensterAnordnen();
    // Right button: the grey frame shows, moves do not move it, the release keeps the position.
    w.FormMouseDown(2, 4100, 5000);
    EXPECT_TRUE(w.FensterTeilerV->isVisible());
    w.FormMouseMove(2, 8000, 5000);
    EXPECT_EQ(twipsGeometry(w.FensterTeilerV).left, 4080);
    // Left and right together: no move either.
    w.FormMouseMove(3, 8000, 5000);
    EXPECT_EQ(twipsGeometry(w.FensterTeilerV).left, 4080);
    w.FormMouseUp(2, 8000, 5000);
    EXPECT_EQ(w.TeilerPosition[0], 4080);
    EXPECT_FALSE(w.FensterTeilerV->isVisible());
    // The left button alone moves it: the frame's centre follows the mouse.
    w.FormMouseDown(1, 4100, 5000);
    w.FormMouseMove(1, 8000, 5000);
    EXPECT_EQ(twipsGeometry(w.FensterTeilerV).left, 8000 - 66);
    w.FormMouseUp(1, 8000, 5000);
    EXPECT_EQ(w.TeilerPosition[0], 7934);
}

TEST_F(MainWindowTest, EachSplitKeepsItsOwnPositionUntilTheProgramEnds)
{
    HMaske& w = open();
    w.HauptfensterAnordnen();
    w.FormMouseDown(1, 0, 3800);
    w.FormMouseMove(1, 0, 6000);
    w.FormMouseUp(1, 0, 6000);
    ASSERT_EQ(w.TeilerPosition[1], 5934);
    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_EQ(w.TeilerPosition[0], 4080);
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(w.TeilerPosition[1], 5934);
    EXPECT_EQ(twipsGeometry(w.FensterTeilerH).top, 5934);
    // A new window (the next start) begins at the design positions; the split comes back.
    window.reset();
    HMaske& again = open();
    again.HauptfensterAnordnen();
    EXPECT_EQ(again.TeilerPosition[1], 3840);
}

TEST_F(MainWindowTest, SplitCommandsCheckTheirItemWriteTheSettingsAndLayOut)
{
    HMaske& w = open();
    QAction* vertikal = w.action(QStringLiteral("MenueFensterVertikal"));
    QAction* horizontal = w.action(QStringLiteral("MenueFensterHorizontal"));
    ASSERT_TRUE(horizontal->isChecked());
    ASSERT_FALSE(vertikal->isChecked());

    QTest::keyClick(&w, Qt::Key_F11);
    EXPECT_TRUE(vertikal->isChecked());
    EXPECT_FALSE(horizontal->isChecked());
    EXPECT_EQ(twipsGeometry(w.Grafik).left, 4278);
    EXPECT_EQ(log, (QStringList{"MauspunkteLoeschen", "BlattZeichnen 2"}));
    settings::einstellungen().FensterTeilung = 0;
    settings::EinstellungenLaden();
    EXPECT_EQ(settings::einstellungen().FensterTeilung, 1);

    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_FALSE(vertikal->isChecked());
    EXPECT_TRUE(horizontal->isChecked());
    settings::einstellungen().FensterTeilung = 0;
    settings::EinstellungenLaden();
    EXPECT_EQ(settings::einstellungen().FensterTeilung, 2);

    // Any other split leaves both unchecked.
    settings::einstellungen().FensterTeilung = 3;
    w.FensterTeilungAnwenden();
    EXPECT_FALSE(vertikal->isChecked());
    EXPECT_FALSE(horizontal->isChecked());
}

} // namespace

namespace {

// The record label always shows the record's number: a long name is shortened at its end.
TEST_F(MainWindowTest, TheRecordLabelShowsTheNumberAndShortensALongNameAtItsEnd)
{
    HMaske& w = open();
    const QString lang = QStringLiteral("Datensatz 4: Brunnen Nord-West, Schichtenverzeichnis der Erkundungsbohrung "
                                        "mit sehr langem Namen / 2,0-3,5 m unter Gelände, Probe aus dem Kern")
                         + QStringLiteral(", Wiederholung").repeated(20);
    struct Case {
        const char* name;
        int16_t teilung;
        double breite;
        double hoehe;
    };
    const Case cases[] = {
        {"design size, split 2", 2, mainwindow::kHMaskeBreite, mainwindow::kHMaskeHoehe},
        {"design size, split 1", 1, mainwindow::kHMaskeBreite, mainwindow::kHMaskeHoehe},
        {"1024 x 768, F11", 1, kit::pixelsToTwips(1024), kit::pixelsToTwips(768)},
        {"1024 x 768, F12", 2, kit::pixelsToTwips(1024), kit::pixelsToTwips(768)},
    };
    auto* label = static_cast<mainwindow::RecordLabel*>(w.AnzeigeDatensatzNamePetro);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::einstellungen().FensterTeilung = c.teilung;
        w.setFenstergroesse(c.breite, c.hoehe);
        w.HauptfensterAnordnen();
        w.workTableControls->setRecordLabel(lang);
        QCoreApplication::processEvents();
        EXPECT_TRUE(label->isVisible());
        // The label lies inside the window and above nothing but the window's background.
        const QRect lage(label->mapTo(w.client, QPoint(0, 0)), label->size());
        EXPECT_TRUE(w.client->rect().contains(lage))
            << lage.x() << "," << lage.y() << " " << lage.width() << "x" << lage.height();
        const QString gezeigt = label->angezeigt();
        EXPECT_TRUE(gezeigt.startsWith(QStringLiteral("Datensatz 4: "))) << gezeigt.toStdString();
        EXPECT_TRUE(gezeigt.endsWith(QChar(0x2026))) << gezeigt.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(gezeigt), label->contentsRect().width());
        EXPECT_EQ(label->text(), lang);
        EXPECT_EQ(label->toolTip(), lang);
        EXPECT_TRUE(testsupport::savedPictureShows(w, maintest::testOutputFolder() + QStringLiteral("/record_label_")
                                                          + QString::fromLatin1(c.name) + QStringLiteral(".png")));
        // A short name fits the wide label of split 2: shown whole, without a tooltip.
        if (c.teilung == 2) {
            w.workTableControls->setRecordLabel(QStringLiteral("Datensatz 4: B 12 / 3,40 m"));
            EXPECT_EQ(label->angezeigt(), QStringLiteral("Datensatz 4: B 12 / 3,40 m"));
            EXPECT_TRUE(label->toolTip().isEmpty());
        }
    }
}

} // namespace
