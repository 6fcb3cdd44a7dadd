// The status bar: its texts, colours and struck-through marks from the settings, at the load
// and after the factory settings; the description key kept across a restart; the link labels'
// hover colour and their clicks.
#include "program_window_fixture.h"

#include "gui/mainwindow/status_bar.h"
#include "settings/settings_file.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using maintest::MainWindowTest;
using maintest::ProgramWindowTest;
using mainwindow::HMaske;

// Red is the lowest byte of a colour value and blue the third, so 0x000000FF is red and the links'
// 0x00FF0000 further down is blue.
constexpr int32_t kSchwarz = 0x00000000;
constexpr int32_t kRot = 0x000000FF;
constexpr int32_t kGrau = 0x00808080;

// Finds a control of the status bar by its object name. The callers use the result without a check
// for null, so the name has to be one the window has.
QWidget* control(const HMaske& w, const char* name)
{
    return maintest::statusControl(w, name);
}

QString text(const HMaske& w, const char* name)
{
    return maintest::statusText(w, name);
}

// Fore colour of a field (its text colour) or a label.
int32_t colour(const HMaske& w, const char* name)
{
    return maintest::statusColour(w, name);
}

// The mark is struck through by its font and not by its text, so the caption can be compared
// separately.
bool struck(const HMaske& w, const char* name)
{
    return control(w, name)->font().strikeOut();
}

// The order is shared with `settingOf` and `captions` in ConversionMarksFollowTheirSettings, which
// use the same index: G, g, S, s, gu.
const char* const kMarks[5] = {"status_info_3a", "status_info_3b", "status_info_3c", "status_info_3d",
                               "status_info_3e"};

// ---- Texts from the settings --------------------------------------------------------------

TEST_F(ProgramWindowTest, FactorySettingsAfterTheLoad)
{
    // No display function is called in this test: the texts and colours must come from the load
    // itself.
    const HMaske& w = *window;
    EXPECT_EQ(text(w, "status_info_1"), QStringLiteral("Symbolschlüssel Geologie"));
    EXPECT_EQ(text(w, "status_info_2"), QStringLiteral("deaktiviert"));
    EXPECT_EQ(colour(w, "status_info_2"), kSchwarz);
    // Stops before the fifth mark, which the factory settings switch off; it is checked on its own
    // below.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(struck(w, kMarks[i])) << kMarks[i];
        EXPECT_EQ(colour(w, kMarks[i]), kSchwarz) << kMarks[i];
    }
    EXPECT_TRUE(struck(w, "status_info_3e"));
    EXPECT_EQ(colour(w, "status_info_3e"), kGrau);
    EXPECT_EQ(text(w, "status_info_3e"), QStringLiteral("gu"));
    EXPECT_EQ(text(w, "status_info_4"), QStringLiteral("Nur NK reduziert"));
    EXPECT_EQ(text(w, "status_info_5"), QStringLiteral("automatisch ermittelt"));
    EXPECT_EQ(text(w, "status_info_6"), QStringLiteral("m/s"));
    EXPECT_EQ(colour(w, "status_info_6"), kSchwarz);
}

TEST_F(MainWindowTest, DescriptionKeyAndConversionField)
{
    const HMaske& w = open();
    struct Case {
        std::array<int16_t, 6> flags; // keys 1, 2, 3, 4, 5, 7
        const char* shown;
    };
    // The first three rows show key 1 for -1, for 1 and for no flag set at all. In {0, 1, 0, 0, 1,
    // 0} keys 2 and 5 are both set, and the field shows key 2.
    const Case cases[] = {
        {{-1, 0, 0, 0, 0, 0}, "Symbolschlüssel Geologie"}, {{1, 0, 0, 0, 0, 0}, "Symbolschlüssel Geologie"},
        {{0, 0, 0, 0, 0, 0}, "Symbolschlüssel Geologie"},  {{0, 1, 0, 0, 0, 0}, "DIN 14688-1 (2003)"},
        {{0, 1, 0, 0, 1, 0}, "DIN 14688-1 (2003)"},        {{0, 0, 1, 0, 0, 0}, "DIN 4022-1 (1987)"},
        {{0, 0, 0, 1, 0, 0}, "TGL 24408/05 (1978)"},       {{0, 0, 0, 0, 1, 0}, "TGL 23984 (1971)"},
        {{0, 0, 0, 0, 0, 1}, "DIN 4022-1 + Prozente"},
    };
    settings::Einstellungen& e = settings::einstellungen();
    for (const Case& c : cases) {
        // All six flags are replaced together, so none is left over from the case before.
        e.BeschreibungsSchluessel = c.flags;
        // Changing a setting does not touch the bar; the field follows when this function is
        // called.
        mainwindow::StatusSchluesselAnzeigen();
        EXPECT_EQ(text(w, "status_info_1"), QString::fromUtf8(c.shown)) << c.shown;
    }
    // Key 4 with the faulty conversion considered: the chosen key is shown, not the key applied.
    e.BeschreibungsSchluessel = {0, 0, 0, 1, 0, 0};
    // Here -1 means on and 0 means off. The 1 tried further down is neither.
    e.KonvertierungBeruecksichtigen = -1;
    mainwindow::StatusSchluesselAnzeigen();
    EXPECT_EQ(text(w, "status_info_1"), QStringLiteral("TGL 24408/05 (1978)"));
    EXPECT_EQ(text(w, "status_info_2"), QStringLiteral("aktiviert"));
    EXPECT_EQ(colour(w, "status_info_2"), kRot);
    // A value outside the rule leaves text and colour as they were.
    e.KonvertierungBeruecksichtigen = 1;
    mainwindow::StatusSchluesselAnzeigen();
    EXPECT_EQ(text(w, "status_info_2"), QStringLiteral("aktiviert"));
    EXPECT_EQ(colour(w, "status_info_2"), kRot);
    // After the ignored 1, a valid 0 still has to reach the field, in text and colour.
    e.KonvertierungBeruecksichtigen = 0;
    mainwindow::StatusSchluesselAnzeigen();
    EXPECT_EQ(text(w, "status_info_2"), QStringLiteral("deaktiviert"));
    EXPECT_EQ(colour(w, "status_info_2"), kSchwarz);
}

TEST_F(MainWindowTest, ConversionMarksFollowTheirSettings)
{
    const HMaske& w = open();
    settings::Einstellungen& e = settings::einstellungen();
    // Pointers into the live settings, so that writing through them changes what the display
    // function reads.
    int16_t* const settingOf[5] = {&e.UmwandelnKiesHK, &e.UmwandelnKies, &e.UmwandelnSandHK, &e.UmwandelnSand,
                                   &e.UmwandelnGrobSchluff};
    const char* const captions[5] = {"G", "g", "S", "s", "gu"};
    // The values come in the order 0, 1, -1. The 1 is tried while the mark is struck through, so a
    // mark that wrongly took it for "on" would lose its line and be noticed. The -1 then shows
    // that the mark can still change back.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(captions[i]);
        // Put back at the end of the round, so that the next mark is tested with the others at
        // their factory values.
        const int16_t factory = *settingOf[i];
        *settingOf[i] = 0;
        mainwindow::StatusSchluesselAnzeigen();
        EXPECT_TRUE(struck(w, kMarks[i]));
        EXPECT_EQ(colour(w, kMarks[i]), kGrau);
        // Another value keeps the mark as it is.
        *settingOf[i] = 1;
        mainwindow::StatusSchluesselAnzeigen();
        EXPECT_TRUE(struck(w, kMarks[i]));
        *settingOf[i] = -1;
        mainwindow::StatusSchluesselAnzeigen();
        EXPECT_FALSE(struck(w, kMarks[i]));
        EXPECT_EQ(colour(w, kMarks[i]), kSchwarz);
        EXPECT_EQ(text(w, kMarks[i]), QString::fromLatin1(captions[i])) << "the caption never changes";
        *settingOf[i] = factory;
    }
}

// Each table runs on the same window without a reset between rows. A row with an unknown value
// expects what the row before it left in the field, so the order of the rows is part of the test.
TEST_F(MainWindowTest, ReductionRuleKfMethodAndKfUnit)
{
    const HMaske& w = open();
    settings::Einstellungen& e = settings::einstellungen();
    struct Rule {
        int16_t value;
        const char* shown; // what the field reads afterwards
    };
    // Rule 1 comes last because its text is the one shown at the factory settings. Tested first,
    // it would pass even if the display did nothing.
    for (const Rule& r : {Rule{2, "Nur HK reduziert"}, Rule{3, "Alle Komp. reduziert"}, Rule{9, "Alle Komp. reduziert"},
                          Rule{1, "Nur NK reduziert"}}) {
        e.UeberschreitungRegelAnzeige = r.value;
        mainwindow::StatusReduktionAnzeigen();
        EXPECT_EQ(text(w, "status_info_4"), QString::fromUtf8(r.shown)) << r.value;
    }

    struct Method {
        const char* setting;
        const char* shown;
    };
    // "Casati (1959)" reads "Beyer (1964)" because that is the row above it; moved elsewhere it
    // would need another expected text. The automatic choice comes last, since the field starts
    // with its text, and it differs from the setting: "ermitteln" is stored, "ermittelt" is shown.
    const Method methods[] = {
        {"Hazen (1892)", "Hazen (1892)"},
        {"Beyer (1964)", "Beyer (1964)"},
        {"Casati (1959)", "Beyer (1964)"}, // not in the list: the field keeps its text
        {"Bialas / USBSC (1936)", "Bialas / USBSC (1936)"},
        {"Zieschang (1964)", "Zieschang (1964)"},
        {"Kaubisch (1986)", "Kaubisch (1986)"},
        {"Wittmann (1980)", "Wittmann (1980)"},
        {"Seiler (1973)", "Wittmann (1980)"},
        {"Seelheim (1880)", "Seelheim (1880)"},
        {"hazen (1892)", "Seelheim (1880)"}, // compared exactly
        {"automatisch ermitteln", "automatisch ermittelt"},
    };
    for (const Method& m : methods) {
        e.KfVerfahren = QString::fromUtf8(m.setting);
        mainwindow::StatusKfAnzeigen();
        EXPECT_EQ(text(w, "status_info_5"), QString::fromUtf8(m.shown)) << m.setting;
    }

    struct Unit {
        const char* setting;
        const char* shown;
        int32_t colour;
    };
    // Black is for m/s; the other units of the list are red. "M/S" differs from a known unit in
    // case alone and leaves "m/Jahr" in red, so units are compared exactly, as the methods are.
    const Unit units[] = {
        {"cm/s", "cm/s", kRot},     {"m/s", "m/s", kSchwarz},
        {"m/Tag", "m/Tag", kRot},   {"m/h", "m/Tag", kRot}, // not a unit of the list: text and colour stay
        {"m/Jahr", "m/Jahr", kRot}, {"M/S", "m/Jahr", kRot},
    };
    for (const Unit& u : units) {
        e.KfEinheit = QString::fromUtf8(u.setting);
        mainwindow::StatusKfAnzeigen();
        EXPECT_EQ(text(w, "status_info_6"), QString::fromUtf8(u.shown)) << u.setting;
        EXPECT_EQ(colour(w, "status_info_6"), u.colour) << u.setting;
    }
}

// The bar has to follow the factory settings by itself: no display function is called after F9.
TEST_F(ProgramWindowTest, FactorySettingsBringBackTheUnitInBlack)
{
    settings::einstellungen().KfEinheit = QStringLiteral("cm/s");
    mainwindow::StatusKfAnzeigen();
    // Makes sure the field was red before the key. Otherwise the black found afterwards would
    // prove nothing about F9.
    ASSERT_EQ(colour(*window, "status_info_6"), kRot);
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_EQ(text(*window, "status_info_6"), QStringLiteral("m/s"));
    EXPECT_EQ(colour(*window, "status_info_6"), kSchwarz);
}

// The window is read through `*window` each time and not through a reference kept from the start,
// because the restart replaces it.
TEST_F(ProgramWindowTest, ChosenKeyIsShownAgainAfterARestart)
{
    // As the pre-treatment dialog confirms key 3: the flags, the field, the settings file.
    settings::einstellungen().BeschreibungsSchluessel = {0, 0, 1, 0, 0, 0};
    mainwindow::StatusSchluesselAnzeigen();
    EXPECT_EQ(text(*window, "status_info_1"), QStringLiteral("DIN 4022-1 (1987)"));
    // The settings have to be in the file before the program ends. If saving fails, the restart
    // has nothing to bring back, so the test stops here.
    ASSERT_TRUE(settings::EinstellungenSpeichern());

    end();
    start();
    EXPECT_EQ(text(*window, "status_info_1"), QStringLiteral("DIN 4022-1 (1987)"));
}

// ---- Link labels ----------------------------------------------------------------------------

TEST_F(MainWindowTest, LinkLabelsLightUpUnderThePointerAndOpenTheirDialogs)
{
    HMaske& w = open();
    const char* const links[] = {"status_label_1", "status_label_2", "status_label_3", "status_label_5"};
    // A point of the bare window surface, right of the last field.
    const QWidget* last = control(w, "status_info_6");
    // Six pixels to the right of the field, at half its height. geometry() is given in the
    // coordinates of the field's parent, and the point is used below in those of `client`.
    const QPoint bare(last->geometry().right() + 6, last->geometry().center().y());
    // childAt gives null where no child widget lies. If a control covered the point, the moves to
    // it would not reach the bare surface and the labels would stay lit.
    ASSERT_EQ(w.client->childAt(bare), nullptr);

    for (const char* name : links) {
        SCOPED_TRACE(name);
        QWidget* label = control(w, name);
        QTest::mouseMove(label, label->rect().center());
        EXPECT_EQ(kit::foreColour(label), 0x00FF8080);
        EXPECT_EQ(label->cursor().shape(), Qt::WhatsThisCursor);
        // Straight onto a field: the label stays light blue.
        QTest::mouseMove(control(w, "status_info_1"));
        // Leaving the label is not what resets it. The reset comes with the pointer's move over
        // the bare surface.
        EXPECT_EQ(kit::foreColour(label), 0x00FF8080);
        // After this move all four links are checked, not just the current one, so each round
        // starts with none lit.
        QTest::mouseMove(w.client, bare);
        for (const char* other : links)
            EXPECT_EQ(kit::foreColour(control(w, other)), 0x00FF0000) << other;
    }

    struct Click {
        const char* control;
        QStringList opened;
    };
    // Three labels lead to the same dialog and the fourth to another. The fields beside them open
    // nothing, which the empty lists stand for.
    const Click clicks[] = {
        {"status_label_1", {"EinstellungenVorbehandlungZeigen"}},
        {"status_label_2", {"EinstellungenVorbehandlungZeigen"}},
        {"status_label_3", {"EinstellungenVorbehandlungZeigen"}},
        {"status_label_5", {"EinstellungenParameterberechnungenZeigen"}},
        {"status_info_1", {}},
        {"status_info_3a", {}},
        {"status_info_5", {}},
    };
    for (const Click& c : clicks) {
        // Emptied before every click, so that the comparison covers this click alone and a second
        // or unexpected dialog would show.
        log.clear();
        QTest::mouseClick(control(w, c.control), Qt::LeftButton);
        EXPECT_EQ(log, c.opened) << c.control;
    }
}

} // namespace
