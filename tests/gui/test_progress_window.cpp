// The progress window "Verlauf": design values at load, twip rectangles, the bar, the cancel
// button, and the busy guard that lets only the window's own input through.
#include "gui/mainwindow/progress_window.h"

#include "calc/driver.h"
#include "calc/progress_service.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "settings/settings.h"
#include "support/fake_progress.h"
#include "support/temp_program_folder.h"
#include "support/window_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using mainwindow::ProgressWindowService;
using mainwindow::Verlauf;

void postClick(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST(ProgressWindow, LoadsWithItsDesignValues)
{
    ProgressWindowService service;
    service.load();
    Verlauf* w = service.window();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->caption(), QStringLiteral(" "));
    EXPECT_EQ(w->size(), QSize(324, 98)); // 4860 x 1464 twips
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(w->Label1->text(), QStringLiteral("Verlauf"));
    EXPECT_EQ(w->Label1->geometry(), QRect(8, 8, 313, 33)); // 120, 120, 4692 x 492 twips
    EXPECT_TRUE(w->Label1->wordWrap());
    EXPECT_TRUE(w->Label1->alignment() & Qt::AlignHCenter);

    EXPECT_EQ(w->rahmen->leftTwips(), 480.0f);
    EXPECT_EQ(w->rahmen->widthTwips(), 3930.0f);
    EXPECT_EQ(w->rahmen->geometry(), QRect(32, 32, 262, 22));
    EXPECT_EQ(w->fuellung->widthTwips(), 3915.0f);
    EXPECT_EQ(w->fuellung->geometry(), QRect(32, 32, 261, 22));
    EXPECT_EQ(w->fuellung->fillColour, 0x00FF8080);
    EXPECT_EQ(w->fuellung->backColour, 0x0000C000);

    EXPECT_EQ(w->Abbrechen->text(), QStringLiteral("&Abbrechen"));
    EXPECT_EQ(w->Abbrechen->geometry(), QRect(120, 64, 89, 25)); // 1800, 960, 1332 x 375 twips

    EXPECT_TRUE(w->rahmen->isHidden());
    EXPECT_TRUE(w->fuellung->isHidden());
    EXPECT_TRUE(w->Abbrechen->isHidden());
    EXPECT_FALSE(w->isVisible());
}

TEST(ProgressWindow, LoadKeepsAndUnloadDiscardsTheControlValues)
{
    ProgressWindowService service;
    service.show();
    service.setLabel(QStringLiteral("Datensatz 1"));
    service.setDone(1, 4);
    service.setCaption(QStringLiteral("Berechnung\rNRV bearbeitet"));
    service.load(); // already loaded: no effect
    ASSERT_NE(service.window(), nullptr);
    EXPECT_TRUE(service.window()->isVisible());
    EXPECT_EQ(service.window()->Label1->text(), QStringLiteral("Datensatz 1"));
    EXPECT_EQ(service.window()->fuellung->widthTwips(), 982.5f);
    EXPECT_EQ(service.window()->fuellung->width(), 66); // 982.5 twips
    EXPECT_EQ(service.window()->caption(), QStringLiteral("Berechnung\rNRV bearbeitet"));
    EXPECT_EQ(service.window()->windowTitle(), QStringLiteral("Berechnung NRV bearbeitet"));

    service.unload();
    EXPECT_EQ(service.window(), nullptr);
    service.load();
    EXPECT_EQ(service.window()->Label1->text(), QStringLiteral("Verlauf"));
    EXPECT_EQ(service.window()->fuellung->widthTwips(), 3915.0f);
    EXPECT_FALSE(service.window()->isVisible());
}

// The share an operation reports becomes the bar's width in twips: the frame's width / total ×
// done, as a 32-bit float, from the frame's left edge.
TEST(ProgressWindow, TheBarShowsTheShareDoneOfItsFrame)
{
    struct Case {
        double done, total;
        float twips;
        int pixels;
    };
    const Case cases[] = {
        {0, 12, 0.0f, 0},       // the start of a run
        {3, 12, 982.5f, 66},    // record 3 of 12
        {1, 8, 491.25f, 33},    // record 1 of 8
        {12, 12, 3930.0f, 262}, // the last record: the whole frame
        {1, 3, 1310.0f, 87},    // 3930 / 3 × 1
        {2, 3, 2620.0f, 175},   // 3930 / 3 × 2
        {0.25, 1, 982.5f, 66},  // a share of an import
        {0, 0, 0.0f, 0},        // no records: nothing done
        {5, 0, 0.0f, 0},
    };
    ProgressWindowService service;
    service.load();
    Verlauf* w = service.window();
    for (const Case& c : cases) {
        service.setDone(c.done, c.total);
        EXPECT_EQ(w->fuellung->widthTwips(), c.twips) << c.done << " of " << c.total;
        EXPECT_EQ(w->fuellung->width(), c.pixels) << c.done << " of " << c.total;
        EXPECT_EQ(w->fuellung->leftTwips(), 480.0f);
    }

    // The bar starts where the frame does, and fills its width.
    w->rahmen->setTwips(600.0f, 480.0f, 3000.0f, 330.0f);
    service.setDone(1, 4);
    EXPECT_EQ(w->fuellung->leftTwips(), 600.0f);
    EXPECT_EQ(w->fuellung->widthTwips(), 750.0f);
}

TEST(ProgressWindow, CountAndCancelShowFrameBarAndButton)
{
    ProgressWindowService service;
    service.show();
    Verlauf* w = service.window();
    service.setCounted(true);
    service.setCancellable(true);
    EXPECT_TRUE(w->rahmen->isVisible());
    EXPECT_TRUE(w->fuellung->isVisible());
    EXPECT_TRUE(w->Abbrechen->isVisible());
    // A run at record 3 of 12: the frame, a quarter of it filled, the record's label and the
    // button, saved for a person to look at.
    service.setLabel(QStringLiteral("Datensatz 3"));
    service.setDone(3, 12);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    QDir().mkpath(folder);
    EXPECT_TRUE(testsupport::savedPictureShows(*w, folder + QStringLiteral("/progress_window_3_of_12.png")));
    service.setCounted(false);
    EXPECT_TRUE(w->rahmen->isHidden());
    EXPECT_TRUE(w->fuellung->isHidden());
    EXPECT_TRUE(w->Abbrechen->isVisible());
    service.setCancellable(false);
    EXPECT_TRUE(w->Abbrechen->isHidden());
    service.unload();
}

TEST(ProgressWindow, IsCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    ProgressWindowService service(&owner);
    service.show();
    const QPoint centre = service.window()->frameGeometry().center();
    EXPECT_NEAR(centre.x(), owner.frameGeometry().center().x(), 2);
    EXPECT_NEAR(centre.y(), owner.frameGeometry().center().y(), 2);
    service.unload();
}

TEST(ProgressWindow, CancelButtonRequestsTheStopEvenWhileBusy)
{
    // Time passes between the calls: each one lets the events through.
    testsupport::FunctionClock stepping(testsupport::steppingProgressClock());
    platform::ScopedClock clock(stepping);
    calc::BerechneDatensaetze(1, 0); // a run over no record starts without a request
    ASSERT_EQ(calc::AbbruchAngefordert(), 0);

    ProgressWindowService service;
    service.show();
    service.setCancellable(true);
    calc::BusyGuard busy;
    postClick(service.window()->Abbrechen);
    service.processEvents();
    EXPECT_EQ(calc::AbbruchAngefordert(), -1);
    // The window stays open.
    EXPECT_TRUE(service.window()->isVisible());
}

TEST(ProgressWindow, WhileBusyNoOtherWindowTakesInputOrCloses)
{
    // Time passes between the calls: each one lets the events through.
    testsupport::FunctionClock stepping(testsupport::steppingProgressClock());
    platform::ScopedClock clock(stepping);
    ProgressWindowService service;
    service.show();
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("Datensatz berechnen"), &other);
    button->setGeometry(0, 0, 100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();

    {
        calc::BusyGuard busy;
        postClick(button);
        QCoreApplication::postEvent(other.windowHandle(), new QCloseEvent);
        service.processEvents();
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(other.isVisible());
        // The progress window itself cannot be closed during the run either.
        EXPECT_FALSE(service.window()->close());
    }

    // Not busy: the same input acts.
    postClick(button);
    service.processEvents();
    EXPECT_EQ(clicks, 1);
    QCoreApplication::postEvent(other.windowHandle(), new QCloseEvent);
    service.processEvents();
    EXPECT_FALSE(other.isVisible());
}

TEST(ProgressWindow, CancelClickedDuringARunStopsBeforeTheNextRecord)
{
    // Time passes between the calls: each one lets the events through.
    testsupport::FunctionClock stepping(testsupport::steppingProgressClock());
    platform::ScopedClock clock(stepping);
    TempProgramFolder folder;
    settings::resetEinstellungen();
    records::resetZustand();
    records::ProgrammzustandStandard();
    ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    records::ProbenDatensatz r;
    r.Fraktionen = {0, 0, 2, 8, 20, 35, 25, 6, 4};
    records::DatensatzLeeren(r);
    for (int32_t n = 1; n <= 4; ++n) {
        r.Nr = n;
        ASSERT_TRUE(records::Arbeitsdatei().write(n, r));
    }
    records::zustand().AnzahlDatensaetze = 4;

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages(messages);
    messages.answers << platform::MessageAnswer::Yes;
    ProgressWindowService service;
    calc::ScopedProgressService scoped(service);

    // The user clicks "Abbrechen" while record 2 is shown.
    bool clicked = false;
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        Verlauf* w = service.window();
        if (!clicked && w && w->Label1->text().startsWith(QStringLiteral("Datensatz 2 von 4"))) {
            clicked = true;
            EXPECT_TRUE(w->Abbrechen->isVisible());
            EXPECT_TRUE(w->fuellung->isVisible());
            postClick(w->Abbrechen);
        }
    });
    user.start();
    calc::BerechneDatensaetze(1, 4);
    user.stop();

    ASSERT_TRUE(clicked);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Möchten Sie die Berechnung abbrechen?"));
    // The window stays loaded and visible for the caller.
    ASSERT_NE(service.window(), nullptr);
    EXPECT_TRUE(service.window()->isVisible());
    EXPECT_FALSE(calc::isBusy());

    records::ProbenDatensatz back;
    for (int32_t n = 1; n <= 4; ++n) {
        ASSERT_TRUE(records::Arbeitsdatei().read(n, back));
        EXPECT_EQ(back.Berechnet, n <= 2 ? -1 : 0) << n;
    }
    service.unload();
    records::resetZustand();
    settings::resetEinstellungen();
}

TEST(ProgressWindow, LetsEventsThroughAtMostEveryThirtyMilliseconds)
{
    qint64 now = 5000;
    testsupport::FunctionClock fake([&now] { return now; });
    platform::ScopedClock clock(fake);
    ProgressWindowService service;
    service.show();
    QWidget other;
    auto* button = new QPushButton(QStringLiteral("zählt"), &other);
    button->setGeometry(0, 0, 100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    other.show();

    struct Step {
        qint64 advance;
        int clicks; // after a click posted and processEvents called
    };
    // The first call lets events through at once, then not again before 30 ms have passed.
    const Step steps[] = {{0, 1}, {0, 1}, {29, 1}, {1, 4}, {10, 4}, {500, 6}};
    int i = 0;
    for (const Step& s : steps) {
        now += s.advance;
        postClick(button);
        service.processEvents();
        EXPECT_EQ(clicks, s.clicks) << "step " << i;
        ++i;
    }
    service.unload();
}

} // namespace
