/*
 * Checks that a help page's path is built from the program folder, and that documents opened
 * through the service reach the installed recorder, in call order, only while its scope lives.
 */
#include "platform/program_folder.h"
#include "platform/shell_service.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ShellService, HelpPagesLieBelowTheProgramFolderAndReachTheInstalledService)
{
    setProgramFolder(QStringLiteral("/opt/siltavo"));
    EXPECT_EQ(helpPagePath(QStringLiteral("literatur.html")), QString("/opt/siltavo/Hilfe/files/literatur.html"));

    RecordingShellService fake;
    {
        ScopedShellService scope(fake);
        shellService().open(helpPagePath(QStringLiteral("einstellungen_calc.html")));
        shellService().open(QStringLiteral("mailto:support@example.org"));
    }
    // Outside the scope the silent service takes the document and nothing is recorded.
    shellService().open(QStringLiteral("https://example.org"));
    EXPECT_EQ(fake.opened,
              QStringList({"/opt/siltavo/Hilfe/files/einstellungen_calc.html", "mailto:support@example.org"}));
    // The folder set above would outlast this test, so it is cleared for the tests that follow.
    setProgramFolder(QString());
}
