// Clipboard copies of the whole sheet and of the screen picture, and the colour chooser.
#include "sheet/clipboard.h"

#include "platform/colour_dialog.h"
#include "sheet/colour_choice.h"
#include "sheet/screen_test_support.h"
#include "sheet/zoom.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::kT;

namespace {

// True when every pixel of the rectangle (pixels) is white.
bool weiss(const QImage& bild, const QRect& bereich)
{
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            if (bild.pixelColor(x, y) != QColor(Qt::white))
                return false;
    return true;
}

class Zwischenablage : public BildTest {
protected:
    void SetUp() override
    {
        BildTest::SetUp();
        BlattZeichnen(kZielBildschirm);
        ablage()->clear();
    }
    void TearDown() override
    {
        ablage()->clear();
        BildTest::TearDown();
    }
    static QClipboard* ablage() { return QGuiApplication::clipboard(); }
};

} // namespace

TEST_F(Zwischenablage, TheWholeSheetAtPaperScaleOnAWhitePictureWhateverTheZoom)
{
    ZoomPlus();
    GrafikMouseDown(1, 1000, 1000);
    GrafikMouseMove(1, 1600, 1400);
    GrafikMouseUp(1, 1600, 1400);
    const Seitenrechteck gezoomt = bildschirmSeite();
    const ZoomZustand zoom = zoomZustand();
    const QImage schirm = Grafik().bild();

    GrafikKopieren();
    const QImage bild = ablage()->image();
    // 17000 x 15000 twips at 96 dpi (15 twips per pixel).
    ASSERT_EQ(bild.size(), QSize(1133, 1000));
    EXPECT_FLOAT_EQ(kontext().Massstab, 1.0f);
    EXPECT_FLOAT_EQ(kontext().BlattRechts, float(29.7 * kT));
    EXPECT_FLOAT_EQ(kontext().BlattUnten, float(21 * kT));
    // An A4 landscape page (16838 x 11906 twips) leaves a white strip of about 162 twips on the
    // right and 3094 twips at the bottom; no desk, no shadow.
    EXPECT_TRUE(weiss(bild, QRect(1123, 0, 10, 1000)));
    EXPECT_TRUE(weiss(bild, QRect(0, 795, 1133, 205)));
    EXPECT_TRUE(weiss(bild, QRect(0, 0, 40, 40)));
    EXPECT_FALSE(weiss(bild, QRect(0, 0, 1123, 795)));
    EXPECT_TRUE(bild.save(ausgabeOrdner() + QStringLiteral("/clipboard_whole_sheet.png")));

    // The screen picture and its zoom are as they were.
    EXPECT_EQ(Grafik().bild(), schirm);
    EXPECT_FLOAT_EQ(bildschirmSeite().Links, gezoomt.Links);
    EXPECT_FLOAT_EQ(bildschirmSeite().Oben, gezoomt.Oben);
    EXPECT_EQ(zoomZustand().ZoomAktiv, zoom.ZoomAktiv);
    EXPECT_EQ(zoomZustand().ZoomVerschieben, zoom.ZoomVerschieben);
    EXPECT_EQ(zoomZustand().ZoomStufe, zoom.ZoomStufe);
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Zwischenablage, APortraitPageLosesItsBottom)
{
    e().SeiteBreiteCm = 21.0f;
    e().SeiteHoeheCm = 29.7f;
    e().Ausrichtung = 1;
    GrafikKopieren();
    const QImage bild = ablage()->image();
    ASSERT_EQ(bild.size(), QSize(1133, 1000));
    // The page is drawn at scale 1, 16838 twips high: its lowest 1838 twips lie beyond the picture.
    EXPECT_FLOAT_EQ(kontext().Massstab, 1.0f);
    EXPECT_FLOAT_EQ(kontext().BlattRechts, float(21 * kT));
    EXPECT_FLOAT_EQ(kontext().BlattUnten, float(29.7 * kT));
    EXPECT_NEAR(kontext().BlattUnten - 15000, 1838, 1);
    EXPECT_TRUE(bild.save(ausgabeOrdner() + QStringLiteral("/clipboard_portrait_sheet.png")));
}

TEST_F(Zwischenablage, TheScreenPictureAsShown)
{
    ZoomPlus();
    AusschnittKopieren();
    const QImage bild = ablage()->image();
    EXPECT_EQ(bild.size(), QSize(1600, 1000));
    EXPECT_EQ(bild.convertToFormat(QImage::Format_RGB32), Grafik().bild().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(bild.save(ausgabeOrdner() + QStringLiteral("/clipboard_screen_zoomed.png")));

    // Fitted, the grey desk is in the corner.
    ZoomMinusTotal();
    AusschnittKopieren();
    EXPECT_EQ(ablage()->image().pixelColor(2, 2), QColor(128, 128, 128));
}

TEST(FarbeWaehlen, TheChosenColourOrTheOneGivenWhenCancelled)
{
    platform::RecordingColourDialog dialog;
    platform::ScopedColourDialog installiert(dialog);
    dialog.answers = {0x0000FF00, std::nullopt};
    int32_t farbe = 0x00FF0000;
    FarbeWaehlen(farbe);
    EXPECT_EQ(farbe, 0x0000FF00);
    FarbeWaehlen(farbe);
    EXPECT_EQ(farbe, 0x0000FF00);
    EXPECT_EQ(dialog.initials, (QList<int32_t>{0x00FF0000, 0x0000FF00}));
}
