// The frame of the settings dialogs, tried on a small dialog of its own that holds one control of
// every kind: opener, OK / "Übernehmen" / "Abbrechen", the conversions, the colour swatch, the
// links and their hover highlight.
#include "settings_dialog_fixture.h"

#include "records/program_state.h"

#include "platform/safe_file.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

#include <cfloat>

using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::hover;
using dialogtest::type;
using kit::TwipsRect;

namespace {

// A dialog of the frame as the next dialogs will be built: a flag, a float, a 16-bit number with a
// range, a list, an option group, a colour, a help link, a literature link and a hover link.
class FTestDialog : public SettingsDialog {
public:
    // The two designs differ only in their first flag, which decides whether OK is the default
    // button and so whether Enter in a text box presses it.
    static constexpr SettingsDialogDesign kWithApply{
        "FTestDialog",          "Einstellungen Test",   9000, 4500, true, true, false, {7200, 240, 1260, 375},
        {7200, 720, 1260, 375}, {7200, 1200, 1260, 375}};
    static constexpr SettingsDialogDesign kNoDefault{
        "FTestDialog",          "Einstellungen Test",   9000, 4500, false, true, false, {7200, 240, 1260, 375},
        {7200, 720, 1260, 375}, {7200, 1200, 1260, 375}};

    // The rectangles below are left, top, width and height in twips. A control added here also
    // needs its line in showSettings and in storeSettings, or it would show or store nothing.
    FTestDialog(const SettingsDialogServices& s, const SettingsDialogDesign& design = kWithApply)
        : SettingsDialog(design, s)
    {
        E_Flag = checkBox("E_Flag", "Schrankenwert", {120, 120, 3000, 300});
        E_Breite = textBox("E_Breite", {120, 480, 900, 315});
        E_Schrift = textBox("E_Schrift", {1200, 480, 900, 315});
        E_Liste = listBox("E_Liste", {120, 900, 2400, 315});
        // The group has to exist before its buttons. The numbers 1 and 2 given to them are the
        // codes kept in the setting, not positions.
        skala = optionGroup();
        E_Log = optionButton(skala, 1, "E_Log", "logarithmisch", {120, 1320, 2000, 300});
        E_Lin = optionButton(skala, 2, "E_Lin", "linear", {2200, 1320, 2000, 300});
        // The swatch consists of two controls, a field that shows the colour and the button that
        // changes it; the call returns both together.
        std::tie(E_Farbe, AwFarbe) =
            colourSwatch("E__FarbeBieske", "AwFarbeBieske", {120, 1740, 900, 315}, {1080, 1740, 900, 315});
        hilfe = hilfeLink("link_hilfe_Test", "einstellungen_test.html", {7200, 3300, 1300, 255});
        literatur = literaturLink("Label_Literatur", {7200, 3000, 1300, 255});
        // The click action is passed in by the dialog. Here it only counts, so a test can tell a
        // click from a mere hover.
        formular = hoverLink("Label_Formular", "Formular: Test", {120, 2400, 2800, 255}, [this] { ++formularClicks; });
    }

    QCheckBox* E_Flag;
    QLineEdit* E_Breite;
    QLineEdit* E_Schrift;
    QComboBox* E_Liste;
    QButtonGroup* skala;
    QRadioButton* E_Log;
    QRadioButton* E_Lin;
    QLineEdit* E_Farbe;
    QPushButton* AwFarbe;
    QLabel* hilfe;
    QLabel* literatur;
    QLabel* formular;
    int formularClicks = 0;

protected:
    // Reads the program-wide settings into the controls when the dialog opens. It mirrors
    // storeSettings: a control filled here but not stored there would silently lose its edits.
    void showSettings() override
    {
        settings::Einstellungen& e = settings::einstellungen();
        showFlag(E_Flag, e.SysCalcDx);
        showNumber(E_Breite, e.DiagBreite);
        showNumber(E_Schrift, e.SchriftGrLegende);
        // The last argument is the current text, which may be missing from the entries; the list
        // then still shows it without gaining an entry.
        fillList(E_Liste, {"DIN 4022-1", "DIN EN ISO 14688-1"}, e.BenennungNorm);
        showOption(skala, e.AbszSkala);
        showColour(E_Farbe, e.FarbeBieske);
    }
    // Runs for OK and for "Übernehmen" and writes straight into the program-wide settings. An
    // entry that cannot be converted leaves its setting as it was and keeps the dialog open with a
    // message.
    void storeSettings() override
    {
        settings::Einstellungen& e = settings::einstellungen();
        storeFlag(E_Flag, e.SysCalcDx);
        storeNumber(E_Breite, e.DiagBreite);
        // Both limits belong to the range: 4 and 12 are accepted, 3 and 13 refused.
        storeNumber(E_Schrift, e.SchriftGrLegende, 4, 12);
        // The list takes a pointer to the member, unlike its neighbours, which take a reference to
        // the value.
        storeList(E_Liste, &settings::Einstellungen::BenennungNorm);
        storeOption(skala, e.AbszSkala);
        storeColour(E_Farbe, e.FarbeBieske);
    }
    // Runs after storing for "Übernehmen" as well as for OK, so the status fields follow the new
    // values even while the dialog stays open.
    void afterStore() override { statusKfAnzeigen(); }
};

// The same dialog without a default button.
class FTestDialogNoDefault : public FTestDialog {
public:
    // The opener is given a type and the services and nothing else, so another design needs a type
    // of its own.
    explicit FTestDialogNoDefault(const SettingsDialogServices& s) : FTestDialog(s, kNoDefault) { }
};

class SettingsFrame : public dialogtest::SettingsDialogTest {
protected:
    // Opens the test dialog through the frame's opener and lets `run` work on it.
    void open(const std::function<void(FTestDialog&)>& run, bool okIsDefault = true)
    {
        // The cast holds because the calls below open an FTestDialog or a class derived from it.
        // `run` is captured by reference, so `drive` may use it only while this function is
        // running; the next call sets it anew.
        drive = [run](QDialog& d) { run(static_cast<FTestDialog&>(d)); };
        if (okIsDefault)
            openSettingsDialog<FTestDialog>(services());
        else
            openSettingsDialog<FTestDialogNoDefault>(services());
    }
};

TEST_F(SettingsFrame, NumbersConvertInTheUsersFormatAndATextThatDoesNotConvertChangesNothing)
{
    struct FloatCase {
        const char* text;
        bool converts;
        float value;
    };
    // The decimal sign is the comma, so "12.5" is refused rather than read as 125. Blanks around a
    // number are allowed, and an exponent may be used.
    const FloatCase floats[] = {
        {"12,5", true, 12.5f},
        {" 7 ", true, 7.0f},
        {"-0,25", true, -0.25f},
        {"1E-05", true, 1e-05f},
        {"", false, 0.0f},
        {"abc", false, 0.0f},
        {"12.5", false, 0.0f},
        {"1,5,0", false, 0.0f},
        // Beyond the range of a single: it would be stored as infinity.
        {"1E39", false, 0.0f},
        {"-1E39", false, 0.0f},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.text);
        // 99 is none of the expected values, so a failed conversion that still wrote its target,
        // even a zero, would show.
        float value = 99.0f;
        EXPECT_EQ(numberFromText(QString::fromUtf8(c.text), value), c.converts);
        EXPECT_EQ(value, c.converts ? c.value : 99.0f);
    }

    struct ShortCase {
        const char* text;
        bool converts;
        int16_t value;
    };
    // A 16-bit setting with the range 4 ... 12 (font sizes): rounded half to even, kept in range.
    const ShortCase shorts[] = {
        {"8", true, 8},   {"12,5", true, 12},  {"11,5", true, 12},   {"4", true, 4},  {"3", false, 0},
        {"13", false, 0}, {"40000", false, 0}, {"-40000", false, 0}, {"x", false, 0}, {"", false, 0},
    };
    // The range is applied to the rounded number: "12,5" becomes 12, the nearest even one, and
    // passes the upper limit of 12, while "11,5" also becomes 12.
    for (const ShortCase& c : shorts) {
        SCOPED_TRACE(c.text);
        // 7 lies inside the range but is no expected result, so an unchanged target can be told
        // from a converted one.
        int16_t value = 7;
        EXPECT_EQ(numberFromText(QString::fromUtf8(c.text), value, 4, 12), c.converts);
        EXPECT_EQ(value, c.converts ? c.value : 7);
    }
    // Without a range only the type's range counts.
    int16_t whole = 0;
    // The lowest value of the type has to pass; 32768 below is the first one above its highest.
    EXPECT_TRUE(numberFromText("-32768", whole));
    EXPECT_EQ(whole, -32768);
    EXPECT_FALSE(numberFromText("32768", whole));
}

TEST_F(SettingsFrame, OpenerShowsEverySettingByItsRule)
{
    settings::Einstellungen& e = settings::einstellungen();
    e.SysCalcDx = 0;
    e.DiagBreite = 18.25f;
    e.SchriftGrLegende = 7;
    e.BenennungNorm = "eigene Benennung"; // no entry of the list
    e.AbszSkala = 2;
    // Three different bytes, so a mix-up of red and blue on the way to the swatch would be
    // noticed.
    e.FarbeBieske = 0x00123456;
    open([&](FTestDialog& d) {
        EXPECT_FALSE(d.E_Flag->isChecked());
        EXPECT_EQ(d.E_Breite->text(), "18,25");
        EXPECT_EQ(d.E_Schrift->text(), "7");
        ASSERT_EQ(d.E_Liste->count(), 2);
        EXPECT_EQ(d.E_Liste->itemText(0), "DIN 4022-1");
        EXPECT_EQ(d.E_Liste->itemText(1), "DIN EN ISO 14688-1");
        EXPECT_EQ(d.E_Liste->currentText(), "eigene Benennung");
        EXPECT_TRUE(d.E_Lin->isChecked());
        EXPECT_EQ(kit::backColour(d.E_Farbe), 0x00123456);
        // The text has the colour of its background, so the field looks like a plain patch of
        // colour whatever it contains.
        EXPECT_EQ(kit::bgrFromColour(d.E_Farbe->palette().color(QPalette::Text)), 0x00123456);
        EXPECT_TRUE(d.E_Farbe->isReadOnly());
        d.CancelButton->click();
    });
    // The dialogs below are closed with OK, which refuses a typed text that is not in the list, so
    // the setting goes back to a real entry.
    e.BenennungNorm = "DIN 4022-1";

    // A flag that is neither -1 nor 0, and a code without option, leave their controls alone.
    struct FlagCase {
        int16_t flag;
        bool ticked;
    };
    // -1 stands for a set flag and 0 for a cleared one. With 1 and -2 the box stays as it was
    // created, which is unticked.
    for (const FlagCase c : {FlagCase{-1, true}, FlagCase{0, false}, FlagCase{1, false}, FlagCase{-2, false}}) {
        SCOPED_TRACE(c.flag);
        e.SysCalcDx = c.flag;
        // The options carry the codes 1 and 2, so 5 selects neither of them.
        e.AbszSkala = 5;
        open([&](FTestDialog& d) {
            EXPECT_EQ(d.E_Flag->isChecked(), c.ticked);
            EXPECT_FALSE(d.E_Log->isChecked());
            EXPECT_FALSE(d.E_Lin->isChecked());
            d.OKButton->click();
        });
        // OK stores what the box showed, and a group without selection keeps its code.
        EXPECT_EQ(e.SysCalcDx, c.ticked ? -1 : 0);
        // QButtonGroup reports -1 when nothing is checked; that number must not end up in the
        // setting.
        EXPECT_EQ(e.AbszSkala, 5);
    }
}

TEST_F(SettingsFrame, OkStoresWritesTheFileClosesAndThenLaysOutTheMainWindow)
{
    settings::Einstellungen& e = settings::einstellungen();
    bool dialogGoneAtRelayout = false;
    SettingsDialogServices s = services();
    // Replaces the service with one that also looks for the dialog, to prove that the main window
    // is laid out only once the dialog is destroyed.
    s.HauptfensterAnordnen = [&] {
        log << "HauptfensterAnordnen";
        dialogGoneAtRelayout = true;
        // allWidgets also returns hidden widgets, so a dialog that was closed but not yet deleted
        // would still be found.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "FTestDialog")
                dialogGoneAtRelayout = false;
    };
    // Set by hand instead of through open(), because the opener has to get the changed services.
    drive = [&](QDialog& dialog) {
        auto& d = static_cast<FTestDialog&>(dialog);
        click(d.E_Flag); // -1 -> clear
        type(d.E_Breite, "20,5");
        type(d.E_Schrift, "11");
        type(d.E_Liste, "DIN EN ISO 14688-1");
        click(d.E_Lin);
        // The answer has to be queued before the click that asks for the colour.
        colours.answers << 0x00ABCDEF;
        click(d.AwFarbe);
        // Editing the controls alone triggers no follow-up; the log fills only from OK on.
        EXPECT_TRUE(log.isEmpty());
        click(d.OKButton);
        // Inside this callback the dialog is closed but still exists, so its controls can still be
        // read.
        EXPECT_FALSE(d.isVisible());
    };
    openSettingsDialog<FTestDialog>(s);

    EXPECT_EQ(e.SysCalcDx, 0);
    EXPECT_EQ(e.DiagBreite, 20.5f);
    EXPECT_EQ(e.SchriftGrLegende, 11);
    EXPECT_EQ(e.BenennungNorm, "DIN EN ISO 14688-1");
    EXPECT_EQ(e.AbszSkala, 2);
    EXPECT_EQ(e.FarbeBieske, 0x00ABCDEF);
    // The file holds the new values; the follow-ups ran before the write, the relayout after
    // the dialog was gone.
    EXPECT_EQ(settingsInFile(), e);
    EXPECT_EQ(log, QStringList({"StatusKfAnzeigen automatisch ermitteln / m/s", "HauptfensterAnordnen"}));
    EXPECT_TRUE(dialogGoneAtRelayout);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(SettingsFrame, ApplyStoresAndWritesButKeepsTheDialogOpenAndCancelAfterwardsKeepsWhatWasApplied)
{
    settings::Einstellungen& e = settings::einstellungen();
    QByteArray afterApply;
    open([&](FTestDialog& d) {
        type(d.E_Breite, "21");
        click(d.UeButton);
        EXPECT_TRUE(d.isVisible());
        // The live settings already hold the new value while the dialog is open, so a later cancel
        // has nothing to undo.
        EXPECT_EQ(e.DiagBreite, 21.0f);
        // The bytes are taken before the cancel, for comparison with the file after it.
        afterApply = dialogtest::fileBytes(settingsFile());
        EXPECT_EQ(settingsInFile().DiagBreite, 21.0f);
        // Pending edits after the apply are discarded by the cancel.
        type(d.E_Breite, "30");
        click(d.E_Flag);
        click(d.CancelButton);
    });
    EXPECT_EQ(e.DiagBreite, 21.0f);
    // The click on the flag came after the apply, so the starting value -1 is still there.
    EXPECT_EQ(e.SysCalcDx, -1);
    EXPECT_EQ(dialogtest::fileBytes(settingsFile()), afterApply);
    // Apply refreshes the status fields but lays nothing out.
    EXPECT_EQ(log, QStringList({"StatusKfAnzeigen automatisch ermitteln / m/s"}));
}

TEST_F(SettingsFrame, CancelEscapeAndTheCloseBoxStoreNothing)
{
    struct Case {
        const char* name;
        std::function<void(FTestDialog&)> close;
    };
    // Three ways to leave without OK. Escape is sent to the text box, where a user would press it,
    // and has to reach the dialog from there.
    const Case cases[] = {
        {"Abbrechen", [](FTestDialog& d) { click(d.CancelButton); }},
        {"Esc", [](FTestDialog& d) { QTest::keyClick(d.E_Breite, Qt::Key_Escape); }},
        {"close box", [](FTestDialog& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way starts from default settings and without a file, so a leftover of the previous
        // pass cannot hide or fake a change.
        settings::resetEinstellungen();
        QFile::remove(settingsFile());
        // This has to be a copy; a reference would follow any change and the comparison below
        // would hold regardless.
        const settings::Einstellungen before = settings::einstellungen();
        log.clear();
        open([&](FTestDialog& d) {
            click(d.E_Flag);
            type(d.E_Breite, "33");
            colours.answers << 0x00010203;
            click(d.AwFarbe);
            c.close(d);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(settings::einstellungen(), before);
        // With the file removed beforehand, even a write of unchanged settings would be noticed.
        EXPECT_FALSE(QFile::exists(settingsFile()));
        EXPECT_TRUE(log.isEmpty());
    }
}

TEST_F(SettingsFrame, ANumberThatDoesNotConvertIsRefusedAndTheDialogStaysOpen)
{
    settings::Einstellungen& e = settings::einstellungen();
    e.DiagBreite = 17.5f;
    // Nothing at all, a word, and a number too large for a float: 1E40 is above the limit of about
    // 3.4E38 and gets the same reason as the word.
    for (const char* text : {"", "zwölf", "1E40"}) {
        SCOPED_TRACE(text);
        open([&](FTestDialog& d) {
            type(d.E_Breite, QString::fromUtf8(text));
            click(d.OKButton);
            EXPECT_TRUE(d.isVisible());
            // The focus goes to the refused field and its text is kept, so the user can correct it
            // at once.
            EXPECT_TRUE(d.E_Breite->hasFocus());
            EXPECT_EQ(d.E_Breite->text(), QString::fromUtf8(text));
            click(d.CancelButton);
        });
        EXPECT_EQ(e.DiagBreite, 17.5f);
        EXPECT_FALSE(QFile::exists(settingsFile()));
        // A second opening shows the stored number again; the refused text does not outlive its
        // dialog.
        open([&](FTestDialog& d) {
            EXPECT_EQ(d.E_Breite->text(), "17,5");
            click(d.CancelButton);
        });
    }
    // Each refused entry was named once, with the reason, in one message per OK.
    ASSERT_EQ(messages.messages.size(), 3);
    // The entry is quoted in the message, so an empty field appears as a pair of quotation marks
    // with nothing between them.
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("\u201E\u201C \u2013 keine Zahl")));
    EXPECT_TRUE(messages.messages[1].text.contains(QStringLiteral("\u201Ezwölf\u201C \u2013 keine Zahl")));
    EXPECT_TRUE(messages.messages[2].text.contains(QStringLiteral("\u201E1E40\u201C \u2013 keine Zahl")));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages.messages[0].title, records::ProgrammTitel());

    // "Übernehmen" refuses the same way and keeps the typed text for the correction.
    open([&](FTestDialog& d) {
        // The pointer is null in a design without an apply button. This branch then closes the
        // dialog instead of using it.
        if (!d.UeButton) {
            click(d.CancelButton);
            return;
        }
        type(d.E_Breite, "breit");
        click(d.UeButton);
        EXPECT_EQ(d.E_Breite->text(), "breit");
        // The refused text is selected, so the next key typed replaces it.
        EXPECT_EQ(d.E_Breite->selectedText(), "breit");
        click(d.CancelButton);
    });
    EXPECT_EQ(e.DiagBreite, 17.5f);
}

TEST_F(SettingsFrame, ATypedListTextThatIsNoEntryIsRefusedAndAnEntryIsStored)
{
    // Counting from here keeps the check independent of messages that were there before.
    const qsizetype before = messages.messages.size();
    open([&](FTestDialog& d) {
        type(d.E_Liste, "din 4022-1 eigen");
        // The key goes to the edit line inside the list, and OK is the default button in this
        // design.
        QTest::keyClick(d.E_Liste->lineEdit(), Qt::Key_Return); // presses OK
        EXPECT_TRUE(d.isVisible());
        // An assertion, because the next line takes the last message.
        ASSERT_EQ(messages.messages.size(), before + 1);
        EXPECT_TRUE(messages.messages.back().text.contains(
            QStringLiteral("\u201Edin 4022-1 eigen\u201C \u2013 kein Eintrag der Liste")))
            << messages.messages.back().text.toStdString();
        // Typing added no entry to the list.
        EXPECT_EQ(d.E_Liste->count(), 2);
        type(d.E_Liste, "DIN EN ISO 14688-1");
        QTest::keyClick(d.E_Liste->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(settings::einstellungen().BenennungNorm, "DIN EN ISO 14688-1");
    EXPECT_EQ(settingsInFile().BenennungNorm, "DIN EN ISO 14688-1");
}

TEST_F(SettingsFrame, ColourButtonStartsFromTheSwatchAndShowsTheAnswerWithoutStoring)
{
    settings::Einstellungen& e = settings::einstellungen();
    e.FarbeBieske = 0x000000FF;
    open([&](FTestDialog& d) {
        // Only one answer is queued. The second click below finds none and so plays the cancelled
        // colour dialog.
        colours.answers << 0x0000FF00;
        click(d.AwFarbe);
        EXPECT_EQ(kit::backColour(d.E_Farbe), 0x0000FF00);
        EXPECT_EQ(kit::bgrFromColour(d.E_Farbe->palette().color(QPalette::Text)), 0x0000FF00);
        EXPECT_EQ(e.FarbeBieske, 0x000000FF); // nothing stored before OK
        // A cancelled colour dialog gives back the colour it started from: the swatch stays.
        click(d.AwFarbe);
        EXPECT_EQ(kit::backColour(d.E_Farbe), 0x0000FF00);
        click(d.OKButton);
    });
    // The second start colour is the one on the swatch, although the setting still held 0x000000FF
    // at that time.
    EXPECT_EQ(colours.initials, QList<int32_t>({0x000000FF, 0x0000FF00}));
    EXPECT_EQ(e.FarbeBieske, 0x0000FF00);
}

TEST_F(SettingsFrame, EnterPressesOkOnlyWhereOkIsTheDefaultButton)
{
    for (const bool okIsDefault : {true, false}) {
        SCOPED_TRACE(okIsDefault);
        // Both passes expect 19, so the value stored by the first must not satisfy the second.
        settings::resetEinstellungen();
        bool closedByEnter = false;
        open(
            [&](FTestDialog& d) {
                type(d.E_Breite, "19");
                QTest::keyClick(d.E_Breite, Qt::Key_Return);
                closedByEnter = !d.isVisible();
                // Enter on a focused button presses that button, in both kinds of dialog.
                if (d.isVisible()) {
                    // Reached only when Enter did not close the dialog, which is the design
                    // without a default button. Here "Übernehmen" does the storing.
                    d.UeButton->setFocus();
                    QTest::keyClick(d.UeButton, Qt::Key_Return);
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_EQ(settings::einstellungen().DiagBreite, 19.0f);
                    click(d.CancelButton);
                }
            },
            okIsDefault);
        EXPECT_EQ(closedByEnter, okIsDefault);
        // Both passes end with 19: the first through OK by Enter, the second through the focused
        // apply button.
        EXPECT_EQ(settings::einstellungen().DiagBreite, 19.0f);
        // Only OK lays out the main window, so in the second pass the entry has to be missing
        // although a value was stored.
        EXPECT_EQ(log.contains("HauptfensterAnordnen"), okIsDefault);
        log.clear();
    }
}

TEST_F(SettingsFrame, HelpAndLiteratureLinksOpenTheirPagesThroughTheShellAndNothingElse)
{
    // The pages have to exist in the test folder, since a link to a missing page gives a message
    // instead of opening it.
    folder.putHelpPages({"einstellungen_test.html", "literatur.html"});
    open([&](FTestDialog& d) {
        for (QLabel* link : {d.hilfe, d.literatur}) {
            EXPECT_EQ(kit::foreColour(link), kLinkFarbe);
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->toolTip(), "Hilfedatei im Browser öffnen.");
            EXPECT_EQ(link->cursor().shape(), kLinkZeiger);
        }
        EXPECT_EQ(d.hilfe->text(), "Hilfe öffnen");
        EXPECT_EQ(d.literatur->text(), "Literaturquellen");
        click(d.hilfe);
        click(d.literatur);
        EXPECT_TRUE(d.isVisible());
        click(d.CancelButton);
    });
    // The exact list shows the order of the clicks and that each one opened a single page.
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_test.html",
                                         folder.path() + "/Hilfe/files/literatur.html"}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(SettingsFrame, AMissingHelpPageGivesOneMessageNamingItAndOpensNothing)
{
    // The folder "Hilfe/files" does not exist.
    open([&](FTestDialog& d) {
        click(d.hilfe);
        EXPECT_TRUE(d.isVisible());
        click(d.CancelButton);
    });
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(messages.messages.size(), 1);
    // The message names the page by its file name in quotation marks, so the user can see which
    // one is missing.
    EXPECT_TRUE(messages.messages[0].text.contains("\"einstellungen_test.html\""));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
}

TEST_F(SettingsFrame, HoverLightsUpTheLinksAndTheBareSurfaceTurnsThemBlueAgain)
{
    open([&](FTestDialog& d) {
        // A link to another dialog has the default pointer and no tooltip until the first hover.
        EXPECT_EQ(d.formular->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(d.formular->toolTip().isEmpty());
        // The labels stand in the order of their creation. The literature link is not among them,
        // which is why it keeps its colour below.
        EXPECT_EQ(d.hoverLabels(), QList<QLabel*>({d.hilfe, d.formular}));

        hover(d.hilfe);
        hover(d.formular);
        // Moving on to the second link does not reset the first: both are lit at once until the
        // pointer reaches the bare surface.
        EXPECT_EQ(kit::foreColour(d.hilfe), kLinkFarbeMarkiert);
        EXPECT_EQ(kit::foreColour(d.formular), kLinkFarbeMarkiert);
        EXPECT_EQ(d.formular->cursor().shape(), kLinkZeiger);

        // Over another control the links stay lit.
        hover(&d, d.E_Flag->geometry().center());
        EXPECT_EQ(kit::foreColour(d.hilfe), kLinkFarbeMarkiert);
        // The literature link never lights up.
        hover(d.literatur);
        EXPECT_EQ(kit::foreColour(d.literatur), kLinkFarbe);

        // The bare surface: blue again, the pointer stays.
        const QPoint bare(kit::twipsToPixels(5000), kit::twipsToPixels(3900));
        // Guards the chosen point: a control placed there later would make the next checks
        // meaningless.
        ASSERT_EQ(d.childAt(bare), nullptr);
        hover(&d, bare);
        EXPECT_EQ(kit::foreColour(d.hilfe), kLinkFarbe);
        EXPECT_EQ(kit::foreColour(d.formular), kLinkFarbe);
        // The first hover sets the pointer shape for good; only the colour is taken back.
        EXPECT_EQ(d.formular->cursor().shape(), kLinkZeiger);

        click(d.formular);
        // Hovering over the link several times has not triggered its action.
        EXPECT_EQ(d.formularClicks, 1);
        click(d.CancelButton);
    });
}

TEST_F(SettingsFrame, AFailedSettingsFileWriteIsReportedOnceAndTheDialogStillCloses)
{
    platform::SimulatedWriteFaults full;
    // The simulated disk is full after 100 bytes, so the write breaks off partway instead of
    // failing at the start.
    full.diskFullAfterBytes = 100;
    // The faults apply as long as this object lives, so it has to stand outside the callback and
    // cover the whole opening.
    platform::ScopedWriteFaults faults(full);
    open([&](FTestDialog& d) {
        type(d.E_Breite, "22");
        click(d.OKButton);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(messages.messages.size(), 1);
    // The value stays in force for the running program although it could not be saved.
    EXPECT_EQ(settings::einstellungen().DiagBreite, 22.0f);
    // The broken write leaves no partial file under the real name.
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(SettingsFrame, TheDialogIsAFixedModalWindowNamedAfterItsDesign)
{
    open([&](FTestDialog& d) {
        EXPECT_EQ(d.objectName(), "FTestDialog");
        EXPECT_EQ(d.windowTitle(), "Einstellungen Test");
        EXPECT_TRUE(d.isModal());
        // Equal minimum and maximum sizes are what keeps the window from being resized.
        EXPECT_EQ(d.minimumSize(), d.maximumSize());
        EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(d.OKButton->text(), "OK");
        // The object name keeps the umlaut and so differs from the member's name; a search by name
        // has to use this spelling.
        EXPECT_EQ(d.UeButton->objectName(), "ÜButton");
        EXPECT_EQ(d.UeButton->text(), "Übernehmen");
        EXPECT_EQ(d.CancelButton->text(), "Abbrechen");
        // Reads the place back in twips, so the conversion to pixels and back must not shift the
        // button.
        EXPECT_EQ(kit::twipsGeometry(d.OKButton), (TwipsRect{7200, 240, 1260, 375}));
        click(d.CancelButton);
    });
    EXPECT_EQ(shown, QStringList({"FTestDialog"}));
}

TEST_F(SettingsFrame, ASizableDesignGetsMinimiseAndMaximiseButtonsAndATaskBarEntry)
{
    // The design has no place for an apply button: its rectangle is empty.
    static constexpr SettingsDialogDesign kSizable{
        "FTestDialog",          "Einstellungen Test", 9000, 4500, true, false, true, {7200, 240, 1260, 375}, {},
        {7200, 1200, 1260, 375}};
    // Built directly, without the opener, because flags and sizes can be read without showing the
    // window.
    FTestDialog d(services(), kSizable);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
    // The type has to be a plain window. Qt::Dialog contains the same bit, so the whole type mask
    // is compared.
    EXPECT_EQ(d.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_NE(d.minimumSize(), d.maximumSize());
    // Without its place in the design the button is not created, so code that uses it has to test
    // for null.
    EXPECT_EQ(d.UeButton, nullptr);
}

} // namespace
