// Test main shared by every test executable.
// Runs a child's job when started as one; otherwise sets the offscreen platform before any Qt application object exists
// (the listing of the tests at build time runs the binary without the test environment), points the printing system at
// no print server, makes German the default locale, loads Qt's German texts, then runs GoogleTest.
#include <QCoreApplication>
#ifdef SILTAVO_TEST_WIDGETS
#include <QApplication>
#endif
#ifdef SILTAVO_TEST_GUIAPP
#include <QGuiApplication>
#endif
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include "platform/child_mode.h"
#include "platform/qt_translations.h"
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Started as a child of itself by a test: the job only (the test jobs are registered by
    // static objects of the test files, before main runs).
    if (platform::isChildStart(argc, argv))
        return platform::runChildJob(argc, argv);
    // The environment is set here, before any thread of the program starts, so the functions
    // that change it are safe.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) // NOLINT(concurrency-mt-unsafe): no other thread yet
        setenv("QT_QPA_PLATFORM", "offscreen", 1); // NOLINT(concurrency-mt-unsafe): no other thread yet
    // No test waits on the machine's print server: the printing system (libcups, which Qt's
    // printer support asks too, also for every QPrinter a fake printer makes) is pointed at a
    // socket that is not there, so that it finds no printer at once. Only the printing tests
    // reach a print server, the test command's own, and only on their own thread
    // (tests/sheet/printer_test_support.h).
    // NOLINTNEXTLINE(concurrency-mt-unsafe): no other thread yet
    setenv("CUPS_SERVER", "/nonexistent/siltavo-tests-no-print-server", 1);
    // The tests write nothing into the user's home: Qt keeps the state of the file and colour
    // dialogs there (~/.config/QtProject.conf), the font library its cache. Each test program
    // gets a home of its own in the temporary folder, removed when it ends.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/siltavo-test-home-XXXXXX"));
    if (home.isValid()) {
        const QByteArray path = QFile::encodeName(home.path());
        setenv("HOME", path.constData(), 1); // NOLINT(concurrency-mt-unsafe): no other thread yet
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            unsetenv(variable); // NOLINT(concurrency-mt-unsafe): no other thread yet; below HOME
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::testing::InitGoogleTest(&argc, argv);
#ifdef SILTAVO_TEST_WIDGETS
    QApplication app(argc, argv);
#elif defined(SILTAVO_TEST_GUIAPP)
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    // Qt's own texts in German, as the program loads them.
    platform::installQtTranslations(app);
    return RUN_ALL_TESTS();
}
