// The two petrography dialogs: the description key with the pre-treatment switches
// ("Umwandlung undifferenzierter Kornfraktionen") and the rule above 100 % ("Einstellungen
// Komponentenerkennung Petrographie"), opened through their openers and driven like a user.
#include "settings_dialog_fixture.h"

#include "gui/mainwindow/progress_window.h"
#include "gui/petrography/component_rule_dialog.h"
#include "gui/petrography/pretreatment_dialog.h"
#include "gui/petrography/petrography_openers.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>

using namespace petrography::dialogs;
using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::hover;
using dialogtest::type;

namespace {

// Colours are stored as blue, green, red from the high byte to the low one. That is why yellow,
// red plus green, is 0x0000FFFF below, and 0x000000FF in the tests is red.
constexpr int32_t kWeiss = 0x00FFFFFF;
constexpr int32_t kHellgrau = 0x00C0C0C0;
constexpr int32_t kGrau = 0x00808080;
constexpr int32_t kGelb = 0x0000FFFF;
constexpr int32_t kSchwarz = 0x00000000;

using Five = std::array<QString, 5>;

// Collects the five boxes by grade, index 0 being grade 1, so a failed comparison prints the whole
// column at once.
Five texts(const std::array<QLineEdit*, 5>& boxes)
{
    Five t;
    for (size_t i = 0; i < 5; ++i)
        t[i] = boxes[i]->text();
    return t;
}

// Rows 1 to 5 of a settings array that holds them at index 1 to 5.
Five rows(const std::array<QString, 6>& a)
{
    // Index 0 of the settings array is left out; dialog arrays count from 0 and settings arrays
    // from 1, so row r of the dialog is a[r + 1].
    return {a[1], a[2], a[3], a[4], a[5]};
}

Five rows(const QStringList& list)
{
    Five t;
    // `value` gives an empty string past the end, so a list that is too short compares as empty
    // rows instead of reading out of range.
    for (size_t i = 0; i < 5; ++i)
        t[i] = list.value(static_cast<qsizetype>(i) + 1);
    return t;
}

bool struckThrough(const QLabel* label)
{
    return label->font().strikeOut();
}

// Fixture for the pre-treatment dialog. A test passes what the user does to `open`, which goes
// through the real opener with the status callback replaced by a log entry.
class PretreatmentDialog : public dialogtest::SettingsDialogTest {
protected:
    // Opens the dialog through its opener; the status fields 1 to 3 are counted.
    void open(const std::function<void(FEinstellungenVorbehandlung&)>& run)
    {
        // `run` is captured by value because `drive` is a member and outlasts the parameter. The
        // cast is unchecked and relies on the opener called below building this very dialog.
        drive = [run](QDialog& d) { run(static_cast<FEinstellungenVorbehandlung&>(d)); };
        SettingsDialogServices s = services();
        s.StatusSchluesselAnzeigen = [this] {
            // The key is read when the callback runs, so the number in the log also shows that the
            // new key was already in the settings before the status was refreshed.
            log << QStringLiteral("StatusSchluesselAnzeigen %1").arg(settings::GewaehlterSchluessel());
        };
        EinstellungenVorbehandlungZeigen(s);
    }

    // Selects a key option as the user does.
    static void selectKey(FEinstellungenVorbehandlung& d, int key) { click(d.option(key)); }

    static void put(std::array<QString, 6>& a, const Five& values)
    {
        for (size_t i = 0; i < 5; ++i)
            a[i + 1] = values[i];
    }
};

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(PretreatmentDialog, FactoryKeyOneAndAStoredKeyOneOpenAlikeWithTheStoredGradeTexts)
{
    // The factory default holds -1 in the flag of key 1, the dialog stores +1: both are key 1.
    for (int16_t flag : {int16_t(-1), int16_t(1)}) {
        SCOPED_TRACE(flag);
        // Each pass starts from factory settings, which leaves the sign of the flag as the one
        // difference.
        settings::resetEinstellungen();
        settings::einstellungen().BeschreibungsSchluessel = {flag, 0, 0, 0, 0, 0};
        open([&](FEinstellungenVorbehandlung& d) {
            EXPECT_EQ(d.windowTitle(), "Umwandlung undifferenzierter Kornfraktionen");
            EXPECT_EQ(d.gewaehlterSchluessel(), 1);
            // Opening shows the stored texts, such as "0"; the rule that runs on a change of key
            // would write "> 0" here.
            EXPECT_EQ(texts(d.I_min), (Five{"0", "5", "15", "25", "35"}));
            EXPECT_EQ(texts(d.I_max), (Five{"5", "15", "25", "35", "40"}));
            EXPECT_EQ(texts(d.K), (Five{"1", "2", "3", "4", "5"}));
            for (size_t r = 0; r < 5; ++r) {
                EXPECT_TRUE(d.I_min[r]->isReadOnly());
                EXPECT_TRUE(d.I_max[r]->isReadOnly());
                EXPECT_TRUE(d.K[r]->isReadOnly());
                EXPECT_EQ(kit::backColour(d.I_min[r]), kWeiss);
                EXPECT_EQ(kit::backColour(d.K[r]), kWeiss);
                EXPECT_FALSE(struckThrough(d.side[r]));
                EXPECT_EQ(kit::foreColour(d.side[r]), kSchwarz);
            }
            // The conversion box can be used under keys 3 and 4, so it is disabled under key 1.
            EXPECT_FALSE(d.Vorb_Konvertierung->isEnabled());
            // This wording with quotation marks stands just after opening. Once the rule of key 1
            // has run, the same example appears in angle brackets.
            EXPECT_EQ(d.Vorb_UmwandelnKies_HK_Text->text(),
                      "Bsp: Umwandlung \"G\"  zu \"mG,fg3,gg3\" oder \"G,gs3\"  zu \"mG,fg4,gs3,gg2\"");
            // The factory switches: semicolon, gravel and sand on, coarse silt off, silt on.
            EXPECT_TRUE(d.Vorb_Semikolon->isChecked());
            EXPECT_TRUE(d.Vorb_Semikolon->isEnabled());
            EXPECT_EQ(kit::foreColour(d.Vorb_Semikolon_label), kSchwarz);
            EXPECT_TRUE(d.Vorb_UmwandelnKies_HK->isChecked());
            EXPECT_FALSE(d.Vorb_UmwandelnGrobSchluff->isChecked());
            EXPECT_TRUE(d.Vorb_BerechnungSchluff->isChecked());
            EXPECT_EQ(kit::foreColour(d.Label1), kSchwarz);
            // Shape1 is the red frame that appears when the ranges of key 5 are refused; neither
            // shape is drawn in a fresh dialog.
            EXPECT_FALSE(d.Shape1->isVisible());
            EXPECT_FALSE(d.Shape2->isVisible());
            for (size_t i = 0; i < 6; ++i)
                EXPECT_EQ(d.petroSymbol_opt[i]->isVisible(), i == 0);
            // One picture is enough, as both flags must give the same look.
            if (flag == -1)
                screenshot(d, QStringLiteral("petrography_dialog_FEinstellungenVorbehandlung_key1"));
            click(d.CancelButton);
        });
    }
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

// What the dialog shows for each key once the key is in force (stored by the dialog itself).
struct KeyLook {
    // The number of the key, not its place in the array. The six flags stand for keys 1 to 5 and
    // 7, so index 5 means key 7 and there is no key 6.
    int key;
    // UTF-8 bytes, hence the `fromUtf8` wherever the captions and examples are compared.
    const char* caption;
    Five min, max, marks; // stored grade texts as they come back
    // Expected backgrounds per grade, for the two range columns together and for the column of
    // marks.
    std::array<int32_t, 5> rangeBack, markBack;
    bool rangesEditable;
    // Grades the key does not use: 1 and 5 under keys 2 to 4, all five under key 7, none under key
    // 5.
    std::array<bool, 5> struck;
    // Applies to struck grades alone: light grey under keys 2 to 4, black under key 7. The others
    // are expected in black.
    int32_t struckColour;
    bool semicolonEnabled, conversionEnabled, subdivisionEnabled;
    const char* gravelExample;
};

TEST_F(PretreatmentDialog, EachKeyStoredByTheDialogOpensWithItsLook)
{
    const int32_t W = kWeiss, L = kHellgrau, Y = kGelb;
    // Key 1 has its own test above. Key 5 is the odd one here: its ranges can be typed, shown by
    // the yellow boxes, while its marks stay white and read-only.
    const KeyLook cases[] = {
        {2,
         "DIN EN ISO 14688-1 (2003)",
         {"", "0", "15", "30", ""},
         {"", "15", "30", "40", ""},
         {"", "", "", "", ""},
         {L, W, W, W, L},
         {L, W, W, W, L},
         false,
         {true, false, false, false, true},
         kHellgrau,
         false,
         false,
         true,
         "Bsp: Umwandlung <Gr>  zu <fgrcgrMGr> oder <csaGr>  zu <cgr'csafgr*MGr>"},
        {3,
         "DIN 4022-1 (1987) / DIN 4023",
         {"", "0", "15", "30", ""},
         {"", "15", "30", "40", ""},
         {"", "'", "", "*", ""},
         {L, W, W, W, L},
         {L, W, W, W, L},
         false,
         {true, false, false, false, true},
         kHellgrau,
         false,
         true,
         true,
         "Bsp: Umwandlung <G>  zu <mG,fg,gg> oder <G,gs>  zu <mG,fg*,gs,gg'>"},
        {4,
         "TGL 24408 (1978)",
         {"", "0", "10", "30", ""},
         {"", "10", "30", "40", ""},
         {"", ")", "(", "!", ""},
         {L, W, W, W, L},
         {L, W, W, W, L},
         false,
         {true, false, false, false, true},
         kHellgrau,
         false,
         true,
         false,
         "Bsp: Umwandlung <K>  zu <KM,(KF,(KG> oder <K,(SG>  zu <KM,KF!,(SG,KG)>"},
        {5,
         "TGL 23984 (1971)",
         {"0", "10", "20", "30", "40"},
         {"10", "20", "30", "40", "50"},
         {"''", "'", "", "-", "="},
         {Y, Y, Y, Y, Y},
         {W, W, W, W, W},
         true,
         {false, false, false, false, false},
         kSchwarz,
         false,
         false,
         false,
         "Bsp: Umwandlung <Ki>  zu <Mki,fki,gki> oder <Ki,gs>  zu <Mki,fki-,gs,gki'>"},
        {7,
         "DIN 4022 plus Prozentanteil",
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         {"", "", "", "", ""},
         {L, L, L, L, L},
         {L, L, L, L, L},
         false,
         {true, true, true, true, true},
         kSchwarz,
         false,
         false,
         false,
         ""},
    };
    for (const KeyLook& c : cases) {
        SCOPED_TRACE(c.key);
        settings::resetEinstellungen();
        // The first opening stores the key and the second one shows it. Two are needed because a
        // key just clicked shows the rule's texts, such as "> 0", and a stored key the plain "0".
        open([&](FEinstellungenVorbehandlung& d) {
            EXPECT_EQ(d.option(c.key)->text(), QString::fromUtf8(c.caption));
            selectKey(d, c.key);
            click(d.OKButton);
        });
        open([&](FEinstellungenVorbehandlung& d) {
            EXPECT_EQ(d.gewaehlterSchluessel(), c.key);
            EXPECT_EQ(texts(d.I_min), c.min);
            EXPECT_EQ(texts(d.I_max), c.max);
            EXPECT_EQ(texts(d.K), c.marks);
            for (size_t r = 0; r < 5; ++r) {
                SCOPED_TRACE(r + 1);
                EXPECT_EQ(kit::backColour(d.I_min[r]), c.rangeBack[r]);
                EXPECT_EQ(kit::backColour(d.I_max[r]), c.rangeBack[r]);
                EXPECT_EQ(kit::backColour(d.K[r]), c.markBack[r]);
                // Only key 5 leaves the ranges open for typing; the marks are read-only under
                // every key in the table.
                EXPECT_EQ(d.I_min[r]->isReadOnly(), !c.rangesEditable);
                EXPECT_EQ(d.I_max[r]->isReadOnly(), !c.rangesEditable);
                EXPECT_TRUE(d.K[r]->isReadOnly());
                EXPECT_EQ(struckThrough(d.side[r]), c.struck[r]);
                EXPECT_EQ(kit::foreColour(d.side[r]), c.struck[r] ? c.struckColour : kSchwarz);
            }
            EXPECT_EQ(d.Vorb_Semikolon->isEnabled(), c.semicolonEnabled);
            // The factory setting has this switch on. Choosing another key unticks it, and OK
            // stores that, so it comes back off for each key listed here.
            EXPECT_FALSE(d.Vorb_Semikolon->isChecked());
            EXPECT_EQ(d.Vorb_Konvertierung->isEnabled(), c.conversionEnabled);
            for (QCheckBox* box : {d.Vorb_UmwandelnKies_HK, d.Vorb_UmwandelnKies, d.Vorb_UmwandelnSand_HK,
                                   d.Vorb_UmwandelnSand, d.Vorb_UmwandelnGrobSchluff, d.Vorb_BerechnungSchluff}) {
                EXPECT_EQ(box->isEnabled(), c.subdivisionEnabled) << box->objectName().toStdString();
                // The ticks are checked just where the group is disabled; a key that enables the
                // group leaves them to the user.
                if (!c.subdivisionEnabled) {
                    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
                }
            }
            EXPECT_EQ(d.Vorb_UmwandelnKies_HK_Text->text(), QString::fromUtf8(c.gravelExample));
            // The symbols lie in the same order as `kSchluessel`, so exactly the one at the key's
            // index may be visible.
            for (size_t i = 0; i < 6; ++i)
                EXPECT_EQ(d.petroSymbol_opt[i]->isVisible(), FEinstellungenVorbehandlung::kSchluessel[i] == c.key);
            // The sand example never changes.
            EXPECT_EQ(d.Label10->text(),
                      "Bsp: Umwandlung \"S\"  zu \"mS,fs3,gs3\" oder \"S,fg3\"  zu \"mS,gs4,fg3,fs2\"");
            if (c.key == 5)
                screenshot(d, QStringLiteral("petrography_dialog_FEinstellungenVorbehandlung_key5"));
            click(d.CancelButton);
        });
    }
}

TEST_F(PretreatmentDialog, TheKeyInForceIsSelectedAlsoWhenTheFlagsAreNotAsTheDialogWritesThem)
{
    // Every reader takes the first nonzero flag (key 1 when all are 0); the dialog shows that key.
    struct Case {
        // The flag's index gives the key through `kSchluessel`, and any nonzero value counts, -1
        // as well as 1.
        std::array<int16_t, 6> flags;
        int shown;
    };
    // In the second row the flags at index 2 and 5 are both set: the first one wins and gives key
    // 3. In the last row index 5 alone gives key 7.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, 1},
        {{0, 0, 1, 0, 0, 1}, 3},
        {{0, 0, 0, -1, 0, 0}, 4},
        {{0, 0, 0, 0, 0, 1}, 7},
    };
    for (const Case& c : cases) {
        settings::resetEinstellungen();
        settings::einstellungen().BeschreibungsSchluessel = c.flags;
        open([&](FEinstellungenVorbehandlung& d) {
            EXPECT_EQ(d.gewaehlterSchluessel(), c.shown) << c.shown;
            click(d.CancelButton);
        });
    }
}

TEST_F(PretreatmentDialog, TheStoredConversionSwitchSelectsKeyThreeWhenNeitherThreeFourNorFiveIsInForce)
{
    settings::Einstellungen& e = settings::einstellungen();
    // Key 1 is in force from the factory settings, so the switch meets a key it does not go with,
    // and the dialog moves to key 3 by itself.
    e.KonvertierungBeruecksichtigen = -1;
    open([&](FEinstellungenVorbehandlung& d) {
        EXPECT_TRUE(d.Vorb_Konvertierung->isChecked());
        EXPECT_EQ(d.gewaehlterSchluessel(), 3);
        // Red marks the conversion as active; the label is grey while the box is unticked.
        EXPECT_EQ(kit::foreColour(d.Label2), 0x000000FF);
        for (int key : FEinstellungenVorbehandlung::kSchluessel)
            EXPECT_EQ(d.option(key)->isEnabled(), key == 3 || key == 4) << key;
        // The stored grade texts stand over what the rule of key 3 wrote.
        EXPECT_EQ(texts(d.I_min), (Five{"0", "5", "15", "25", "35"}));
        click(d.CancelButton);
    });
}

// ---- Rules while the dialog is open -------------------------------------------------------------

TEST_F(PretreatmentDialog, SelectingKeysRunsTheKeyRule)
{
    open([&](FEinstellungenVorbehandlung& d) {
        // Right after opening the stored texts; after another key and key 1 again the rule's.
        selectKey(d, 2);
        // The rule shows the lower bound as exclusive: grade 2 of key 2 runs from "> 0" to "15".
        // The settings keep the bare "0" instead.
        EXPECT_EQ(texts(d.I_min), (Five{"", "> 0", "> 15", "> 30", ""}));
        EXPECT_EQ(texts(d.K), (Five{"", "", "", "", ""}));
        EXPECT_FALSE(d.Vorb_Semikolon->isChecked());
        EXPECT_FALSE(d.Vorb_Semikolon->isEnabled());
        EXPECT_EQ(kit::foreColour(d.Vorb_Semikolon_label), kGrau);
        // Coming back from key 2 runs the rule of key 1, which a click on the already selected key
        // 1 would not do.
        selectKey(d, 1);
        EXPECT_EQ(texts(d.I_min), (Five{"> 0", "> 5", "> 15", "> 25", "> 35"}));
        EXPECT_EQ(texts(d.I_max), (Five{"5", "15", "25", "35", "40"}));
        // Key 2 unticked the semicolon box; key 1 enables it and keeps it unticked.
        EXPECT_TRUE(d.Vorb_Semikolon->isEnabled());
        EXPECT_FALSE(d.Vorb_Semikolon->isChecked());
        EXPECT_EQ(d.Vorb_UmwandelnKies_HK_Text->text(),
                  "Bsp: Umwandlung <G>  zu <mG,fg3,gg3> oder <G,gs3>  zu <mG,fg4,gs3,gg2>");

        // Keys 4, 5 and 7 untick and disable the subdivision; 1, 2 and 3 enable it unticked.
        for (int key : {4, 5, 7}) {
            // Key 1 enables the boxes first, so that the ticks set here can be seen to vanish
            // under the next key.
            selectKey(d, 1);
            for (QCheckBox* box : {d.Vorb_UmwandelnKies_HK, d.Vorb_UmwandelnSand, d.Vorb_BerechnungSchluff})
                box->setChecked(true);
            // Label1 follows the group: black while it can be used, grey once it is disabled.
            EXPECT_EQ(kit::foreColour(d.Label1), kSchwarz);
            selectKey(d, key);
            for (QCheckBox* box : {d.Vorb_UmwandelnKies_HK, d.Vorb_UmwandelnKies, d.Vorb_UmwandelnSand_HK,
                                   d.Vorb_UmwandelnSand, d.Vorb_UmwandelnGrobSchluff, d.Vorb_BerechnungSchluff}) {
                EXPECT_FALSE(box->isChecked()) << key;
                EXPECT_FALSE(box->isEnabled()) << key;
            }
            EXPECT_EQ(kit::foreColour(d.Label1), kGrau) << key;
            // Each of keys 1 to 3 is entered from the disabling key, so the box must be enabled
            // anew each time. The earlier tick is not brought back.
            for (int back : {1, 2, 3}) {
                selectKey(d, back);
                EXPECT_TRUE(d.Vorb_UmwandelnSand->isEnabled());
                EXPECT_FALSE(d.Vorb_UmwandelnSand->isChecked());
                // Returns to the disabled state; otherwise the next pass would find the box
                // already enabled.
                selectKey(d, key);
            }
        }

        // Key 7 empties the whole table and the gravel example and strikes through every grade.
        selectKey(d, 7);
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_TRUE(d.I_min[r]->text().isEmpty());
            EXPECT_TRUE(d.I_max[r]->text().isEmpty());
            EXPECT_TRUE(d.K[r]->text().isEmpty());
            EXPECT_TRUE(struckThrough(d.side[r]));
        }
        EXPECT_TRUE(d.Vorb_UmwandelnKies_HK_Text->text().isEmpty());
        click(d.CancelButton);
    });
    // Choosing keys changes the dialog alone; with Cancel no settings file comes into being.
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(PretreatmentDialog, TheConversionSwitchLeavesOnlyKeysThreeAndFourToChoose)
{
    open([&](FEinstellungenVorbehandlung& d) {
        EXPECT_EQ(kit::foreColour(d.Label2), kGrau);
        selectKey(d, 3);
        // A click on a disabled box would do nothing, and the checks after it would then fail for
        // a misleading reason.
        ASSERT_TRUE(d.Vorb_Konvertierung->isEnabled());
        click(d.Vorb_Konvertierung);
        EXPECT_EQ(d.gewaehlterSchluessel(), 3);
        EXPECT_EQ(kit::foreColour(d.Label2), 0x000000FF);
        // While the conversion is on, the other four options are locked, so the key cannot leave
        // the pair that the conversion works with.
        for (int key : FEinstellungenVorbehandlung::kSchluessel)
            EXPECT_EQ(d.option(key)->isEnabled(), key == 3 || key == 4) << key;
        // Key 4 keeps the box enabled; the rule never changes its tick.
        selectKey(d, 4);
        EXPECT_TRUE(d.Vorb_Konvertierung->isChecked());
        click(d.Vorb_Konvertierung);
        // Unticking gives all options back but leaves the chosen key 4 where it is.
        EXPECT_EQ(d.gewaehlterSchluessel(), 4);
        EXPECT_EQ(kit::foreColour(d.Label2), kGrau);
        for (int key : FEinstellungenVorbehandlung::kSchluessel)
            EXPECT_TRUE(d.option(key)->isEnabled()) << key;
        click(d.CancelButton);
    });
}

TEST_F(PretreatmentDialog, LinksOpenTheirPagesAndLightUpExceptTheLiterature)
{
    folder.putHelpPages({"einstellungen_schluessel.html", "einstellungen_vorbehandlung.html", "literatur.html"});
    open([&](FEinstellungenVorbehandlung& d) {
        // The object name carries the umlaut while the C++ member is spelled with "ue"; a lookup
        // by name needs the umlaut.
        EXPECT_EQ(d.link_hilfe_Vorb_Schluessel->objectName(), "link_hilfe_Vorb_Schlüssel");
        // Label4 is missing from this list, which is why it keeps its colour under the pointer
        // although it is a link in all other respects.
        EXPECT_EQ(d.hoverLabels(), QList<QLabel*>({d.link_hilfe_Vorb_Schluessel, d.link_hilfe_Vorb_Umwandlung}));
        for (QLabel* link : {d.link_hilfe_Vorb_Schluessel, d.link_hilfe_Vorb_Umwandlung, d.Label4}) {
            EXPECT_EQ(kit::foreColour(link), kLinkFarbe);
            EXPECT_TRUE(link->font().underline());
            EXPECT_EQ(link->toolTip(), "Hilfedatei im Browser öffnen.");
            EXPECT_EQ(link->cursor().shape(), kLinkZeiger);
        }
        EXPECT_EQ(d.Label4->text(), "Literaturquellen");
        // All three are passed over before the first check. The first link is still lit after the
        // pointer has moved on to the others: the highlight ends when the pointer reaches the free
        // area of the dialog, not when it leaves the label.
        hover(d.link_hilfe_Vorb_Schluessel);
        hover(d.link_hilfe_Vorb_Umwandlung);
        hover(d.Label4);
        EXPECT_EQ(kit::foreColour(d.link_hilfe_Vorb_Schluessel), kLinkFarbeMarkiert);
        EXPECT_EQ(kit::foreColour(d.link_hilfe_Vorb_Umwandlung), kLinkFarbeMarkiert);
        EXPECT_EQ(kit::foreColour(d.Label4), kLinkFarbe);
        // The free area of the dialog (right of the buttons, above the literature link).
        hover(&d, QPoint(d.width() - 4, d.height() / 2));
        EXPECT_EQ(kit::foreColour(d.link_hilfe_Vorb_Schluessel), kLinkFarbe);
        EXPECT_EQ(kit::foreColour(d.link_hilfe_Vorb_Umwandlung), kLinkFarbe);
        click(d.link_hilfe_Vorb_Schluessel);
        click(d.link_hilfe_Vorb_Umwandlung);
        click(d.Label4);
        // Links open their pages beside the dialog and must not close it.
        EXPECT_TRUE(d.isVisible());
        click(d.CancelButton);
    });
    const QString pages = folder.path() + "/Hilfe/files/";
    // One entry per click in the order of the clicks, so passing the pointer over a link has
    // opened nothing.
    EXPECT_EQ(shell.opened, QStringList({pages + "einstellungen_schluessel.html",
                                         pages + "einstellungen_vorbehandlung.html", pages + "literatur.html"}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// ---- Storing ----------------------------------------------------------------------------------

TEST_F(PretreatmentDialog, OkWithKeyThreeStoresItsFlagItsFixedRangesAndMarksAndRefreshesTheStatus)
{
    open([&](FEinstellungenVorbehandlung& d) {
        selectKey(d, 3);
        click(d.OKButton);
    });
    const settings::Einstellungen& e = settings::einstellungen();
    // The dialog writes +1 at index 2 and clears the rest, where the factory settings use -1.
    EXPECT_EQ(e.BeschreibungsSchluessel, (std::array<int16_t, 6>{0, 0, 1, 0, 0, 0}));
    // The plain numbers are stored, not the "> 0" and "> 15" that the boxes show after the key was
    // clicked. Grades 1 and 5 have no range and stay empty.
    EXPECT_EQ(rows(e.ZusatzzeichenMin), (Five{"", "0", "15", "30", ""}));
    EXPECT_EQ(rows(e.ZusatzzeichenMax), (Five{"", "15", "30", "40", ""}));
    // The marks go into two lists, and both must agree.
    EXPECT_EQ(rows(e.ZusatzzeichenListe), (Five{"", "'", "", "*", ""}));
    EXPECT_EQ(rows(e.ZusatzzeichenKuerzel), (Five{"", "'", "", "*", ""}));
    // Key 3 unticks the semicolon rule.
    EXPECT_EQ(e.SemikolonEndeHauptkomponenten, 0);
    // Status first, then - once the dialog is gone - the layout of the main window.
    EXPECT_EQ(log, QStringList({"StatusSchluesselAnzeigen 3", "HauptfensterAnordnen"}));
    // Reading the file back must give exactly the settings in memory, so no field is lost on the
    // way.
    EXPECT_EQ(settingsInFile(), e);
}

TEST_F(PretreatmentDialog, OkStoresTheFixedRangesOfKeysOneToFourAndTheTypedRangesOfKeyFive)
{
    struct Case {
        int key;
        // Left empty where nothing is typed; an empty `std::function` must not be called, hence
        // the test before the call.
        std::function<void(FEinstellungenVorbehandlung&)> edit;
        Five min, max, liste;
    };
    const Case cases[] = {
        // The boxes read "> 0" ... after the rule of key 1; the fixed numbers are stored.
        {1,
         [](FEinstellungenVorbehandlung& d) { ASSERT_EQ(d.I_min[0]->text(), "> 0"); },
         {"0", "5", "15", "25", "35"},
         {"5", "15", "25", "35", "40"},
         {"1", "2", "3", "4", "5"}},
        {2, {}, {"", "0", "15", "30", ""}, {"", "15", "30", "40", ""}, {"", "", "", "", ""}},
        {4, {}, {"", "0", "10", "30", ""}, {"", "10", "30", "40", ""}, {"", ")", "(", "!", ""}},
        // Key 5: whatever was typed, also one box alone.
        {5,
         [](FEinstellungenVorbehandlung& d) {
             // All ten boxes are emptied and then one is filled: a single entry is enough for the
             // table to be accepted, while a table with none is refused.
             for (size_t r = 0; r < 5; ++r) {
                 type(d.I_min[r], {});
                 type(d.I_max[r], {});
             }
             type(d.I_max[2], "33");
         },
         {"", "", "", "", ""},
         {"", "", "33", "", ""},
         {"''", "'", "", "-", "="}},
        {5,
         [](FEinstellungenVorbehandlung& d) { type(d.I_min[0], "2,5"); },
         {"2,5", "10", "20", "30", "40"},
         {"10", "20", "30", "40", "50"},
         {"''", "'", "", "-", "="}},
        {7, {}, {"", "", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        settings::resetEinstellungen();
        open([&](FEinstellungenVorbehandlung& d) {
            // The rule runs on a change of key. Key 1 is selected from the start, so the way to it
            // leads through key 2; the other keys are reached from key 1.
            selectKey(d, c.key == 1 ? 2 : 1);
            selectKey(d, c.key);
            if (c.edit)
                c.edit(d);
            click(d.OKButton);
            EXPECT_FALSE(d.isVisible());
        });
        const settings::Einstellungen& e = settings::einstellungen();
        // The key is read back from the flags with the same function that the status display uses.
        EXPECT_EQ(settings::GewaehlterSchluessel(), c.key);
        EXPECT_EQ(rows(e.ZusatzzeichenMin), c.min);
        EXPECT_EQ(rows(e.ZusatzzeichenMax), c.max);
        EXPECT_EQ(rows(e.ZusatzzeichenListe), c.liste);
        EXPECT_EQ(settingsInFile(), e);
    }
}

TEST_F(PretreatmentDialog, KeyFiveWithAnEmptyRangeTableIsRefusedAsAWholeAndChangesNothing)
{
    settings::Einstellungen& e = settings::einstellungen();
    // A state that is not the factory one, so that any partial store would show.
    e.UmwandelnKies = 0;
    e.BerechnungSchluff = 0;
    // A copy, not a second reference: `e` is the live object, and comparing it with itself would
    // prove nothing.
    const settings::Einstellungen before = e;
    open([&](FEinstellungenVorbehandlung& d) {
        selectKey(d, 5);
        for (size_t r = 0; r < 5; ++r) {
            type(d.I_min[r], {});
            // A blank counts as empty too, so a table of blanks and empty boxes is still refused.
            type(d.I_max[r], " ");
        }
        // Both buttons must refuse, and the settings are compared after each click so that a store
        // by the first is not blamed on the second.
        for (QPushButton* button : {d.UeButton, d.OKButton}) {
            click(button);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.Shape1->isVisible());
            // The red frame is the whole answer to an empty table; the list of messages is still
            // empty at the end.
            EXPECT_EQ(d.Shape1->borderColour, 0x000000FF);
            EXPECT_FALSE(d.Shape2->isVisible());
            EXPECT_EQ(settings::einstellungen(), before);
        }
        screenshot(d, QStringLiteral("petrography_dialog_FEinstellungenVorbehandlung_refused"));
        // Another key takes the red frame away.
        selectKey(d, 4);
        EXPECT_FALSE(d.Shape1->isVisible());
        click(d.CancelButton);
    });
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    // Neither the status nor the layout of the main window is touched by a refused or cancelled
    // dialog.
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A range box of key 5 is read as the grade's share in %: a text that is no number, or no share
// from 0 to 100, would leave the grade's shares at 0 without a word and is refused by name.
TEST_F(PretreatmentDialog, KeyFiveRefusesARangeThatIsNoShareAndNamesTheBox)
{
    // Numbers are typed with the decimal sign of the running locale, so the cases mean the same on
    // a machine set to comma or to point.
    const QString decimal = QLocale().decimalPoint();
    struct Case {
        QString text;
        QString reason; // empty: stored
    };
    // The limits 0 and 100 themselves are allowed, and a value just above, 100.0000001, is refused
    // without rounding. "1e400" is beyond the range of a double, so it counts as no number instead
    // of as a share that is too large.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("keine Zahl")},
        {QStringLiteral("-5"), QStringLiteral("zulässig sind 0 bis 100 %")},
        {QStringLiteral("500"), QStringLiteral("zulässig sind 0 bis 100 %")},
        {QStringLiteral("100") + decimal + QStringLiteral("5"), QStringLiteral("zulässig sind 0 bis 100 %")},
        {QStringLiteral("100") + decimal + QStringLiteral("0000001"), QStringLiteral("zulässig sind 0 bis 100 %")},
        {QStringLiteral("1e400"), QStringLiteral("keine Zahl")},
        {QStringLiteral("0"), {}},
        {QStringLiteral("100"), {}},
        {QStringLiteral("12") + decimal + QStringLiteral("5"), {}},
        {QString(), {}}, // no range for the grade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        settings::resetEinstellungen();
        // A file left by the previous case would make the check for a missing file fail, so it
        // goes first.
        QFile::remove(settingsFile());
        messages.messages.clear();
        settings::Einstellungen before;
        open([&](FEinstellungenVorbehandlung& d) {
            selectKey(d, 5);
            // Taken after key 5 is chosen and before anything is typed, so the later comparison
            // covers the typing, the refused OK and Cancel.
            before = settings::einstellungen();
            // Index 1 is grade 2, which the settings hold at index 2.
            type(d.I_max[1], c.text);
            click(d.OKButton);
            // Whether the dialog is still open tells the two outcomes apart: OK closes it after
            // storing and leaves it open after a refusal.
            EXPECT_EQ(d.isVisible(), !c.reason.isEmpty());
            if (d.isVisible()) {
                ASSERT_EQ(messages.messages.size(), 1);
                // The message names the box, quotes the text as it was typed and gives the reason,
                // with a carriage return between the heading and the entry.
                EXPECT_EQ(messages.messages[0].text,
                          QStringLiteral("Bitte korrigieren Sie diese Eingaben; es wurde nichts gespeichert:\r")
                              + feldname(d.I_max[1]) + QStringLiteral(": \u201E") + c.text
                              + QStringLiteral("\u201C \u2013 ") + c.reason);
                // The refused box has the focus, so the user can correct it at once.
                EXPECT_TRUE(d.I_max[1]->hasFocus());
                click(d.CancelButton);
            }
        });
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(messages.messages.isEmpty());
            EXPECT_EQ(settings::einstellungen().ZusatzzeichenMax[2], c.text);
            EXPECT_EQ(settingsInFile(), settings::einstellungen());
        } else {
            EXPECT_EQ(settings::einstellungen(), before);
            EXPECT_FALSE(QFile::exists(settingsFile()));
        }
    }
}

// The settings file keeps the ranges and marks of the grades in 34 bytes together: key 5's
// ranges typed longer are refused as a whole, rather than cut by the next save and read back as
// other ranges than those computed with now.
TEST_F(PretreatmentDialog, KeyFiveRangesLongerThanTheSettingsFileKeepsAreRefused)
{
    const QString decimal = QLocale().decimalPoint();
    // The table is written with commas; this puts in the locale's sign. Both are expected to be
    // one character, so the lengths counted below stay the same.
    const auto with = [&](const char* text) { return QString::fromLatin1(text).replace(QLatin1Char(','), decimal); };
    struct Case {
        Five min, max;
        int bytes; // with the marks of key 5 (5 bytes); 0: stored
    };
    // The sum is that of all ten boxes plus the marks of key 5, which are 5 characters long. The
    // first case gives 19 + 5 = 24 and the second 23 + 5 = 28, both within 34. The third has 21 in
    // the lower and 22 in the upper bounds, and 43 + 5 = 48 is too long.
    const Case cases[] = {
        // The factory's ranges of key 5: 19 bytes.
        {{"0", "10", "20", "30", "40"}, {"10", "20", "30", "40", "50"}, 0},
        // 23 bytes and the marks' 5.
        {{"2,5", "7,5", "15", "25", "35"}, {"7,5", "15", "25", "35", "40"}, 0},
        {{"2,25", "7,75", "12,25", "22,5", "32,5"}, {"7,75", "12,25", "22,5", "32,5", "45,25"}, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        settings::resetEinstellungen();
        QFile::remove(settingsFile());
        messages.messages.clear();
        const settings::Einstellungen before = settings::einstellungen();
        open([&](FEinstellungenVorbehandlung& d) {
            selectKey(d, 5);
            for (size_t r = 0; r < 5; ++r) {
                type(d.I_min[r], with(c.min[r].toLatin1().constData()));
                type(d.I_max[r], with(c.max[r].toLatin1().constData()));
            }
            click(d.OKButton);
            // No single box is wrong here; the total alone decides, so the message speaks of the
            // whole group.
            EXPECT_EQ(d.isVisible(), c.bytes != 0);
            if (d.isVisible()) {
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_EQ(messages.messages[0].text,
                          QStringLiteral("Bitte korrigieren Sie diese Eingaben; es wurde nichts gespeichert:\r"
                                         "Gewichtsanteil (min., max., Kürzel): zusammen %1 Zeichen \u2013 die "
                                         "Einstellungsdatei hat für sie 34 Zeichen Platz; bitte kürzer eingeben")
                              .arg(c.bytes));
                // The longest texts have five characters. Going grade by grade with the lower
                // bound first, "12,25" as upper bound of grade 2 comes before the same text as
                // lower bound of grade 3.
                EXPECT_TRUE(d.I_max[1]->hasFocus()); // the first of the longest boxes
                click(d.CancelButton);
            }
        });
        if (c.bytes == 0) {
            EXPECT_TRUE(messages.messages.isEmpty());
            // What the program computes with is what the next start reads.
            EXPECT_EQ(settingsInFile(), settings::einstellungen());
            EXPECT_EQ(settings::einstellungen().ZusatzzeichenMin[1], with(c.min[0].toLatin1().constData()));
        } else {
            EXPECT_EQ(settings::einstellungen(), before);
            EXPECT_FALSE(QFile::exists(settingsFile()));
        }
    }
}

TEST_F(PretreatmentDialog, ApplyIsTheDefaultButtonItStoresAndWritesAndCancelTakesNothingBack)
{
    open([&](FEinstellungenVorbehandlung& d) {
        click(d.Vorb_UmwandelnKies); // untick "Nebenbestandteil Kies/kiesig untergliedern"
        // With the focus on a check box no other push button takes Return for itself, so the key
        // reaches the default button.
        d.Vorb_UmwandelnKies->setFocus();
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        // An unticked box is stored as 0 and a ticked one as -1.
        EXPECT_EQ(settings::einstellungen().UmwandelnKies, 0);
        EXPECT_EQ(settingsInFile().UmwandelnKies, 0);
        // Apply refreshes the status but does not lay out the main window; that entry follows when
        // OK has closed the dialog.
        EXPECT_EQ(log, QStringList({"StatusSchluesselAnzeigen 1"}));
        // After apply under key 1 the semicolon box stays enabled.
        EXPECT_TRUE(d.Vorb_Semikolon->isEnabled());
        // A change made after Apply and then left with Escape, to show that Escape drops what came
        // later and keeps what was applied.
        click(d.Vorb_UmwandelnSand);
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    // Escape stored nothing more, and nothing was laid out.
    EXPECT_EQ(settings::einstellungen().UmwandelnKies, 0);
    EXPECT_EQ(settings::einstellungen().UmwandelnSand, -1);
    EXPECT_EQ(settingsInFile().UmwandelnSand, -1);
    EXPECT_EQ(log, QStringList({"StatusSchluesselAnzeigen 1"}));
}

TEST_F(PretreatmentDialog, EverySwitchIsShownAsMinusItsFlagAndStoredAsMinusItsTick)
{
    using E = settings::Einstellungen;
    struct Switch {
        // Pointers to members pair each setting with its box, so one loop can test all seven in
        // the same way.
        int16_t E::*flag;
        QCheckBox* FEinstellungenVorbehandlung::*box;
    };
    const Switch switches[] = {
        {&E::SemikolonEndeHauptkomponenten, &FEinstellungenVorbehandlung::Vorb_Semikolon},
        {&E::UmwandelnGrobSchluff, &FEinstellungenVorbehandlung::Vorb_UmwandelnGrobSchluff},
        {&E::UmwandelnKies, &FEinstellungenVorbehandlung::Vorb_UmwandelnKies},
        {&E::UmwandelnSand, &FEinstellungenVorbehandlung::Vorb_UmwandelnSand},
        {&E::UmwandelnKiesHK, &FEinstellungenVorbehandlung::Vorb_UmwandelnKies_HK},
        {&E::UmwandelnSandHK, &FEinstellungenVorbehandlung::Vorb_UmwandelnSand_HK},
        {&E::BerechnungSchluff, &FEinstellungenVorbehandlung::Vorb_BerechnungSchluff},
    };
    for (const Switch& s : switches) {
        for (int16_t flag : {int16_t(0), int16_t(-1)}) {
            // Factory settings have key 1 in force, under which all seven boxes are enabled; under
            // another key some clicks would have no effect.
            settings::resetEinstellungen();
            // The other switches get the opposite value: -1 - flag turns 0 into -1 and -1 into 0.
            // A box wired to the wrong setting would then show the wrong tick. The switch under
            // test is overwritten just below.
            for (const Switch& other : switches)
                settings::einstellungen().*other.flag = int16_t(-1 - flag);
            settings::einstellungen().*s.flag = flag;
            open([&](FEinstellungenVorbehandlung& d) {
                QCheckBox* box = d.*s.box;
                EXPECT_EQ(box->isChecked(), flag == -1) << box->objectName().toStdString();
                // One click reverses the tick, so a flag of 0 must be stored as -1 and a flag of
                // -1 as 0.
                click(box);
                click(d.OKButton);
            });
            EXPECT_EQ(settings::einstellungen().*s.flag, int16_t(-1 - flag));
            for (const Switch& other : switches) {
                if (other.flag != s.flag) {
                    // The others began with this same value, so the check says that they came
                    // through OK unchanged.
                    EXPECT_EQ(settings::einstellungen().*other.flag, int16_t(-1 - flag));
                }
            }
        }
    }
}

// ---- Component rule ---------------------------------------------------------------------------

class ComponentRuleDialog : public dialogtest::SettingsDialogTest {
protected:
    // Works like `open` of the other fixture, for the component rule dialog and its own status
    // callback.
    void open(const std::function<void(FEinstellungenKomponentenerkennung&)>& run)
    {
        drive = [run](QDialog& d) { run(static_cast<FEinstellungenKomponentenerkennung&>(d)); };
        SettingsDialogServices s = services();
        // The callback logs the displayed rule as it is at the moment of the call, so the log
        // shows whether that value was set before the status was refreshed.
        s.StatusReduktionAnzeigen = [this] {
            log << QStringLiteral("StatusReduktionAnzeigen %1")
                       .arg(settings::einstellungen().UeberschreitungRegelAnzeige);
        };
        EinstellungenKomponentenerkennungZeigen(s);
    }
};

TEST_F(ComponentRuleDialog, OpensWithTheStoredRuleOrNoneAndOkStoresTheChosenRule)
{
    struct Case {
        // Rule numbers 1 to 3 match Option1 to Option3; other numbers have no button.
        int16_t stored;
        QRadioButton* FEinstellungenKomponentenerkennung::*shown;  // nullptr: none selected
        QRadioButton* FEinstellungenKomponentenerkennung::*chosen; // nullptr: none chosen
        int16_t rule;
    };
    using D = FEinstellungenKomponentenerkennung;
    // The rows with a stored 7 and 0 open without a selection. The first is confirmed as it is and
    // keeps 7, the second gets rule 2 by a click.
    const Case cases[] = {
        {2, &D::Option2, &D::Option3, 3},
        {1, &D::Option1, &D::Option2, 2},
        {3, &D::Option3, &D::Option1, 1},
        // A value outside 1 to 3 selects nothing; OK without a choice keeps the rule.
        {7, nullptr, nullptr, 7},
        {0, nullptr, &D::Option2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings::resetEinstellungen();
        log.clear();
        settings::einstellungen().UeberschreitungRegel = c.stored;
        // The displayed rule starts at 1, so in every case that ends with another rule it must
        // have been copied by OK to pass.
        settings::einstellungen().UeberschreitungRegelAnzeige = 1;
        open([&](D& d) {
            EXPECT_EQ(d.windowTitle(), "Einstellungen Komponentenerkennung Petrographie");
            EXPECT_EQ(d.Frame1->title(), "Verhalten bei Überschreitung von 100 %");
            EXPECT_EQ(d.Option1->text(), "Nur Nebenkomponenten reduzieren");
            EXPECT_EQ(d.Option2->text(), "Nur Hauptkomponente(n) reduzieren");
            EXPECT_EQ(d.Option3->text(), "Alle Komponenten reduzieren");
            // Compares member pointers, not buttons: when `shown` is null no option equals it, and
            // all three must be unselected.
            for (QRadioButton* D::*o : {&D::Option1, &D::Option2, &D::Option3})
                EXPECT_EQ((d.*o)->isChecked(), o == c.shown) << (d.*o)->objectName().toStdString();
            if (c.stored == 2)
                screenshot(d, QStringLiteral("petrography_dialog_FEinstellungenKomponentenerkennung"));
            // A null member pointer must not be applied to the dialog, so the click is left out
            // when nothing is to be chosen.
            if (c.chosen)
                click(d.*c.chosen);
            // OK is the default button.
            QTest::keyClick(&d, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(settings::einstellungen().UeberschreitungRegel, c.rule);
        EXPECT_EQ(settings::einstellungen().UeberschreitungRegelAnzeige, c.rule);
        // The status comes first and the layout of the main window second, even when the rule was
        // not changed.
        EXPECT_EQ(log, QStringList({QStringLiteral("StatusReduktionAnzeigen %1").arg(c.rule), "HauptfensterAnordnen"}));
        EXPECT_EQ(settingsInFile().UeberschreitungRegel, c.rule);
    }
}

TEST_F(ComponentRuleDialog, CancelAndTheCloseBoxStoreNothingAndTheHelpLinkLightsUp)
{
    folder.putHelpPages({"einstellungen_vorbehandlung.html"});
    settings::einstellungen().UeberschreitungRegel = 2;
    const settings::Einstellungen before = settings::einstellungen();
    open([&](FEinstellungenKomponentenerkennung& d) {
        // A choice is made before Cancel so that the second opening can show that it was dropped.
        click(d.Option3);
        QLabel* link = d.link_hilfe_Vorb_Schluessel;
        EXPECT_EQ(link->objectName(), "link_hilfe_Vorb_Schlüssel");
        EXPECT_EQ(link->text(), "Hilfe öffnen");
        hover(link);
        EXPECT_EQ(kit::foreColour(link), kLinkFarbeMarkiert);
        // The top right corner is free of the link, and moving there must take the highlight away.
        hover(&d, QPoint(d.width() - 3, 3));
        EXPECT_EQ(kit::foreColour(link), kLinkFarbe);
        // The link has the same name as one in the pre-treatment dialog but opens another page,
        // the one on pre-treatment.
        click(link);
        click(d.CancelButton);
    });
    open([&](FEinstellungenKomponentenerkennung& d) {
        // Rule 2 is still selected, so the option clicked before Cancel has not lasted into this
        // opening.
        EXPECT_TRUE(d.Option2->isChecked());
        click(d.Option1);
        // Closing the window counts as Cancel: the click on Option1 is not stored either.
        d.close();
    });
    EXPECT_EQ(settings::einstellungen(), before);
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_vorbehandlung.html"}));
}

} // namespace
