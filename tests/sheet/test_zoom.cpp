// Zoom and pan of the screen picture through their handlers, on the real screen picture: zoom
// steps and their level, the zoom-out limit, the reset, the drag with the mouse and the pointer.
#include "sheet/zoom.h"

#include "sheet/screen_test_support.h"

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

class Zoom : public BildTest {
protected:
    void SetUp() override
    {
        BildTest::SetUp();
        // The window's first redraw fits the page.
        BlattZeichnen(kZielBildschirm);
        angepasst = seite();
        bildschirm = 0;
    }

    ZoomZustand& z() { return zoomZustand(); }

    Rechteck angepasst{};
};

} // namespace

TEST_F(Zoom, InTwiceAndOutTwiceReturnsTheFittedPageAndAThirdOutResets)
{
    ZoomPlus();
    EXPECT_EQ(z().ZoomStufe, 20);
    EXPECT_EQ(z().GrafikMauszeiger, 5);
    EXPECT_EQ(z().ZoomVerschieben, -1);
    // One step: 0.6 of half the picture's height on each side.
    EXPECT_NEAR(seite().r - seite().l, angepasst.r - angepasst.l + 2 * 4500, 0.05);
    ZoomPlus();
    EXPECT_EQ(z().ZoomStufe, 40);

    ZoomMinus();
    EXPECT_EQ(z().ZoomStufe, 20);
    ZoomMinus();
    gleich(seite(), angepasst, 0.01);
    // Still counted as zoomed: the pointer stays and the page still pans.
    EXPECT_EQ(z().ZoomStufe, 0);
    EXPECT_EQ(z().GrafikMauszeiger, 5);
    EXPECT_EQ(z().ZoomAktiv, -1);
    EXPECT_EQ(z().ZoomVerschieben, -1);
    EXPECT_EQ(bildschirm, 4);

    ZoomMinus();
    EXPECT_EQ(z().GrafikMauszeiger, 0);
    EXPECT_EQ(z().ZoomAktiv, 0);
    EXPECT_EQ(z().ZoomVerschieben, 0);
    gleich(seite(), angepasst, 0.01);
    EXPECT_EQ(bildschirm, 5);
}

TEST_F(Zoom, ZoomOutWhenFittedRedrawsTheFittedPageOnly)
{
    ZoomMinus();
    gleich(seite(), angepasst);
    EXPECT_EQ(bildschirm, 1);
    EXPECT_EQ(z().ZoomStufe, 0);
    EXPECT_EQ(z().ZoomAktiv, 0);
    EXPECT_EQ(z().ZoomVerschieben, 0);
    EXPECT_EQ(z().GrafikMauszeiger, 0);
}

TEST_F(Zoom, TheZoomOutLimit)
{
    // Fitted: a page one more tenth smaller fits easily.
    EXPECT_EQ(ZoomMinusGrenzeErreicht(), -1);
    ZoomPlus();
    EXPECT_EQ(ZoomMinusGrenzeErreicht(), 0);

    // The window grew while zoomed: the zoomed page now fits inside the picture, and zoom out
    // goes straight back to the fitted page, at the level of a page one step in.
    Grafik().setPixelGroesse(QSize(3200, 2000), 96.0);
    EXPECT_EQ(ZoomMinusGrenzeErreicht(), -1);
    ZoomMinus();
    EXPECT_EQ(z().ZoomStufe, 0);
    EXPECT_EQ(z().ZoomAktiv, 0);
    EXPECT_EQ(z().GrafikMauszeiger, 0);
    EXPECT_NEAR(seite().u, 30000 - bildschirmSeite().Rand, 0.05);

    // A page that cannot be measured counts as the limit.
    bildschirmSeite().Rechts = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(ZoomMinusGrenzeErreicht(), -1);
}

TEST_F(Zoom, TheLimitComparesThePagePredictedOneTenthSmallerWithThePictureLessTwoMargins)
{
    // Picture 24000 x 15000 twips, margin 283.46: free 23433.07 x 14433.07.
    Seitenrechteck& b = bildschirmSeite();
    struct Case {
        const char* name;
        float l, r, o, u;
        int16_t erwartet;
    };
    // Predicted width: (R - L) - 0.1 (24000 + R + |L|); height likewise with 15000, U and |O|.
    const Case cases[] = {
        {"fits both ways", 1000, 20000, 1000, 12000, -1},
        {"too wide", -2000, 28000, 1000, 12000, 0},
        {"too high", 1000, 20000, -2000, 17000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b.Links = c.l;
        b.Rechts = c.r;
        b.Oben = c.o;
        b.Unten = c.u;
        EXPECT_EQ(ZoomMinusGrenzeErreicht(), c.erwartet);
    }
}

TEST_F(Zoom, DraggingTheZoomedPage)
{
    ZoomPlus();
    const Rechteck gezoomt = seite();
    bildschirm = 0;

    // A move without a button only notes where the mouse is.
    GrafikMouseMove(0, 900, 900);
    EXPECT_EQ(bildschirm, 0);
    GrafikMouseDown(1, 1000, 1000);
    GrafikMouseMove(1, 1300, 800);
    gleich(seite(), {gezoomt.l + 300, gezoomt.r + 300, gezoomt.o - 200, gezoomt.u - 200});
    GrafikMouseMove(1, 1400, 800);
    gleich(seite(), {gezoomt.l + 400, gezoomt.r + 400, gezoomt.o - 200, gezoomt.u - 200});
    // The right button, or two buttons, do not drag.
    GrafikMouseMove(2, 2000, 2000);
    GrafikMouseMove(3, 2100, 2000);
    EXPECT_EQ(bildschirm, 2);
    // The release shifts by what is left since the last event.
    GrafikMouseUp(1, 2150, 2000);
    gleich(seite(), {gezoomt.l + 450, gezoomt.r + 450, gezoomt.o - 200, gezoomt.u - 200});
    EXPECT_EQ(bildschirm, 3);
    EXPECT_EQ(z().GrafikMauszeiger, 5);

    // A click redraws without moving the page.
    const Rechteck verschoben = seite();
    GrafikMouseDown(1, 500, 500);
    GrafikMouseUp(1, 500, 500);
    gleich(seite(), verschoben);
    EXPECT_EQ(bildschirm, 4);

    // The main window's relayout clears the points first: the page stays where it was dragged.
    MauspunkteLoeschen();
    BlattZeichnen(kZielBildschirm);
    gleich(seite(), verschoben);

    // A release while all four points are 0 changes nothing, not even the pointer.
    z().GrafikMauszeiger = 0;
    GrafikMouseUp(1, 700, 700);
    EXPECT_EQ(bildschirm, 5);
    EXPECT_EQ(z().GrafikMauszeiger, 0);
    gleich(seite(), verschoben);

    QImage bild = Grafik().bild();
    EXPECT_TRUE(bild.save(ausgabeOrdner() + QStringLiteral("/zoom_dragged_page.png")));
}

TEST_F(Zoom, ADragOfTheFittedPageMovesNothing)
{
    GrafikMouseDown(1, 1000, 1000);
    GrafikMouseMove(1, 3000, 2000);
    GrafikMouseUp(1, 3000, 2000);
    gleich(seite(), angepasst);
    EXPECT_EQ(bildschirm, 0);
    EXPECT_EQ(z().GrafikMauszeiger, 0);
}

TEST_F(Zoom, AResizedPictureKeepsTheZoomedPageAndRefitsTheFittedOne)
{
    ZoomPlus();
    const Rechteck gezoomt = seite();
    Grafik().setPixelGroesse(QSize(1200, 900), 96.0);
    MauspunkteLoeschen();
    BlattZeichnen(kZielBildschirm);
    gleich(seite(), gezoomt);

    ZoomMinusTotal();
    const Rechteck neuAngepasst = seite();
    // 18000 x 13500 twips: the width limits.
    EXPECT_NEAR(neuAngepasst.r, 18000 - bildschirmSeite().Rand, 0.05);
    Grafik().setPixelGroesse(QSize(1600, 1000), 96.0);
    MauspunkteLoeschen();
    BlattZeichnen(kZielBildschirm);
    gleich(seite(), angepasst);
}

TEST_F(Zoom, ThePrinterAndTheClipboardLeaveTheZoomedScreenAlone)
{
    ZoomPlus();
    GrafikMouseDown(1, 1000, 1000);
    GrafikMouseMove(1, 1200, 1100);
    GrafikMouseUp(1, 1200, 1100);
    const Rechteck gezoomt = seite();
    platform::RecordingSurface papier;
    BlattZeichnen(kZielDrucker, papier);
    BlattZeichnen(kZielZwischenablage);
    ZoomPlus();
    EXPECT_NEAR(seite().r - seite().l, gezoomt.r - gezoomt.l + 9000, 0.05);
    EXPECT_NEAR((seite().l + seite().r) / 2, (gezoomt.l + gezoomt.r) / 2, 0.05);
    EXPECT_TRUE(Grafik().bild().save(ausgabeOrdner() + QStringLiteral("/zoom_two_steps_in.png")));
}
