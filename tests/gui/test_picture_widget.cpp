// The screen picture widget `Grafik`: it sizes the screen picture, shows what the redraw drew,
// and hands its mouse events on in twips with the button and shift states.
#include "gui/mainwindow/picture_widget.h"

#include "platform/message_service.h"
#include "records/program_state.h"
#include "settings/settings.h"
#include "sheet/pictures.h"
#include "sheet/redraw.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

using mainwindow::PictureWidget;

// One mouse signal of the widget as the fixture's handlers noted it, so that a test can compare
// kind, masks, position and order after the events were sent.
struct Ereignis {
    // 'd' for pressed, 'm' for moved, 'u' for released.
    char art;
    int knoepfe;
    int umschalt;
    float x;
    float y;
};

// knopf is the button that caused the event, knoepfe the buttons still down after it; a move
// therefore passes NoButton as knopf, and a release leaves its own button out of knoepfe.
void senden(QWidget* w, QEvent::Type typ, QPointF pos, Qt::MouseButton knopf, Qt::MouseButtons knoepfe,
            Qt::KeyboardModifiers tasten = Qt::NoModifier)
{
    QMouseEvent e(typ, pos, w->mapToGlobal(pos), knopf, knoepfe, tasten);
    // sendEvent delivers before it returns, so the event may live on the stack and the signals are
    // already recorded when the caller goes on.
    QCoreApplication::sendEvent(w, &e);
}

class Bildwidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        sheet::resetBlattZustand();
        widget.resize(400, 250);
        // Qt holds back the resize event of a hidden widget until it is shown, so the 400 x 250
        // size reaches the widget's resize handling here.
        widget.show();
        QObject::connect(&widget, &PictureWidget::mausGedrueckt, [this](int k, int u, float x, float y) {
            ereignisse.push_back({'d', k, u, x, y});
        });
        QObject::connect(&widget, &PictureWidget::mausBewegt, [this](int k, int u, float x, float y) {
            ereignisse.push_back({'m', k, u, x, y});
        });
        QObject::connect(&widget, &PictureWidget::mausLosgelassen, [this](int k, int u, float x, float y) {
            ereignisse.push_back({'u', k, u, x, y});
        });
    }
    void TearDown() override
    {
        sheet::resetBlattZustand();
        settings::resetEinstellungen();
    }

    platform::RecordingMessageService meldungen;
    // Declared after meldungen, which it refers to, so it is destroyed first.
    platform::ScopedMessageService installiert{meldungen};
    PictureWidget widget;
    std::vector<Ereignis> ereignisse;
};

} // namespace

TEST_F(Bildwidget, SizesTheScreenPictureAndShowsTheRedraw)
{
    EXPECT_EQ(widget.objectName(), "Grafik");
    const double tpp = widget.twipsProPixel();
    EXPECT_EQ(sheet::Grafik().pixelGroesse(), QSize(400, 250));
    EXPECT_DOUBLE_EQ(sheet::Grafik().twipsProPixel(), tpp);

    int neuGroesse = 0;
    // Connected after the fixture's show(), so only the resize below is counted.
    QObject::connect(&widget, &PictureWidget::resized, [&] { ++neuGroesse; });
    widget.resize(500, 300);
    EXPECT_EQ(neuGroesse, 1);
    EXPECT_EQ(sheet::Grafik().pixelGroesse(), QSize(500, 300));

    ASSERT_TRUE(sheet::BlattZeichnen(sheet::kZielBildschirm));
    const QImage gezeigt = widget.grab().toImage();
    // The grey desk in the corner and the white page in the middle, as drawn.
    EXPECT_EQ(gezeigt.pixelColor(2, 2), QColor(128, 128, 128));
    EXPECT_EQ(gezeigt.pixelColor(150, 150), QColor(Qt::white));
    // The page ends half a centimetre above the lower edge: 0.5 * 1440 / 2.54 is about 283.5
    // twips. At 15 twips per pixel that gives 4500 - 283.5 = 4216.5.
    EXPECT_NEAR(sheet::zeichenkontext().BlattUnten, 300 * tpp - 0.5 * 1440 / 2.54, 0.01);
}

TEST_F(Bildwidget, MouseEventsInTwipsWithButtonAndShiftStates)
{
    const double tpp = widget.twipsProPixel();
    senden(&widget, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    senden(&widget, QEvent::MouseMove, {30, 25}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    senden(&widget, QEvent::MouseMove, {31, 26}, Qt::NoButton, Qt::NoButton);
    senden(&widget, QEvent::MouseButtonRelease, {40, 50}, Qt::MiddleButton, Qt::NoButton,
           Qt::ControlModifier | Qt::AltModifier);

    ASSERT_EQ(ereignisse.size(), 4u);
    // Button masks add left 1, right 2 and middle 4; shift masks add Shift 1, Ctrl 2 and Alt 4.
    // The moves report the buttons held, 1 + 2 = 3, while the release reports the button let go,
    // 4, though none is held any more. Ctrl with Alt gives 6.
    const Ereignis erwartet[] = {
        {'d', 1, 1, float(10 * tpp), float(20 * tpp)},
        {'m', 3, 0, float(30 * tpp), float(25 * tpp)},
        {'m', 0, 0, float(31 * tpp), float(26 * tpp)},
        {'u', 4, 6, float(40 * tpp), float(50 * tpp)},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ereignisse[i].art, erwartet[i].art);
        EXPECT_EQ(ereignisse[i].knoepfe, erwartet[i].knoepfe);
        EXPECT_EQ(ereignisse[i].umschalt, erwartet[i].umschalt);
        EXPECT_FLOAT_EQ(ereignisse[i].x, erwartet[i].x);
        EXPECT_FLOAT_EQ(ereignisse[i].y, erwartet[i].y);
    }
}
