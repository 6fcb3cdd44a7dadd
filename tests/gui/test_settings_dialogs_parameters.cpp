// "Einstellungen Parameterberechnungen": lists, storage, status fields and the guiding rules.
#include "settings_dialog_fixture.h"

#include "gui/settings/formula_pictures.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "platform/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include <iterator>
#include <vector>

using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::pick;
using dialogtest::type;
using kit::TwipsRect;
using Dialog = FEinstellungenParameterberechnungen;

namespace {

// Checks the parameter methods dialog from three sides: how stored settings appear in its
// controls, how picking a method enables, colours and shows other controls, and what OK, apply and
// cancel do to the settings and their file. Most tests set the global settings, open the dialog
// through the program's own opener and act inside a callback that gets the typed dialog. Tables of
// cases hold the expected state for each method, and some are run twice, once for a stored text
// and once for a picked one. Settings are shared by the whole process, so a test that loops either
// resets them or overwrites the ones it depends on.
class ParameterMethodsDialog : public dialogtest::SettingsDialogTest {
protected:
    // The opener is the same function the program calls, so loading the controls is part of what
    // is tested. The fixture hands out the dialog in its real type, which spares the tests a cast.
    void open(std::function<void(Dialog&)> run)
    {
        openWith<Dialog>(&EinstellungenParameterberechnungenZeigen, std::move(run));
    }

    // The visible items of the right half (information labels, pictures, stand-in texts).
    static QStringList visibleItems(const Dialog& d)
    {
        // isHidden reports the item's own hide state and does not depend on whether its parents
        // are on screen, which isVisible would.
        QStringList names;
        for (const QString& name : formulaPictureNames())
            if (!d.item(name)->isHidden())
                names << name;
        // The labels are not among the formula picture names and are listed by hand. A label left
        // out here could change without the check for untouched items noticing it.
        for (const char* name :
             {"infolabel_auto", "infolabel_beyer", "infolabel_hazen", "infolabel_zieschang", "infolabel_bialas",
              "infolabel_casati", "infolabel_kaubisch", "infolabel_seiler", "infolabel_seelheim", "infolabel_slichter",
              "infolabel_wittmann", "formel_e_golf", "durchfl_poro_infolable_balke", "effekt_poro_infolable_beims",
              "effekt_poro_infolable_beims2"})
            if (!d.item(name)->isHidden())
                names << name;
        return names;
    }
};

// The lists: control, entries in list order, setting.
struct ListCase {
    const char* name;
    // Pointers to members let one loop run over all lists: each row names the control in the
    // dialog and the setting it belongs to, without an instance of either.
    QComboBox* Dialog::*list;
    QStringList entries;
    QString settings::Einstellungen::*setting;
};

// Entries are compared as a whole list, so order and spelling count as well as content. The kf
// unit has no row, because its list cannot be edited and treats unknown texts differently; it has
// a test of its own.
const ListCase kLists[] = {
    {"Verfahren",
     &Dialog::Verfahren,
     {"automatisch ermitteln", "Beyer (1964)", "Bialas / USBSC (1936)", "Casati (1959)", "Hazen (1892)",
      "Kaubisch (1986)", "Seelheim (1880)", "Seiler (1973)", "Slichter (1899)", "Wittmann (1980)", "Zieschang (1964)"},
     &settings::Einstellungen::KfVerfahren},
    {"Glimmergehalt",
     &Dialog::Glimmergehalt,
     {"kein Glimmergehalt bis Spuren", "schwach glimmrig", "stark glimmrig"},
     &settings::Einstellungen::GlimmergehaltWahl},
    {"abs_poro",
     &Dialog::abs_poro,
     {"Balke et al. (2000)", "Beims & Luckner (1999)", "Helmbold", "Istomina (1957)"},
     &settings::Einstellungen::GesamtporositaetVerfahren},
    {"effekt_poro",
     &Dialog::effekt_poro,
     {"Golf (1966)", "Hennig (1966)", "Helmbold (1988)", "Seiler (1975)", "Beyer & Schweiger (1969)", "Marotz (1968)"},
     &settings::Einstellungen::NutzporositaetVerfahren},
    {"durchfl_poro",
     &Dialog::durchfl_poro,
     {"Balke et al. (2000)", "Beims & Luckner (1999)"},
     &settings::Einstellungen::DurchflussporositaetVerfahren},
    {"para_durchl",
     &Dialog::para_durchl,
     {"DIN 18130-1 (1998)", "AG Boden (1994)", "HK 50 (1987)", "Breddin (1963)"},
     &settings::Einstellungen::DurchlaessigkeitsGliederung},
    {"Frost_Auswahl", &Dialog::Frost_Auswahl, {"ZTVE-StB 97"}, &settings::Einstellungen::FrostVerfahren},
};

TEST_F(ParameterMethodsDialog, EachListIsFilledInItsOrderAndShowsAStoredTextThatIsNoEntry)
{
    // (What OK does with a typed text that is no entry: test_settings_dialogs_typed_lists.cpp.)
    for (const ListCase& c : kLists) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        // The text matches no entry of any list. It has to be shown as it stands, since falling
        // back to the first entry would silently change the method on the next OK.
        settings::einstellungen().*c.setting = QStringLiteral("Eigenes Verfahren (2024)");
        open([&](Dialog& d) {
            QComboBox* list = d.*c.list;
            EXPECT_TRUE(list->isEditable());
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            EXPECT_EQ(items, c.entries);
            EXPECT_EQ(list->currentText(), "Eigenes Verfahren (2024)");
            // Typing added no entry to the list.
            type(list, "Getippt (1999)");
            EXPECT_EQ(list->count(), c.entries.size());
            click(d.CancelButton);
        });
    }
}

TEST_F(ParameterMethodsDialog, TheKfUnitIsChosenFromTheFourUnitsOnly)
{
    // A unit that is none of the four (typed in an older version, or with a trailing blank) would
    // be used with the factor 1: the list offers the four units and nothing else, and shows the
    // default for a stored unit it does not know.
    struct Case {
        // stored is what the settings hold before opening; shown is expected in the control and,
        // after OK, in memory and in the file too.
        const char* stored;
        const char* shown;
    };
    // The match is exact: "cm/s " with its trailing blank is as unknown as "mm/s" or an empty
    // text, and all three end at "m/s".
    for (const Case c :
         {Case{"cm/s", "cm/s"}, Case{"m/Jahr", "m/Jahr"}, Case{"mm/s", "m/s"}, Case{"cm/s ", "m/s"}, Case{"", "m/s"}}) {
        SCOPED_TRACE(c.stored);
        settings::resetEinstellungen();
        settings::einstellungen().KfEinheit = QString::fromUtf8(c.stored);
        open([&](Dialog& d) {
            EXPECT_FALSE(d.kf_Einheiten->isEditable());
            QStringList items;
            for (int i = 0; i < d.kf_Einheiten->count(); ++i)
                items << d.kf_Einheiten->itemText(i);
            EXPECT_EQ(items, (QStringList{"cm/s", "m/s", "m/Tag", "m/Jahr"}));
            EXPECT_EQ(d.kf_Einheiten->currentText(), c.shown);
            // OK without any change writes the shown unit, so an unknown stored unit is replaced
            // for good by "m/s" at this point.
            click(d.OKButton);
        });
        EXPECT_EQ(settings::einstellungen().KfEinheit, c.shown);
        EXPECT_EQ(settingsInFile().KfEinheit, c.shown);
    }
    // Keys pick among the four; there is no edit field to type into.
    open([&](Dialog& d) {
        // A combo box that is not editable has no line edit, so a null pointer here proves that no
        // free text can get in.
        EXPECT_EQ(d.kf_Einheiten->lineEdit(), nullptr);
        pick(d.kf_Einheiten, "m/Tag");
        click(d.OKButton);
    });
    EXPECT_EQ(settings::einstellungen().KfEinheit, "m/Tag");
}

TEST_F(ParameterMethodsDialog, PermeabilitySchemeDin18130IsStoredByItsKey)
{
    settings::Einstellungen& e = settings::einstellungen();
    open([&](Dialog& d) {
        // The default key shows as it is stored, not as the list entry.
        EXPECT_EQ(d.para_durchl->currentText(), "DIN 18130");
        // This entry has a stored key that differs from its text: "DIN 18130-1 (1998)" goes into
        // the settings as "DIN 18130". The entry picked further down, "HK 50 (1987)", is stored by
        // its own text.
        pick(d.para_durchl, "DIN 18130-1 (1998)");
        click(d.OKButton);
    });
    EXPECT_EQ(e.DurchlaessigkeitsGliederung, "DIN 18130");
    // The second opening makes the full round: the key written by OK is shown again as the key,
    // and another entry can still replace it.
    open([&](Dialog& d) {
        EXPECT_EQ(d.para_durchl->currentText(), "DIN 18130");
        pick(d.para_durchl, "HK 50 (1987)");
        click(d.OKButton);
    });
    EXPECT_EQ(e.DurchlaessigkeitsGliederung, "HK 50 (1987)");
}

TEST_F(ParameterMethodsDialog, BeyerCoefficientShowsOneAsInterpolatedAndEveryOtherCodeAsTabular)
{
    struct Case {
        int16_t stored;
        bool interpolated;
        int16_t afterOk;
    };
    // Only code 1 selects the first option. Codes 0 and 7 show the second one and are rewritten to
    // 2 by OK, so opening and confirming is enough to turn an unknown code into a known one.
    for (const Case c : {Case{1, true, 1}, Case{2, false, 2}, Case{0, false, 2}, Case{7, false, 2}}) {
        SCOPED_TRACE(c.stored);
        settings::einstellungen().BeyerInterpoliert = c.stored;
        open([&](Dialog& d) {
            EXPECT_EQ(d.Option1->isChecked(), c.interpolated);
            EXPECT_EQ(d.Option2->isChecked(), !c.interpolated);
            click(d.OKButton);
        });
        EXPECT_EQ(settings::einstellungen().BeyerInterpoliert, c.afterOk);
    }
    // A disabled option still writes its state.
    settings::einstellungen().KfVerfahren = "Hazen (1892)";
    settings::einstellungen().BeyerInterpoliert = 1;
    open([&](Dialog& d) {
        EXPECT_FALSE(d.Option2->isEnabled());
        // The state is set directly because a disabled button ignores mouse clicks. OK must then
        // read the option without asking whether it is enabled.
        d.Option2->setChecked(true);
        click(d.OKButton);
    });
    EXPECT_EQ(settings::einstellungen().BeyerInterpoliert, 2);
}

TEST_F(ParameterMethodsDialog, NumbersAreShownAndReadWithADecimalCommaAndLettersKeepTheOldValue)
{
    settings::Einstellungen& e = settings::einstellungen();
    open([&](Dialog& d) {
        EXPECT_EQ(d.GWTemp->text(), "10");
        EXPECT_EQ(d.poro_kf_wit->text(), "54");
        EXPECT_EQ(d.Schrankenwert->text(), "43");
        EXPECT_EQ(d.GWTemp->alignment(), Qt::AlignCenter);
        // One valid entry stands beside two that do not convert, to show that a good value is held
        // back as long as another field is refused.
        type(d.GWTemp, "12,5");
        type(d.poro_kf_wit, "vierzig");
        type(d.Schrankenwert, "");
        click(d.OKButton);
        // One message says why the two entries were not taken; nothing is stored.
        ASSERT_EQ(messages.messages.size(), 1);
        // The message quotes each refused text between German quotation marks, so the emptied
        // field appears as a pair of marks with nothing between them.
        EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("\u201Evierzig\u201C \u2013 keine Zahl")));
        EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("\u201E\u201C \u2013 keine Zahl")));
        EXPECT_EQ(e.GwTemperatur, 10.0f);
        // Corrected in the open dialog.
        type(d.poro_kf_wit, "38,5");
        // 1E45 is a valid number as a double but lies above the largest single, about 3.4E38, so
        // reading the text succeeds and only the narrowing to the stored type fails.
        type(d.Schrankenwert, "1E45"); // no single: refused again
        click(d.OKButton);
        EXPECT_TRUE(d.isVisible());
        type(d.Schrankenwert, "43");
        click(d.OKButton);
        EXPECT_FALSE(d.isVisible());
    });
    // The temperature was typed before the first refusal and not again, so its field kept the text
    // until the OK that went through. 12,5 and 38,5 have exact single forms and can be compared
    // directly.
    EXPECT_EQ(e.GwTemperatur, 12.5f);
    EXPECT_EQ(e.PorositaetKf, 38.5f);
    EXPECT_EQ(e.SchrankenwertProzent, 43.0f);
    open([&](Dialog& d) {
        EXPECT_EQ(d.GWTemp->text(), "12,5");
        EXPECT_EQ(d.poro_kf_wit->text(), "38,5");
        click(d.CancelButton);
    });
}

TEST_F(ParameterMethodsDialog, ForceBoxColoursItsLabelAndIsStoredByOkAndApplyAlike)
{
    settings::Einstellungen& e = settings::einstellungen();
    open([&](Dialog& d) {
        EXPECT_FALSE(d.poro_grenzen_ignore->isChecked());
        EXPECT_EQ(kit::foreColour(d.Label19), kSchwarz);
        click(d.poro_grenzen_ignore);
        EXPECT_EQ(kit::foreColour(d.Label19), kRot);
        click(d.poro_grenzen_ignore);
        EXPECT_EQ(kit::foreColour(d.Label19), kSchwarz);
        // The third click leaves the box ticked. Cancel then has a real change to discard; after
        // an even number of clicks the check below would pass without proving it.
        click(d.poro_grenzen_ignore);
        EXPECT_EQ(e.AnwendungsgrenzenIgnorieren, 0); // a click stores nothing
        click(d.CancelButton);
    });
    EXPECT_EQ(e.AnwendungsgrenzenIgnorieren, 0);

    open([&](Dialog& d) {
        click(d.poro_grenzen_ignore);
        click(d.UeButton);
        EXPECT_TRUE(d.isVisible());
        // Apply has already stored the tick, and cancel only closes the dialog: the flag stays -1
        // in memory and in the file.
        click(d.CancelButton);
    });
    EXPECT_EQ(e.AnwendungsgrenzenIgnorieren, -1);
    EXPECT_EQ(settingsInFile().AnwendungsgrenzenIgnorieren, -1);
    // After a new opening the label is red without a click, so the colour follows the loaded state
    // and not just the click.
    open([&](Dialog& d) {
        EXPECT_TRUE(d.poro_grenzen_ignore->isChecked());
        EXPECT_EQ(kit::foreColour(d.Label19), kRot);
        click(d.CancelButton);
    });
}

// The kf section for each method text, as the dialog shows it after loading with the text stored
// and after picking it.
struct KfCase {
    // The text is used both as the stored setting and as the entry to pick; only a row whose text
    // is a list entry can serve for both.
    const char* verfahren;
    bool beyer;   // Frame1, Option1, Option2 enabled
    // Enabled and yellow are separate states: "automatisch ermitteln" enables the mica list
    // without colouring it, while "Zieschang (1964)" does both.
    bool glimmer; // Glimmergehalt enabled
    bool glimmerGelb;
    bool porositaetGelb; // poro_kf_wit yellow
    // Empty strings stand for "nothing shown" and are tested by their first character, so these
    // two fields must not be null.
    const char* label;   // the information label shown, "" none
    const char* bild;    // the formula picture shown, "" none
};

// The Beyer options are enabled for the automatic choice and for Beyer alone, and the porosity
// input turns yellow for Slichter and Wittmann. The automatic choice shows a label but no picture,
// and the text that is no entry leaves everything disabled and hidden.
const KfCase kKfCases[] = {
    {"automatisch ermitteln", true, true, false, false, "infolabel_auto", ""},
    {"Beyer (1964)", true, false, false, false, "infolabel_beyer", "formel_beyer"},
    {"Zieschang (1964)", false, true, true, false, "infolabel_zieschang", "formel_zieschang"},
    {"Slichter (1899)", false, false, false, true, "infolabel_slichter", "formel_slichter"},
    {"Wittmann (1980)", false, false, false, true, "infolabel_wittmann", "formel_wittmann"},
    {"Hazen (1892)", false, false, false, false, "infolabel_hazen", "formel_hazen"},
    {"Bialas / USBSC (1936)", false, false, false, false, "infolabel_bialas", "formel_bialas"},
    {"Casati (1959)", false, false, false, false, "infolabel_casati", "formel_casati"},
    {"Kaubisch (1986)", false, false, false, false, "infolabel_kaubisch", "formel_kaubisch"},
    {"Seiler (1973)", false, false, false, false, "infolabel_seiler", "formel_seiler"},
    {"Seelheim (1880)", false, false, false, false, "infolabel_seelheim", "formel_seelheim"},
    {"Darcy (1856)", false, false, false, false, "", ""}, // a stored text that is no entry
};

// Shared by the test that loads a method and the one that picks it, so both ways have to end in
// exactly the same state.
void expectKfSection(const Dialog& d, const KfCase& c)
{
    EXPECT_EQ(d.Frame1->isEnabled(), c.beyer);
    EXPECT_EQ(d.Option1->isEnabled(), c.beyer);
    EXPECT_EQ(d.Option2->isEnabled(), c.beyer);
    EXPECT_EQ(d.Glimmergehalt->isEnabled(), c.glimmer);
    // Uncoloured is checked against the window background and not merely as "not yellow", so a
    // leftover of some other colour fails too.
    EXPECT_EQ(kit::backColour(d.Glimmergehalt), c.glimmerGelb ? kGelb : windowBackground());
    EXPECT_EQ(kit::backColour(d.poro_kf_wit), c.porositaetGelb ? kGelb : windowBackground());
    QStringList kfItems;
    // The first ten picture names are taken as the kf formulas, matching the ten methods with a
    // picture in the table. The porosity pictures have to follow them; a kf picture added behind
    // the tenth place would not be looked at here.
    for (const QString& name : formulaPictureNames().mid(0, 10))
        if (!d.item(name)->isHidden())
            kfItems << name;
    for (const char* name : {"infolabel_auto", "infolabel_beyer", "infolabel_hazen", "infolabel_zieschang",
                             "infolabel_bialas", "infolabel_casati", "infolabel_kaubisch", "infolabel_seiler",
                             "infolabel_seelheim", "infolabel_slichter", "infolabel_wittmann"})
        if (!d.item(name)->isHidden())
            kfItems << name;
    // Pictures were collected before labels, so the expected list is built in that order as well.
    // Comparing whole lists also catches an item of the previous method that was not hidden.
    QStringList expected;
    if (*c.bild)
        expected << c.bild;
    if (*c.label)
        expected << c.label;
    EXPECT_EQ(kfItems, expected);
    if (*c.bild) {
        EXPECT_EQ(kit::twipsGeometry(d.item(c.bild)), (TwipsRect{7800, 640, 3246, 647}));
    }
    if (*c.label) {
        // The automatic choice has no picture above its label, and the label sits higher, at 750
        // twips instead of 1500, and slightly further right.
        EXPECT_EQ(kit::twipsGeometry(d.item(c.label)), QString(c.label) == "infolabel_auto"
                                                           ? (TwipsRect{7470, 750, 3800, 1500})
                                                           : (TwipsRect{7370, 1500, 3800, 1500}));
    }
    // The unit, temperature, permeability, threshold and frost inputs are never disabled or coloured.
    for (QWidget* w :
         std::initializer_list<QWidget*>{d.kf_Einheiten, d.GWTemp, d.para_durchl, d.Schrankenwert, d.Frost_Auswahl})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_NE(kit::backColour(d.GWTemp), kGelb);
}

TEST_F(ParameterMethodsDialog, KfMethodRuleWhenLoadedFromTheStoredMethod)
{
    // Settings are not reset between rows, as the method is the only one the checks depend on and
    // each row overwrites it.
    for (const KfCase& c : kKfCases) {
        SCOPED_TRACE(c.verfahren);
        settings::einstellungen().KfVerfahren = QString::fromUtf8(c.verfahren);
        open([&](Dialog& d) {
            expectKfSection(d, c);
            click(d.CancelButton);
        });
    }
}

TEST_F(ParameterMethodsDialog, KfMethodRuleWhenTheUserPicksAMethod)
{
    for (const KfCase& c : kKfCases) {
        if (QString(c.verfahren) == "Darcy (1856)")
            continue; // a typed text is never picked
        SCOPED_TRACE(c.verfahren);
        // From a method that colours both inputs in turn.
        for (const char* vorher : {"Zieschang (1964)", "Slichter (1899)"}) {
            SCOPED_TRACE(vorher);
            // Zieschang leaves the mica list yellow and Slichter the porosity input, so each
            // colour has to be taken back at least once for every target method. Eleven methods
            // from two starting points make 22 dialogs.
            settings::einstellungen().KfVerfahren = QString::fromUtf8(vorher);
            open([&](Dialog& d) {
                pick(d.Verfahren, QString::fromUtf8(c.verfahren));
                expectKfSection(d, c);
                click(d.CancelButton);
            });
            // Picking changes controls only. Since the dialog was cancelled, the method it started
            // from must still be stored.
            EXPECT_EQ(settings::einstellungen().KfVerfahren, QString::fromUtf8(vorher));
        }
    }
}

TEST_F(ParameterMethodsDialog, TypingAMethodDoesNotRunTheRule)
{
    settings::einstellungen().KfVerfahren = "Beyer (1964)";
    open([&](Dialog& d) {
        // Typing changes the text of the editable list without picking an entry, even when the
        // text equals one, and the rule is tied to the pick.
        type(d.Verfahren, "Hazen (1892)");
        EXPECT_FALSE(d.item("formel_beyer")->isHidden());
        EXPECT_TRUE(d.item("formel_hazen")->isHidden());
        EXPECT_TRUE(d.Frame1->isEnabled());
        // The text counts and not the picture: Hazen is stored although the section still shows
        // Beyer's formula and has Beyer's options enabled.
        click(d.OKButton);
    });
    EXPECT_EQ(settings::einstellungen().KfVerfahren, "Hazen (1892)");
}

TEST_F(ParameterMethodsDialog, EachPorosityMethodShowsItsPictureOrItsTextInItsPlace)
{
    // Each row ties one entry to the single item it must reveal, together with the item's place in
    // twips and its kind.
    struct Case {
        QComboBox* Dialog::*list;
        QString settings::Einstellungen::*setting;
        const char* entry;
        const char* item;
        TwipsRect place;
        bool text; // a text label in the picture's place
    };
    // This table also defines which items belong to which list, so a new entry needs a row here.
    // "Beims & Luckner (1999)" appears under two lists with different items, which is why rows are
    // told apart by list and not by entry text.
    const Case cases[] = {
        {&Dialog::abs_poro,
         &settings::Einstellungen::GesamtporositaetVerfahren,
         "Balke et al. (2000)",
         "formel_poro_balke",
         {7800, 5470, 3246, 647},
         false},
        {&Dialog::abs_poro,
         &settings::Einstellungen::GesamtporositaetVerfahren,
         "Beims & Luckner (1999)",
         "formel_poro_beims",
         {7400, 5470, 3910, 647},
         false},
        {&Dialog::abs_poro,
         &settings::Einstellungen::GesamtporositaetVerfahren,
         "Istomina (1957)",
         "formel_poro_vuko",
         {7800, 5470, 3246, 647},
         false},
        {&Dialog::abs_poro,
         &settings::Einstellungen::GesamtporositaetVerfahren,
         "Helmbold",
         "formel_poro_helm",
         {7800, 5470, 3246, 647},
         false},
        {&Dialog::effekt_poro,
         &settings::Einstellungen::NutzporositaetVerfahren,
         "Hennig (1966)",
         "formel_e_hennig",
         {7800, 6200, 3246, 647},
         false},
        {&Dialog::effekt_poro,
         &settings::Einstellungen::NutzporositaetVerfahren,
         "Helmbold (1988)",
         "formel_e_helmbold",
         {7800, 6200, 3246, 647},
         false},
        {&Dialog::effekt_poro,
         &settings::Einstellungen::NutzporositaetVerfahren,
         "Seiler (1975)",
         "formel_e_seiler",
         {7800, 6200, 3246, 647},
         false},
        {&Dialog::effekt_poro,
         &settings::Einstellungen::NutzporositaetVerfahren,
         "Beyer & Schweiger (1969)",
         "formel_e_beySchweiger",
         {7800, 6200, 3246, 647},
         false},
        {&Dialog::effekt_poro,
         &settings::Einstellungen::NutzporositaetVerfahren,
         "Marotz (1968)",
         "formel_e_marotz",
         {7800, 6200, 3246, 647},
         false},
        {&Dialog::effekt_poro,
         &settings::Einstellungen::NutzporositaetVerfahren,
         "Golf (1966)",
         "formel_e_golf",
         {7800, 6200, 3246, 647},
         true},
        {&Dialog::durchfl_poro,
         &settings::Einstellungen::DurchflussporositaetVerfahren,
         "Balke et al. (2000)",
         "formel_poro_balke_dw",
         {7800, 7000, 3246, 647},
         false},
        {&Dialog::durchfl_poro,
         &settings::Einstellungen::DurchflussporositaetVerfahren,
         "Beims & Luckner (1999)",
         "durchfl_poro_infolable_balke",
         {7900, 6985, 3246, 647},
         true},
    };
    // Each list's own items; picking in one list leaves the items of the others alone.
    const auto own = [&cases](const Dialog& d, QComboBox* Dialog::*list) {
        // Picks out the visible items among the rows of the given list. More than one name in the
        // result means that an earlier choice was not hidden.
        QStringList names;
        for (const Case& c : cases)
            if (c.list == list && !d.item(c.item)->isHidden())
                names << c.item;
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SCOPED_TRACE(c.item);
        // Loaded from the stored method.
        settings::resetEinstellungen();
        // After the reset just one setting differs from the defaults, so the other lists start
        // from the same state in each row.
        settings::einstellungen().*c.setting = QString::fromUtf8(c.entry);
        open([&](Dialog& d) {
            EXPECT_EQ(own(d, c.list), QStringList({c.item}));
            EXPECT_EQ(kit::twipsGeometry(d.item(c.item)), c.place);
            // Pictures are not labels, so the cast succeeds just for the rows that show a text in
            // the picture's place.
            EXPECT_EQ(qobject_cast<QLabel*>(d.item(c.item)) != nullptr, c.text);
            click(d.CancelButton);
        });
        // Picked, after a text that is no entry: nothing of this list was shown before.
        settings::einstellungen().*c.setting = QStringLiteral("unbekannt");
        // An unknown text shows nothing for this list, so whatever appears after the pick was put
        // there by the pick and not by loading.
        open([&](Dialog& d) {
            EXPECT_TRUE(own(d, c.list).isEmpty());
            // The list's own items were just found to be hidden, so all names collected here
            // belong to other parts of the dialog.
            const QStringList others = visibleItems(d);
            pick(d.*c.list, QString::fromUtf8(c.entry));
            EXPECT_EQ(own(d, c.list), QStringList({c.item}));
            QStringList othersAfter = visibleItems(d);
            // Once the newly shown item is taken out, the remainder must equal the earlier
            // collection, order included. An item of another list that appeared or vanished would
            // break the match.
            othersAfter.removeAll(QString::fromLatin1(c.item));
            EXPECT_EQ(othersAfter, others);
            click(d.CancelButton);
        });
    }
}

TEST_F(ParameterMethodsDialog, TheTwoBeimsLabelsOfTheDrainablePorosityStayHidden)
{
    // Each entry is the stored method once, and in every such dialog all entries are picked in
    // turn. That covers loading as well as changing from one method to the next.
    for (const QString& method : nutzporositaetEintraege()) {
        settings::einstellungen().NutzporositaetVerfahren = method;
        open([&](Dialog& d) {
            for (const QString& m : nutzporositaetEintraege())
                pick(d.effekt_poro, m);
            EXPECT_TRUE(d.item("effekt_poro_infolable_beims")->isHidden());
            EXPECT_TRUE(d.item("effekt_poro_infolable_beims2")->isHidden());
            click(d.CancelButton);
        });
    }
}

TEST_F(ParameterMethodsDialog, OkAndApplyRefreshTheKfStatusFieldsBeforeTheFileIsWritten)
{
    settings::Einstellungen& e = settings::einstellungen();
    // The test needs its own status callback, so it copies the fixture's services and calls the
    // opener itself instead of using the open helper.
    SettingsDialogServices s = services();
    QString fileMethodAtRefresh;
    // The callback records two things at the moment it runs: the settings in memory, which must
    // already be new, and the method in the file, which must still be old. Together they pin the
    // order store, refresh, write.
    s.StatusKfAnzeigen = [&] {
        log << QStringLiteral("StatusKfAnzeigen ") + e.KfVerfahren + QStringLiteral(" / ") + e.KfEinheit;
        // The file is read only if it exists; an empty string therefore stands for "no file yet",
        // as in the first apply.
        fileMethodAtRefresh = QFile::exists(settingsFile()) ? settingsInFile().KfVerfahren : QString();
    };
    drive = [&](QDialog& dialog) {
        auto& d = static_cast<Dialog&>(dialog);
        pick(d.Verfahren, "Kaubisch (1986)");
        pick(d.kf_Einheiten, "m/Tag");
        click(d.UeButton);
        EXPECT_TRUE(d.isVisible());
        // The unit changed: the records' kf values were converted, and the sheet is redrawn.
        EXPECT_EQ(log, QStringList({"StatusKfAnzeigen Kaubisch (1986) / m/Tag", "HauptfensterAnordnen"}));
        EXPECT_EQ(fileMethodAtRefresh, QString()); // no file yet when the fields were refreshed
        // "Abbrechen" afterwards undoes neither the settings nor the status fields.
        pick(d.kf_Einheiten, "cm/s");
        // The unit is changed once more after apply, so cancel has something to drop: "cm/s" must
        // not arrive, and "m/Tag" must survive.
        click(d.CancelButton);
    };
    EinstellungenParameterberechnungenZeigen(s);
    EXPECT_EQ(e.KfEinheit, "m/Tag");
    // Still the two entries from apply. Cancel neither refreshes the status fields nor lays out
    // the window.
    EXPECT_EQ(log.size(), 2);

    drive = [&](QDialog& dialog) {
        auto& d = static_cast<Dialog&>(dialog);
        pick(d.Verfahren, "Wittmann (1980)");
        click(d.OKButton);
    };
    EinstellungenParameterberechnungenZeigen(s);
    // The log runs on over both openings. The window is laid out again although the second dialog
    // changed the method and not the unit.
    EXPECT_EQ(log, QStringList({"StatusKfAnzeigen Kaubisch (1986) / m/Tag", "HauptfensterAnordnen",
                                "StatusKfAnzeigen Wittmann (1980) / m/Tag", "HauptfensterAnordnen"}));
    EXPECT_EQ(fileMethodAtRefresh, "Kaubisch (1986)"); // the file still held the applied method
    EXPECT_EQ(settingsInFile().KfVerfahren, "Wittmann (1980)");
}

TEST_F(ParameterMethodsDialog, EnterDoesNotPressOk)
{
    open([&](Dialog& d) {
        // Three kinds of focus are tried: a plain line edit, the line edit inside an editable
        // list, and a check box. Return and the keypad's Enter are separate keys in Qt, so both
        // are sent to each.
        for (QWidget* w : std::initializer_list<QWidget*>{d.GWTemp, d.Verfahren->lineEdit(), d.poro_grenzen_ignore}) {
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter);
            EXPECT_TRUE(d.isVisible()) << w->objectName().toStdString();
        }
        // In a Qt dialog Return presses the default button, so OK must not be the default if the
        // key is to leave the dialog open.
        EXPECT_FALSE(d.OKButton->isDefault());
        click(d.CancelButton);
    });
    // OK would have written the file and logged its calls, so both checks prove that no key press
    // reached it unnoticed.
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ParameterMethodsDialog, HelpLinksAndNotes)
{
    // Both help pages are put in place first, as the two links are expected to open files in the
    // help folder.
    folder.putHelpPages({"einstellungen_calc_verfahren.html", "literatur.html"});
    open([&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Einstellungen Parameterberechnungen");
        auto* hilfe = d.findChild<QLabel*>("link_hilfe_kfWertVerfahren");
        auto* literatur = d.findChild<QLabel*>("Label16");
        // The list is compared as a whole: the help link reacts to the mouse passing over it,
        // while the literature label opens its page when clicked but is not among the hover
        // labels.
        EXPECT_EQ(d.hoverLabels(), QList<QLabel*>({hilfe}));
        click(hilfe);
        click(literatur);
        auto* note = d.findChild<QLabel*>("Label_Hinweis");
        EXPECT_EQ(note->text(), "Nach Änderung der Einstellungen in diesem Formular müssen Sie die Berechnung "
                                "aller Datensätze erneut starten.");
        EXPECT_EQ(kit::foreColour(note), kRot);
        EXPECT_EQ(d.findChild<QLabel*>("Label_Temperatur")->text(),
                  "Die Verfahren nach Hazen, Beyer, Zieschang, Seelheim und Bialas berücksichtigen den "
                  "Temperatureinfluss. Alle anderen Verfahren werden nach Poiseuille korrigiert.");
        click(d.CancelButton);
    });
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_calc_verfahren.html",
                                         folder.path() + "/Hilfe/files/literatur.html"}));
}

TEST_F(ParameterMethodsDialog, OpenedOnChangedSettingsOneControlOfEachKindAndOkReachTheSettingsFile)
{
    // A reference to the global settings, so after the reset and reload below the same name reads
    // what came from the file.
    settings::Einstellungen& e = settings::einstellungen();
    e.KfVerfahren = "Zieschang (1964)";
    e.KfEinheit = "cm/s";
    e.GlimmergehaltWahl = "schwach glimmrig";
    e.GwTemperatur = 8.5f;
    e.BeyerInterpoliert = 2;
    e.GesamtporositaetVerfahren = "Istomina (1957)";
    e.NutzporositaetVerfahren = "Golf (1966)";
    e.SysCalcDg = 0; // a setting of another dialog, written through unchanged
    open([&](Dialog& d) {
        EXPECT_EQ(d.GWTemp->text(), "8,5");
        pick(d.Verfahren, "Beyer (1964)"); // list
        type(d.GWTemp, "11,25");           // number
        click(d.Option1);                  // option
        click(d.poro_grenzen_ignore);      // check box
        click(d.OKButton);
    });
    // The reset wipes the values OK left in memory. Without it the checks would pass even if
    // nothing had been written or loaded.
    settings::resetEinstellungen();
    settings::EinstellungenLaden();
    EXPECT_EQ(e.KfVerfahren, "Beyer (1964)");
    EXPECT_EQ(e.GwTemperatur, 11.25f);
    EXPECT_EQ(e.BeyerInterpoliert, 1);
    EXPECT_EQ(e.AnwendungsgrenzenIgnorieren, -1);
    // These settings differed from the defaults before the dialog opened and were not touched in
    // it, so OK has to write back what the controls had loaded.
    EXPECT_EQ(e.KfEinheit, "cm/s");
    EXPECT_EQ(e.GlimmergehaltWahl, "schwach glimmrig");
    EXPECT_EQ(e.GesamtporositaetVerfahren, "Istomina (1957)");
    EXPECT_EQ(e.NutzporositaetVerfahren, "Golf (1966)");
    EXPECT_EQ(e.SysCalcDg, 0);
}

// Pictures of the dialog with three choices of methods: each shows its dialog whole (every
// control drawn), its lists show the methods chosen, and no two pictures are alike.
TEST_F(ParameterMethodsDialog, Screenshots)
{
    struct Shot {
        const char* name;
        const char* kf;
        const char* gesamt;
        const char* nutz;
        const char* durchfluss;
        // Uses the stored form of a check box, -1 for ticked and 0 for not, so it can be assigned
        // to the setting as it is.
        int16_t erzwingen;
    };
    std::vector<QImage> pictures;
    const Shot shots[] = {
        {"settings_dialog_FEinstellungenParameterberechnungen", "automatisch ermitteln", "Balke et al. (2000)",
         "Hennig (1966)", "Balke et al. (2000)", 0},
        {"settings_dialog_FEinstellungenParameterberechnungen_Zieschang", "Zieschang (1964)", "Beims & Luckner (1999)",
         "Golf (1966)", "Beims & Luckner (1999)", -1},
        {"settings_dialog_FEinstellungenParameterberechnungen_Slichter", "Slichter (1899)", "Istomina (1957)",
         "Marotz (1968)", "Balke et al. (2000)", 0},
    };
    // No reset is needed between the pictures, because each one sets all the settings it is meant
    // to differ in.
    for (const Shot& s : shots) {
        settings::Einstellungen& e = settings::einstellungen();
        e.KfVerfahren = s.kf;
        e.GesamtporositaetVerfahren = s.gesamt;
        e.NutzporositaetVerfahren = s.nutz;
        e.DurchflussporositaetVerfahren = s.durchfluss;
        e.AnwendungsgrenzenIgnorieren = s.erzwingen;
        open([&](Dialog& d) {
            SCOPED_TRACE(s.name);
            EXPECT_EQ(d.Verfahren->currentText(), QString::fromUtf8(s.kf));
            EXPECT_EQ(d.abs_poro->currentText(), QString::fromUtf8(s.gesamt));
            EXPECT_EQ(d.effekt_poro->currentText(), QString::fromUtf8(s.nutz));
            EXPECT_EQ(d.durchfl_poro->currentText(), QString::fromUtf8(s.durchfluss));
            EXPECT_EQ(d.poro_grenzen_ignore->isChecked(), s.erzwingen == -1);
            screenshot(d, QString::fromLatin1(s.name));
            // A second picture is taken in memory for the comparison at the end. It has to be
            // grabbed inside the callback, while the dialog still exists.
            pictures.push_back(d.grab().toImage());
            click(d.CancelButton);
        });
    }
    // The loops below use one index for both pictures and shots, so the sizes must agree before
    // either is accessed; hence an assertion that stops the test.
    ASSERT_EQ(pictures.size(), std::size(shots));
    // Starting the inner loop at i + 1 compares each pair once: three pictures give the pairs 0-1,
    // 0-2 and 1-2.
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_TRUE(pictures[i] != pictures[j]) << shots[i].name << " and " << shots[j].name << " look alike";
}

} // namespace

namespace {

// Values no formula can use are refused like texts that do not convert: nothing is stored, the
// typed texts stay for the correction, and one message says why for every refused entry.
TEST_F(ParameterMethodsDialog, ValuesNoFormulaCanUseAreRefusedWithOneHint)
{
    settings::Einstellungen& e = settings::einstellungen();
    struct Case {
        const char* temperatur;
        const char* porositaet;
        const char* schwelle;
        bool alleAngenommen;
    };
    // In a refused row all three values are out of range. The rows mark the limits: temperature
    // accepts 0 and 100, porosity accepts neither 0 nor 100, and the threshold accepts 100 but not
    // 0. Refused rows come first because they expect no settings file, which an accepted row
    // writes.
    const Case cases[] = {
        {"-40", "100", "150", false}, {"100,5", "0", "0", false},   {"-0,1", "-5", "-1", false},
        {"0", "0,5", "100", true},    {"100", "99,9", "0,1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.temperatur);
        settings::resetEinstellungen();
        settings::ProgrammInitialisieren();
        // Each refused row expects exactly one message, so those of the row before must not be
        // counted.
        messages.messages.clear();
        open([&](Dialog& d) {
            type(d.GWTemp, QString::fromUtf8(c.temperatur));
            type(d.poro_kf_wit, QString::fromUtf8(c.porositaet));
            type(d.Schrankenwert, QString::fromUtf8(c.schwelle));
            // Apply is used because it leaves the dialog open in both outcomes. The texts and the
            // focus can then be looked at, and one cancel ends either case.
            click(d.UeButton);
            if (!c.alleAngenommen) {
                // "Übernehmen" refused: the typed texts stay for the correction, the first
                // refused field has the focus.
                EXPECT_EQ(d.GWTemp->text(), QString::fromUtf8(c.temperatur));
                EXPECT_EQ(d.Schrankenwert->text(), QString::fromUtf8(c.schwelle));
                // All three fields are wrong in these rows, and the temperature is the first of
                // them.
                EXPECT_TRUE(d.GWTemp->hasFocus());
            }
            click(d.CancelButton);
        });
        if (c.alleAngenommen) {
            // The expected value takes the same path from text to double to single. 99,9 and 0,1
            // have no exact binary form, so comparing the stored single with a double would fail.
            EXPECT_EQ(e.GwTemperatur, float(platform::parseNumber(QString::fromUtf8(c.temperatur))));
            EXPECT_EQ(e.PorositaetKf, float(platform::parseNumber(QString::fromUtf8(c.porositaet))));
            EXPECT_EQ(e.SchrankenwertProzent, float(platform::parseNumber(QString::fromUtf8(c.schwelle))));
            EXPECT_TRUE(messages.messages.isEmpty());
            continue;
        }
        // The three defaults after the reset: a refusal must leave each of them standing and not
        // just the first.
        EXPECT_EQ(e.GwTemperatur, 10.0f);
        EXPECT_EQ(e.PorositaetKf, 54.0f);
        EXPECT_EQ(e.SchrankenwertProzent, 43.0f);
        EXPECT_FALSE(QFile::exists(settingsFile())) << "nothing is written";
        ASSERT_EQ(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        // One message has to carry all three permitted ranges, so the user can correct every field
        // before trying again.
        EXPECT_TRUE(text.contains(QStringLiteral("zulässig sind 0 bis 100 °C"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("zulässig sind Werte über 0 und unter 100 %"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("zulässig sind Werte über 0 bis 100 %"))) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("\u201E") + QString::fromUtf8(c.temperatur) + QStringLiteral("\u201C")));
    }
}

} // namespace
