// The help pages and the maker's web addresses: what the main window's help menu and toolbar
// button open (through a recording shell-open fake), the pages the build puts beside the program,
// and the links between them.
#include "main_window_fixture.h"

#include "gui/kit/help_links.h"
#include "gui/mainwindow/program_services.h"
#include "platform/shell_service.h"
#include "records/program_state.h"
#include "settings/settings_file.h"
#include "worktable/window_services.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

#include <set>

using mainwindow::HMaske;

namespace {

// The help pages the build put beside the test executables (the program folder of an installed
// program holds the same).
QString buildHelpFolder()
{
    // The folder is taken from the running executable, not from the working directory, so the
    // pages are found wherever the tests are started from.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Hilfe/files");
}

// ---- The help menu and the toolbar button in the main window ------------------------------------

class HelpCommands : public maintest::MainWindowTest {
protected:
    // The main window with the program's help and web operations; every other service logs.
    HMaske& openWired()
    {
        HMaske& w = open();
        const mainwindow::MainWindowServices program = mainwindow::programmDienste();
        worktable::setSheetRedraw(nullptr);
        w.services().HilfeseiteOeffnen = program.HilfeseiteOeffnen;
        w.services().WebseiteOeffnen = program.WebseiteOeffnen;
        w.services().UpdateSeiteOeffnen = program.UpdateSeiteOeffnen;
        w.services().FeedbackSeiteOeffnen = program.FeedbackSeiteOeffnen;
        // Drops whatever opening the window has logged, so that a test can demand an empty log
        // after its commands and mean those commands alone.
        log.clear();
        return w;
    }
    // Must be declared before scopedShell, which takes it in its initializer: members are built in
    // this order and destroyed in reverse, so the fake outlives the object that refers to it.
    platform::RecordingShellService shell;
    platform::ScopedShellService scopedShell{shell};
};

// The window is opened once, before either folder exists, and then used with both. A help path
// worked out when the window opens and kept from then on would fail here; the path has to follow
// the program folder at each command.
TEST_F(HelpCommands, F1TheMenuAndTheToolbarButtonOpenTheirPagesFromBelowTheProgramFolderWhereverItIs)
{
    HMaske& w = openWired();
    // Two installations in two folders: each opens its own pages.
    for (int install = 0; install < 2; ++install) {
        // Lives for one round of the loop, so the second round gets a folder object of its own
        // with its own three pages.
        TempProgramFolder elsewhere;
        elsewhere.putHelpPages({"startseite.html", "help.html", "haftung.html"});
        // The fake collects across calls; without this the second round would compare eight
        // entries with the four expected.
        shell.opened.clear();
        QTest::keyClick(&w, Qt::Key_F1);
        w.action("MenueHilfe")->trigger();
        w.action("MenuHaftung")->trigger();
        QTest::mouseClick(w.button("icon_help"), Qt::LeftButton);
        const QString pages = elsewhere.path() + "/Hilfe/files/";
        // Compares order and count too: F1 and the menu item both give the start page, then come
        // the liability page and, from the toolbar button, help.html.
        EXPECT_EQ(shell.opened, QStringList({pages + "startseite.html", pages + "startseite.html",
                                             pages + "haftung.html", pages + "help.html"}));
    }
    EXPECT_EQ(w.button("icon_help")->toolTip(), "Hilfe anzeigen (F1)");
    EXPECT_TRUE(messages.messages.isEmpty());
}

// No pages are put into the fixture's folder here, so each command looks for a file that does not
// exist.
TEST_F(HelpCommands, AMissingPageGivesOneMessageNamingItAndNothingIsOpened)
{
    HMaske& w = openWired();
    struct Case {
        std::function<void()> command;
        const char* page;
    };
    const Case cases[] = {
        {[&] { QTest::keyClick(&w, Qt::Key_F1); }, "startseite.html"},
        {[&] { QTest::mouseClick(w.button("icon_help"), Qt::LeftButton); }, "help.html"},
        {[&] { w.action("MenuHaftung")->trigger(); }, "haftung.html"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this command alone.
        messages.messages.clear();
        c.command();
        // An assertion that ends the test, because the next line reads element 0.
        ASSERT_EQ(messages.messages.size(), 1) << c.page;
        const auto& m = messages.messages[0];
        EXPECT_TRUE(m.text.contains(QStringLiteral("\"%1\"").arg(c.page))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(folder.path() + "/Hilfe/files/" + c.page));
        EXPECT_EQ(m.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(m.title, records::ProgrammTitel());
    }
    // The fake is not cleared between the cases, so this one check covers all three commands.
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(HelpCommands, UpdateWebsiteAndFeedbackOpenTheMakersPagesWithTheirExactQueriesAndChangeNothing)
{
    HMaske& w = openWired();
    // A copy, not a reference: einstellungen() hands out the live settings, and a reference would
    // be compared with itself at the end.
    const settings::Einstellungen before = settings::einstellungen();
    const QString caption = w.windowTitle();
    const QStringList names = {"Update", "Homepage", "Feedback"};
    QStringList captions;
    // The order of the names fixes the order of the addresses: index 0 is the update page, 1 the
    // homepage, 2 the feedback page.
    for (const QString& name : names) {
        captions << w.action(name)->text();
        w.action(name)->trigger();
    }
    EXPECT_EQ(captions, QStringList({"Auf Updates prüfen", "&Webseite...", "&Feedback senden..."}));
    ASSERT_EQ(shell.opened.size(), 3);
    EXPECT_EQ(shell.opened[0], "https://www.nrv.example.org/software_nrvsiltavo_updates.php?s=slv&v=1.6");
    EXPECT_EQ(shell.opened[1], "https://www.nrv.example.org/software_nrvsiltavo.php");
    EXPECT_EQ(shell.opened[2], "https://www.nrv.example.org/kontakt.php?feedback=1");
    // Parsed again as a URL, to show that the question mark and the ampersand still act as
    // separators and were not percent-encoded on the way.
    EXPECT_EQ(QUrl(shell.opened[0]).query(), "s=slv&v=1.6");
    EXPECT_EQ(QUrl(shell.opened[2]).query(), "feedback=1");
    for (const QString& address : shell.opened)
        EXPECT_TRUE(QUrl(address).host().endsWith(".example.org")) << address.toStdString();
    // No setting, record, file or view changed; no redraw.
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_FALSE(QFile::exists(settings::settingsFilePath()));
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(HelpCommands, WhenNoProgramOpensAPageOrAddressOneMessageNamesItsPathOrAddress)
{
    HMaske& w = openWired();
    // The pages must exist, otherwise the commands would report a missing page and never reach the
    // shell. The liability page is left out because no case below opens it.
    folder.putHelpPages({"startseite.html", "help.html"});
    // The fake still records what it is asked to open but reports failure, so each case can check
    // both the attempt and the message.
    shell.succeeds = false;
    const QString pages = folder.path() + "/Hilfe/files/";
    struct Case {
        std::function<void()> command;
        QString named; // the path or address the message ends with
    };
    const Case cases[] = {
        {[&] { QTest::keyClick(&w, Qt::Key_F1); }, pages + "startseite.html"},
        {[&] { QTest::mouseClick(w.button("icon_help"), Qt::LeftButton); }, pages + "help.html"},
        {[&] { w.action("Homepage")->trigger(); }, "https://www.nrv.example.org/software_nrvsiltavo.php"},
        {[&] { w.action("Update")->trigger(); },
         "https://www.nrv.example.org/software_nrvsiltavo_updates.php?s=slv&v=1.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        messages.messages.clear();
        shell.opened.clear();
        c.command();
        EXPECT_EQ(shell.opened, QStringList{c.named});
        ASSERT_EQ(messages.messages.size(), 1);
        const auto& m = messages.messages[0];
        // The path or address stands alone on the last line of the message, with nothing after it,
        // not even a full stop.
        EXPECT_TRUE(m.text.endsWith("\n" + c.named)) << m.text.toStdString();
        EXPECT_EQ(m.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(m.title, records::ProgrammTitel());
    }
    // Opened: no message.
    shell.succeeds = true;
    // The last failing case left its message here; it has to go before the successful call is
    // checked.
    messages.messages.clear();
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(messages.messages.isEmpty());
}

// ---- The pages in the build ---------------------------------------------------------------------

TEST(HelpPages, EveryPageTheProgramOpensIsInTheBuildAndEveryLinkBetweenThePagesResolves)
{
    const QDir folder(buildHelpFolder());
    ASSERT_TRUE(folder.exists()) << buildHelpFolder().toStdString();
    for (const QString& page : kit::hilfeseiten())
        EXPECT_TRUE(QFileInfo(folder.filePath(page)).isFile()) << page.toStdString();

    // Every href and src of every page: a local file of the folder (and, with "#name", an id of
    // that file). Pages reach no address outside the folder.
    const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    // The white space before "id" keeps attributes that merely end in these letters, such as
    // data-id, from counting as anchors.
    const QRegularExpression ids(QStringLiteral("\\sid\\s*=\\s*\"([^\"]*)\""));
    QMap<QString, std::set<QString>> idsOf;
    QMap<QString, QStringList> referencesOf;
    const QStringList files = folder.entryList({"*.html"}, QDir::Files);
    // The folder may hold more pages than the program opens itself, such as pages reached only
    // through links.
    EXPECT_GE(files.size(), kit::hilfeseiten().size());
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains("charset=\"utf-8\"", Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_TRUE(text.contains("<html lang=\"de\">")) << name.toStdString();
        for (const auto& m : ids.globalMatch(text))
            idsOf[name].insert(m.captured(1));
        for (const auto& m : reference.globalMatch(text))
            referencesOf[name] << m.captured(1);
    }
    int links = 0;
    for (auto it = referencesOf.cbegin(); it != referencesOf.cend(); ++it) {
        for (const QString& target : it.value()) {
            SCOPED_TRACE(it.key().toStdString() + " -> " + target.toStdString());
            EXPECT_FALSE(target.contains(':')) << "no address outside the help folder";
            // Splits at the first "#": "help.html#druck" gives the path "help.html" and the anchor
            // "druck", while "#druck" gives an empty path and so means the page that holds the
            // link.
            const QString path = target.section('#', 0, 0);
            const QString anchor = target.section('#', 1);
            const QString file = path.isEmpty() ? it.key() : path;
            // The pages lie in one flat folder. This also catches an address such as
            // "//host/page", which has no colon and passes the check above.
            EXPECT_FALSE(file.contains('/'));
            EXPECT_TRUE(QFileInfo(folder.filePath(file)).isFile());
            if (!anchor.isEmpty()) {
                // A page without ids has no entry yet; the lookup then creates an empty set, and
                // the count of 0 fails the check.
                EXPECT_TRUE(idsOf[file].count(anchor));
            }
            ++links;
        }
    }
    // Guards against an empty run: if the pattern matched nothing, the loop above would pass
    // without having checked a link.
    EXPECT_GT(links, 0);
    // Every page can be reached from the start page.
    std::set<QString> reached{"startseite.html"};
    // Pages found but not yet followed, taken from the front, so the search spreads outwards from
    // the start page.
    QStringList queue{"startseite.html"};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        for (const QString& target : referencesOf[page]) {
            const QString file = target.section('#', 0, 0);
            // insert reports true only for a page not seen before, so each page is queued once and
            // pages linking to each other cannot keep the loop running. Style sheets, pictures and
            // links within a page, whose file part is empty, fail the ".html" test.
            if (file.endsWith(".html") && reached.insert(file).second)
                queue << file;
        }
    }
    for (const QString& page : kit::hilfeseiten())
        EXPECT_TRUE(reached.count(page)) << page.toStdString() << " is not linked from the start page";
}

} // namespace
