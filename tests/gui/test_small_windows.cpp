// The small windows of the file type ("Einstellungen Dateien") and of support: the default file
// type with its explanation, and the contacts with their mail and web links (handed to a
// recording shell-open fake).
#include "settings_dialog_fixture.h"

#include "gui/mainwindow/file_type_window.h"
#include "gui/mainwindow/support_window.h"
#include "platform/shell_service.h"
#include "support/window_wait.h"

#include <QComboBox>
#include <QLabel>
#include <QUrl>

using dialogtest::click;
using dialogtest::hover;
using mainwindow::FEinstellungenDatei;
using mainwindow::FSupport;

namespace {

// ---- File type ---------------------------------------------------------------------------------

class FileTypeWindow : public dialogtest::SettingsDialogTest {
protected:
    // Opens the window over `owner` (it stays loaded there) and lets `run` work on it.
    void open(const std::function<void(FEinstellungenDatei&)>& run)
    {
        // The test's work is stored in `drive` before the window is asked for, because it runs on
        // the open window while EinstellungenDateiZeigen is still going on. The cast is unchecked:
        // `drive` may be used here for no other kind of dialog.
        drive = [run](QDialog& d) { run(static_cast<FEinstellungenDatei&>(d)); };
        settings::dialogs::SettingsDialogServices s = services();
        // Both openings of a test pass the same owner, which is why the second one meets the
        // window that the first one loaded.
        s.owner = &owner;
        mainwindow::EinstellungenDateiZeigen(s);
    }
    // findText gives -1 for a text that is no entry, and setCurrentIndex(-1) selects nothing. A
    // misspelt type therefore fails later, at the check of the explanation or the setting, and not
    // here.
    static void choose(FEinstellungenDatei& d, const QString& type)
    {
        // The user picks an entry of the drop-down list.
        d.LDateityp->setCurrentIndex(d.LDateityp->findText(type));
    }
    // GoogleTest builds a new fixture object for each test, so a window loaded over this owner is
    // not carried into the next test.
    QWidget owner;
};

// Two openings in a row: the first stores CSV with OK, the second has to show it in the window
// that is still loaded.
TEST_F(FileTypeWindow, ListsTheFourTypesShowsTheStoredOneExplainedAndOkStoresTheChoice)
{
    // Kept for comparing addresses at the second opening; it is not dereferenced.
    FEinstellungenDatei* first = nullptr;
    open([&](FEinstellungenDatei& d) {
        first = &d;
        EXPECT_EQ(d.windowTitle(), "Einstellungen Dateien");
        EXPECT_EQ(d.Label4->text(), "Standarddateityp:");
        EXPECT_FALSE(d.LDateityp->isEditable());
        QStringList entries;
        for (int i = 0; i < d.LDateityp->count(); ++i)
            entries << d.LDateityp->itemText(i);
        // The lists are compared in order, so a changed sequence of the same four types fails too.
        EXPECT_EQ(entries, QStringList({"SLV", "MDB", "CSV", "TXT"}));
        EXPECT_EQ(d.LDateityp->currentText(), "SLV");
        // The object name has the umlaut although the C++ member is spelled with "ae"; a lookup by
        // name needs the umlaut.
        EXPECT_EQ(d.DateiErklaerung->objectName(), "DateiErklärung");
        EXPECT_EQ(d.DateiErklaerung->text(), "Siltavo-Datei");
        EXPECT_EQ(kit::foreColour(d.DateiErklaerung), 0x00404040);
        screenshot(d, QStringLiteral("small_window_FEinstellungenDatei"));
        // The explanation changes with the selection itself, before OK has stored anything.
        choose(d, "CSV");
        EXPECT_EQ(d.DateiErklaerung->text(), "MS EXCEL-Austauschdatei");
        QTest::keyClick(&d, Qt::Key_Return); // OK is the default button
        EXPECT_FALSE(d.isVisible());
    });
    // The settings in memory and the settings file are checked separately: the running program
    // uses the first, the next start reads the second.
    EXPECT_EQ(settings::einstellungen().Standarddateityp, "CSV");
    EXPECT_EQ(settingsInFile().Standarddateityp, "CSV");
    // OK lays nothing out.
    EXPECT_TRUE(log.isEmpty());
    open([&](FEinstellungenDatei& d) {
        // The same window, still loaded, filled again.
        EXPECT_EQ(&d, first);
        // Filling a loaded window again must replace the entries. If they were appended, the count
        // would be 8.
        EXPECT_EQ(d.LDateityp->count(), 4);
        EXPECT_EQ(d.LDateityp->currentText(), "CSV");
        EXPECT_EQ(d.DateiErklaerung->text(), "MS EXCEL-Austauschdatei");
        click(d.CancelButton);
    });
}

// The last type chosen is TXT, so a Cancel that stored the choice would leave TXT and not SLV.
TEST_F(FileTypeWindow, EachTypeHasItsExplanationAndCancelKeepsTheStoredType)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SLV", "Siltavo-Datei"},
        {"MDB", "MS ACCESS-Datenbank"},
        {"CSV", "MS EXCEL-Austauschdatei"},
        {"TXT", "Tab-Text-Datei"},
    };
    open([&](FEinstellungenDatei& d) {
        for (const auto& [type, explanation] : cases) {
            // SLV is already selected when the window opens, and selecting the current entry
            // signals no change. The first case thus checks the explanation set on filling, the
            // other three the one set on a change.
            choose(d, type);
            EXPECT_EQ(d.DateiErklaerung->text(), QString::fromUtf8(explanation)) << type;
        }
        click(d.CancelButton);
    });
    EXPECT_EQ(settings::einstellungen().Standarddateityp, "SLV");
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// The first opening leaves the explanation of TXT behind, a text that belongs neither to the
// factory type SLV nor to the stored XLS. Reading it at the second opening shows that it was left
// over.
TEST_F(FileTypeWindow, AStoredTypeThatIsNoEntrySelectsNothingAndLeavesTheExplanation)
{
    open([&](FEinstellungenDatei& d) {
        choose(d, "TXT");
        click(d.CancelButton);
    });
    settings::einstellungen().Standarddateityp = "XLS";
    open([&](FEinstellungenDatei& d) {
        // Index -1 is QComboBox's value for no selection; the current text is then empty, which is
        // the value OK refuses below.
        EXPECT_EQ(d.LDateityp->currentIndex(), -1);
        // The explanation of the last opening stays.
        EXPECT_EQ(d.DateiErklaerung->text(), "Tab-Text-Datei");
        // OK does not store the list's empty text, which the next start would replace: the
        // window says so and stays open for a choice.
        const qsizetype before = messages.messages.size();
        click(d.OKButton);
        EXPECT_TRUE(d.isVisible());
        // The assertion guards back(), which must not be called on an empty list. On failure it
        // leaves this lambda, not the whole test.
        ASSERT_EQ(messages.messages.size(), before + 1);
        // The two quotation marks stand next to each other because the refused text is empty.
        EXPECT_EQ(messages.messages.back().text,
                  QStringLiteral("Bitte korrigieren Sie diese Eingaben; es wurde nichts gespeichert:\r"
                                 "Standarddateityp: \u201E\u201C \u2013 kein Eintrag der Liste"));
        // The refusal must leave the window usable: a valid choice followed by OK stores and
        // closes.
        choose(d, "CSV");
        click(d.OKButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(settings::einstellungen().Standarddateityp, "CSV");
}

TEST_F(FileTypeWindow, TheHelpLinkOpensTheFormatsPageAndLightsUp)
{
    folder.putHelpPages({"einstellungen_formate.html"});
    open([&](FEinstellungenDatei& d) {
        EXPECT_EQ(d.link_hilfe_EinstDateien->text(), "Hilfe öffnen");
        EXPECT_EQ(d.link_hilfe_EinstDateien->toolTip(), "Hilfedatei im Browser öffnen.");
        hover(d.link_hilfe_EinstDateien);
        // Colours hold red in the lowest byte, so 0x00FF8080 is light blue and 0x00FF0000 is full
        // blue.
        EXPECT_EQ(kit::foreColour(d.link_hilfe_EinstDateien), 0x00FF8080);
        EXPECT_EQ(d.link_hilfe_EinstDateien->cursor().shape(), Qt::WhatsThisCursor);
        // A point three pixels inside the lower right corner, off the link, so that the link goes
        // back to full blue.
        hover(&d, QPoint(d.width() - 3, d.height() - 3));
        EXPECT_EQ(kit::foreColour(d.link_hilfe_EinstDateien), 0x00FF0000);
        click(d.link_hilfe_EinstDateien);
        click(d.CancelButton);
    });
    // Exactly one entry: moving the pointer over the link opened nothing, the click opened the
    // page once.
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_formate.html"}));
}

// ---- Support -----------------------------------------------------------------------------------

class SupportWindow : public dialogtest::SettingsDialogTest { };

TEST_F(SupportWindow, MailLinksOpenANewMailWithTheSubjectAndTheWebLinkTheSite)
{
    // Counts the calls of the function below. Without it the test would pass with none of its
    // inner checks run if the window never came up.
    int shown = 0;
    mainwindow::SupportZeigen(nullptr, [&](QDialog& dialog) {
        ++shown;
        auto& w = static_cast<FSupport&>(dialog);
        w.show();
        // The pointer moves, clicks and picture that follow need a window that is really on the
        // screen.
        EXPECT_TRUE(testsupport::becomesExposed(&w));
        EXPECT_EQ(w.windowTitle(), "Support");
        EXPECT_TRUE(w.isModal());
        EXPECT_EQ(w.Label7->text(), "Support");
        EXPECT_EQ(w.Label6_0->text(), "Technischer Support:");
        EXPECT_EQ(w.Label6_1->text(), "NRV GmbH");
        EXPECT_TRUE(w.Label2->text().endsWith("(Softwareprogrammierung, technischer Support)"));
        EXPECT_TRUE(w.Label3->text().endsWith("(Softwareprogrammierung, Methodenentwicklung, Autor)"));
        // The site as the label shows it: host name without scheme.
        EXPECT_EQ(w.LabelC->text(), "www.nrv.example.org");
        for (QLabel* link : w.links()) {
            EXPECT_EQ(kit::foreColour(link), 0x00FF0000);
            EXPECT_EQ(link->cursor().shape(), Qt::WhatsThisCursor);
        }
        // The pointer goes straight from one link to another. LabelA stays lit, as leaving for
        // another label does not reset it, while LabelB, not touched, keeps full blue.
        hover(w.LabelA);
        hover(w.LabelC);
        EXPECT_EQ(kit::foreColour(w.LabelA), 0x00FF8080);
        EXPECT_EQ(kit::foreColour(w.LabelC), 0x00FF8080);
        EXPECT_EQ(kit::foreColour(w.LabelB), 0x00FF0000);
        // The bare surface near the lower left corner is what resets the links, both lit ones at
        // once.
        hover(&w, QPoint(3, w.height() - 3));
        for (QLabel* link : w.links())
            EXPECT_EQ(kit::foreColour(link), 0x00FF0000);
        screenshot(w, QStringLiteral("small_window_FSupport"));
        click(w.LabelA);
        click(w.LabelB);
        click(w.LabelC);
        w.close();
        // The conversion makes the lambda return int, where QDialog::Rejected alone would give the
        // enumeration type.
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(shown, 1);
    // The entries stand in the order of the clicks. Spaces in the subject are written as %20, and
    // the web address gains the scheme that its label leaves out.
    EXPECT_EQ(shell.opened, QStringList({"mailto:siltavo@nrv.example.org?subject=Fragen%20zu%20NRV-Siltavo",
                                         "mailto:info@nrv.example.org?subject=Fragen%20zu%20NRV-Siltavo",
                                         "https://www.nrv.example.org/"}));
    // The subject reads back as the program's text.
    EXPECT_EQ(QUrl(shell.opened[0]).query(QUrl::FullyDecoded), "subject=Fragen zu NRV-Siltavo");
}

TEST_F(SupportWindow, ALinkNoProgramCanOpenGivesOneMessageNamingTheAddress)
{
    // From here on the fake reports every opening as failed, so each click should lead to a
    // message.
    shell.succeeds = false;
    mainwindow::SupportZeigen(nullptr, [&](QDialog& dialog) {
        auto& w = static_cast<FSupport&>(dialog);
        w.show();
        EXPECT_TRUE(testsupport::becomesExposed(&w));
        click(w.LabelA);
        click(w.LabelC);
        w.close();
        return int(QDialog::Rejected);
    });
    // Two clicks, two messages. An assertion, because the lines below index both entries.
    ASSERT_EQ(messages.messages.size(), 2);
    // The line break directly before the address shows that the message names the bare mail
    // address, without the scheme or the subject. The web link's message names the full address
    // with its scheme.
    EXPECT_TRUE(messages.messages[0].text.endsWith("\nsiltavo@nrv.example.org"))
        << messages.messages[0].text.toStdString();
    EXPECT_TRUE(messages.messages[0].text.contains("Mail-Programm"));
    EXPECT_TRUE(messages.messages[1].text.endsWith("\nhttps://www.nrv.example.org/"))
        << messages.messages[1].text.toStdString();
    for (const auto& m : messages.messages)
        EXPECT_EQ(m.icon, platform::MessageIcon::Exclamation);
}

} // namespace
