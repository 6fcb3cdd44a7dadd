// The main window's zoom buttons, the drag on the picture, the two copy commands and the page
// setup and print commands, wired to their real operations as the program wires them.
#include "main_window_fixture.h"
#include "one_printer.h"

#include "gui/mainwindow/page_setup_dialog.h"
#include "gui/mainwindow/program_services.h"
#include "sheet/page_settings.h"
#include "sheet/page_setup.h"
#include "sheet/pictures.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>

namespace {

using maintest::MainWindowTest;
using mainwindow::HMaske;

// A system without printers.
class KeinDrucker : public sheet::Druckerdienst {
public:
    // Null stands for "no such printer" whatever name is asked for; together with the empty
    // current name below, it leaves a caller nothing to choose.
    QPrinter* drucker(const QString&) override { return nullptr; }
    QString aktuellerDruckerName() override { return {}; }
};

class Ausgabe : public MainWindowTest {
protected:
    // The sheet's zoom, the page setup and the printer service are global to the process, so each
    // test starts by resetting them and puts the printerless service in place before a window
    // exists.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        sheet::resetBlattZustand();
        sheet::resetSeiteneinrichtung();
        sheet::setDruckerdienst(&keinDrucker);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        // The service is registered as a plain pointer to a member of this fixture, so it has to
        // be withdrawn before the fixture object is destroyed.
        sheet::setDruckerdienst(nullptr);
        sheet::resetSeiteneinrichtung();
        sheet::resetBlattZustand();
        // The clipboard outlives the test; a picture left there could satisfy the next test's
        // check without a copy having been made.
        QGuiApplication::clipboard()->clear();
    }

    // The window with the program's own zoom, mouse, copy and page-setup operations; the other
    // operations log their calls.
    HMaske& oeffnen()
    {
        // Both sets of services are built first, then single entries of the logging set are
        // overwritten. An operation replaced here acts on the real sheet state and no longer
        // writes to the log. The set must be complete before the window is constructed with it.
        const mainwindow::MainWindowServices echt = mainwindow::programmDienste();
        mainwindow::MainWindowServices s = maintest::loggingServices(log);
        s.MauspunkteLoeschen = echt.MauspunkteLoeschen;
        s.BlattZeichnen = echt.BlattZeichnen;
        s.ZoomPlus = echt.ZoomPlus;
        s.ZoomMinus = echt.ZoomMinus;
        s.ZoomZuruecksetzen = echt.ZoomZuruecksetzen;
        s.GrafikMouseDown = echt.GrafikMouseDown;
        s.GrafikMouseMove = echt.GrafikMouseMove;
        s.GrafikMouseUp = echt.GrafikMouseUp;
        s.GrafikMauszeiger = echt.GrafikMauszeiger;
        s.GrafikKopieren = echt.GrafikKopieren;
        s.AusschnittKopieren = echt.AusschnittKopieren;
        s.SeiteneinrichtungZeigen = echt.SeiteneinrichtungZeigen;
        window = std::make_unique<HMaske>(s, answerModal());
        window->setProgramEnd([this] { ++programEnds; });
        window->Laden();
        show();
        return *window;
    }

    void klicken(HMaske& w, const char* knopf)
    {
        // A real mouse event goes to the button's centre, so the test also covers the connection
        // from the button to its operation.
        QTest::mouseClick(w.button(QString::fromLatin1(knopf)), Qt::LeftButton);
    }

    // The rectangle is returned by value, so a test can keep one as a snapshot and compare it with
    // the page after a later command.
    static sheet::Seitenrechteck seite() { return sheet::bildschirmSeite(); }

    KeinDrucker keinDrucker;
};

// Pixels of the picture for a point in twips of it (15 twips per pixel at 96 dpi).
QPoint punkt(double x, double y)
{
    // For example, punkt(3000, 2250) is the pixel (200, 150).
    return QPoint(kit::twipsToPixels(x), kit::twipsToPixels(y));
}

} // namespace

TEST_F(Ausgabe, TheZoomButtonsZoomThePictureAndSetItsPointer)
{
    HMaske& w = oeffnen();
    const sheet::Seitenrechteck angepasst = seite();
    // An empty page would make the comparisons of widths below meaningless, so the test stops here
    // if the fitted page has no width.
    ASSERT_GT(angepasst.Rechts, angepasst.Links);
    const double hp = sheet::Grafik().hoeheTwips();

    klicken(w, "iconzp");
    // One step in widens the page by 0.6 of the picture's height, whatever the page's own width:
    // with a height of 9000 twips it gains 5400.
    EXPECT_NEAR(seite().Rechts - seite().Links, angepasst.Rechts - angepasst.Links + 2 * 0.3 * hp, 0.1);
    // The pointer is checked twice, as the number the window keeps and as the cursor Qt shows on
    // the picture; 5 corresponds to the four-way move cursor.
    EXPECT_EQ(w.grafikMauszeiger(), 5);
    EXPECT_EQ(w.Grafik->cursor().shape(), Qt::SizeAllCursor);
    klicken(w, "iconzp");
    klicken(w, "iconzm");
    // Two steps in and one out leave a single step, held as 20, so a step out must take back
    // exactly what a step in added.
    EXPECT_EQ(sheet::zoomZustand().ZoomStufe, 20);
    klicken(w, "iconz");
    EXPECT_NEAR(seite().Rechts, angepasst.Rechts, 0.05);
    EXPECT_EQ(sheet::zoomZustand().ZoomAktiv, 0);
    EXPECT_EQ(w.Grafik->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(Ausgabe, DraggingThePictureWithTheMousePansTheZoomedPage)
{
    HMaske& w = oeffnen();
    const sheet::Seitenrechteck angepasst = seite();
    // Fitted, a drag moves nothing.
    QTest::mousePress(w.Grafik, Qt::LeftButton, {}, punkt(1500, 1500));
    QTest::mouseMove(w.Grafik, punkt(3000, 2250));
    QTest::mouseRelease(w.Grafik, Qt::LeftButton, {}, punkt(3000, 2250));
    EXPECT_FLOAT_EQ(seite().Links, angepasst.Links);

    klicken(w, "iconzp");
    // Zooming moves the page's edges itself, so the drag is measured from a snapshot taken after
    // the click, not from the fitted page.
    const sheet::Seitenrechteck gezoomt = seite();
    QTest::mousePress(w.Grafik, Qt::LeftButton, {}, punkt(1500, 1500));
    QTest::mouseMove(w.Grafik, punkt(3000, 2250));
    // The page follows while the button is still down: 3000 - 1500 = 1500 twips to the right and
    // 2250 - 1500 = 750 down.
    EXPECT_NEAR(seite().Links, gezoomt.Links + 1500, 0.01);
    EXPECT_NEAR(seite().Oben, gezoomt.Oben + 750, 0.01);
    QTest::mouseRelease(w.Grafik, Qt::LeftButton, {}, punkt(3000, 2250));
    // The release at the same point must not add the distance a second time.
    EXPECT_NEAR(seite().Links, gezoomt.Links + 1500, 0.01);
    EXPECT_EQ(w.Grafik->cursor().shape(), Qt::SizeAllCursor);

    // A new window size keeps the zoomed page where it is.
    const sheet::Seitenrechteck verschoben = seite();
    w.setFenstergroesse(mainwindow::kHMaskeBreite + 1500, mainwindow::kHMaskeHoehe + 900);
    // The resize has to reach the picture before the page is read, otherwise the old layout would
    // be compared with itself.
    QCoreApplication::processEvents();
    EXPECT_FLOAT_EQ(seite().Links, verschoben.Links);
    EXPECT_FLOAT_EQ(seite().Rechts, verschoben.Rechts);
    EXPECT_TRUE(testsupport::savedPictureShows(*w.Grafik, maintest::testOutputFolder()
                                                              + QStringLiteral("/main_window_panned_picture.png")));
}

TEST_F(Ausgabe, TheCopyCommandsPutTheSheetAndThePictureOnTheClipboard)
{
    HMaske& w = oeffnen();
    klicken(w, "iconzp");
    w.action(QStringLiteral("Kopieren"))->trigger();
    // The sheet is copied at its own fixed size, although the picture is zoomed at this moment.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1133, 1000));
    w.action(QStringLiteral("Ausschnitt_kopieren"))->trigger();
    // QImage's comparison also takes the pixel format into account, and the clipboard may hand
    // back another one, so both sides are brought to the same format first.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              sheet::Grafik().bild().convertToFormat(QImage::Format_RGB32));
    // Fitted, the grey desk shows in the corner.
    klicken(w, "iconz");
    w.action(QStringLiteral("Ausschnitt_kopieren"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(1, 1), QColor(128, 128, 128));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Each entry point opens the window in its mode where there is a printer to choose. Without one it
// says so (in page-setup mode without a word on printing) and opens no window: nothing chosen
// there could be applied.
TEST_F(Ausgabe, PageSetupAndPrintOpenTheirWindowOnlyWithAPrinterToChoose)
{
    HMaske& w = oeffnen();
    struct Case {
        const char* name;
        std::function<void()> befehl;
        QString titel;
        QString ohneDrucker;
    };
    // In this test the name hides the fixture's seite(); it holds the expected text, with \r as
    // the line break.
    const QString seite = QStringLiteral("Es ist kein Drucker installiert.\rDie Seite bleibt, wie sie ist.");
    const QString druck =
        QStringLiteral("Es ist kein Drucker installiert.\rDie Seite bleibt, wie sie ist, und gedruckt wird nichts.");
    const Case cases[] = {
        {"Ctrl+E", [&] { QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier); }, "Seite einrichten", seite},
        {"Ctrl+P", [&] { QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier); }, "Drucken", druck},
        {"icon_print", [&] { klicken(w, "icon_print"); }, "Drucken", druck},
        {"Drucken...", [&] { w.action(QStringLiteral("MenueDrucken"))->trigger(); }, "Drucken", druck},
    };
    maintest::EinDrucker einDrucker;
    // The casts give both elements the same pointer type, which the braced list needs for its type
    // to be deduced.
    for (sheet::Druckerdienst* dienst :
         {static_cast<sheet::Druckerdienst*>(&keinDrucker), static_cast<sheet::Druckerdienst*>(&einDrucker)}) {
        sheet::setDruckerdienst(dienst);
        // The page setup is cleared with each change of service, so that nothing from the round
        // without a printer carries over into the one with it.
        sheet::resetSeiteneinrichtung();
        const bool mitDrucker = dienst == &einDrucker;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mitDrucker ? ", a printer" : ", no printer"));
            w.activateWindow();
            // Qt delivers keyboard shortcuts only to the active window, and the dialog of the
            // previous case may have taken the activation away.
            ASSERT_TRUE(testsupport::becomesActive(&w));
            messages.messages.clear();
            QString titel;
            // The window is modal: it is read and cancelled while it waits.
            testsupport::runInEventLoop([&] {
                // This has to be queued before the command, because the command does not return
                // while its modal window is open. The window is read and cancelled from inside
                // that nested event loop; if there is none of this type, titel stays empty.
                auto* fenster = dynamic_cast<mainwindow::FSeiteneinrichtung*>(QApplication::activeModalWidget());
                if (fenster == nullptr)
                    return;
                titel = fenster->windowTitle();
                QTest::mouseClick(fenster->CancelButton, Qt::LeftButton);
            });
            c.befehl();
            if (mitDrucker) {
                EXPECT_EQ(titel, c.titel);
                EXPECT_TRUE(messages.messages.isEmpty());
            } else {
                // An empty title is the sign that no page-setup window was found.
                EXPECT_TRUE(titel.isEmpty()) << "a window opened: " << titel.toStdString();
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_EQ(messages.messages[0].text, c.ohneDrucker);
            }
            // Cancelling and being refused must both leave the settings alone, so width and
            // orientation are the same after every case.
            EXPECT_FLOAT_EQ(settings::einstellungen().SeiteBreiteCm, 29.7f);
            EXPECT_EQ(settings::einstellungen().Ausrichtung, 2);
        }
    }
    EXPECT_FALSE(log.contains("SeiteneinrichtungZeigen 1"));
}
