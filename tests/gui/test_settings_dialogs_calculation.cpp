// "Einstellungen Berechnungen": the sixteen calculation switches.
#include "settings_dialog_fixture.h"

#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"

#include <QLabel>

using namespace settings::dialogs;
using dialogtest::click;
using dialogtest::pick;

namespace {

// Drives the calculation switches dialog through its real controls and compares three places: the
// ticks, the live settings and the settings file. Each test sets flags first, opens the dialog
// with a callback that clicks while it is shown, and checks the result after it has closed. A flag
// holds -1 for on and 0 for off, so a box shows and stores the negated value. The tests walk the
// dialog's own switch table, so a new row is covered by the loops without a new test.
class CalculationSwitchesDialog : public dialogtest::SettingsDialogTest {
protected:
    void open(std::function<void(FEinstellungenBerechnung&)> run)
    {
        openWith<FEinstellungenBerechnung>(&EinstellungenBerechnungZeigen, std::move(run));
    }

    // The table row holds a pointer to a member, applied here to the live settings. The result is
    // a reference, so assigning to it changes the setting itself.
    static int16_t& flag(const CalculationSwitch& s) { return settings::einstellungen().*s.flag; }
};

// Every switch is tried as the only one off and then as the only one on. A box tied to a
// neighbour's flag would therefore show the wrong state in at least one round.
TEST_F(CalculationSwitchesDialog, EachBoxShowsMinusItsFlagAndStoresMinusItsState)
{
    for (const CalculationSwitch& s : calculationSwitches()) {
        SCOPED_TRACE(s.box);
        // This switch off, every other one on (their default).
        settings::resetEinstellungen();
        flag(s) = 0;
        open([&](FEinstellungenBerechnung& d) {
            for (const CalculationSwitch& other : calculationSwitches()) {
                QCheckBox* box = d.box(QString::fromLatin1(other.box));
                ASSERT_NE(box, nullptr);
                // Comparing the member pointers tells whether this is the row under test: its box
                // must be clear and all others ticked.
                EXPECT_EQ(box->isChecked(), other.flag != s.flag) << other.box;
            }
            click(d.OKButton);
        });
        // OK without a click must write the 0 back as 0, for the disabled switches too.
        EXPECT_EQ(flag(s), 0);

        // The other way round: this one on, every other one off; a tick by the user stores -1.
        for (const CalculationSwitch& other : calculationSwitches())
            flag(other) = 0;
        flag(s) = -1;
        open([&](FEinstellungenBerechnung& d) {
            QCheckBox* box = d.box(QString::fromLatin1(s.box));
            EXPECT_TRUE(box->isChecked());
            for (const CalculationSwitch& other : calculationSwitches()) {
                if (other.flag != s.flag) {
                    EXPECT_FALSE(d.box(QString::fromLatin1(other.box))->isChecked()) << other.box;
                }
            }
            // The state is set directly because the loop also reaches the disabled boxes, which
            // ignore a mouse click.
            box->setChecked(false);
            click(d.OKButton);
        });
        EXPECT_EQ(flag(s), 0);
        for (const CalculationSwitch& other : calculationSwitches())
            EXPECT_EQ(flag(other), 0) << other.box;
    }
}

// The frost box is hidden but still follows the two buttons for all switches, while the disabled
// boxes are left out by them.
TEST_F(CalculationSwitchesDialog, DisabledBoxesShowAndKeepTheirFlagsTheHiddenFrostBoxGoesWithAllOnAndOff)
{
    settings::Einstellungen& e = settings::einstellungen();
    // The three disabled switches in a mixed state.
    e.SysCalcUMaxMin = 0;
    // This one is on and the other two are off, so "Alle aus" would be caught changing this one
    // and "Alle an" changing the others.
    e.SysCalcKf = -1;
    e.SysCalcKfMaxMin = 0;
    open([&](FEinstellungenBerechnung& d) {
        for (const char* name : {"E_sys_calc_UMaxMin", "E_sys_calc_kf", "E_sys_calc_kfmaxmin"}) {
            EXPECT_FALSE(d.box(name)->isEnabled()) << name;
            EXPECT_FALSE(d.box(name)->isHidden()) << name;
        }
        // "Durchlässigkeitsbeiwert (kf-Wert)" cannot be switched off by a click.
        click(d.box("E_sys_calc_kf"));
        EXPECT_TRUE(d.box("E_sys_calc_kf")->isChecked());
        EXPECT_TRUE(d.box("E_sys_calc_frost")->isHidden());
        EXPECT_TRUE(d.findChild<QLabel*>("Regel_frost")->isHidden());

        click(d.select_none);
        // Nothing is stored before OK.
        EXPECT_EQ(e.SysCalcFrost, -1);
        EXPECT_EQ(e.SysCalcP, -1);
        click(d.OKButton);
    });
    // Enabled switches end at 0. The disabled ones keep their starting values, which is -1 for
    // SysCalcKf and 0 for the other two.
    for (const CalculationSwitch& s : calculationSwitches())
        EXPECT_EQ(flag(s), s.enabled ? 0 : (s.flag == &settings::Einstellungen::SysCalcKf ? -1 : 0)) << s.box;
    EXPECT_EQ(e.SysCalcFrost, 0); // hidden, yet switched off

    open([&](FEinstellungenBerechnung& d) {
        click(d.select_all);
        click(d.OKButton);
    });
    for (const CalculationSwitch& s : calculationSwitches()) {
        if (s.enabled) {
            EXPECT_EQ(flag(s), -1) << s.box;
        }
    }
    EXPECT_EQ(e.SysCalcFrost, -1);
    EXPECT_EQ(e.SysCalcUMaxMin, 0);
    EXPECT_EQ(e.SysCalcKf, -1);
    EXPECT_EQ(e.SysCalcKfMaxMin, 0);
    // The whole structure is compared, so a setting of another dialog lost while writing would
    // show up here as well.
    EXPECT_EQ(settingsInFile(), e);

    // "Alle aus" followed by "Abbrechen" changes nothing.
    open([&](FEinstellungenBerechnung& d) {
        click(d.select_none);
        click(d.CancelButton);
    });
    EXPECT_EQ(e.SysCalcP, -1);
}

TEST_F(CalculationSwitchesDialog, RowsCaptionsRulesAndLinksStandInTheOrderOfTheDialog)
{
    // The pages must exist in the test folder before the links are clicked near the end of the
    // callback.
    folder.putHelpPages({"einstellungen_calc.html", "literatur.html"});
    open([&](FEinstellungenBerechnung& d) {
        // Starts below zero so that a first box at the very top, at 0, still counts as lower than
        // its predecessor.
        double previousTop = -1.0;
        int links = 0;
        for (const CalculationSwitch& s : calculationSwitches()) {
            SCOPED_TRACE(s.box);
            QCheckBox* box = d.box(QString::fromLatin1(s.box));
            EXPECT_EQ(box->text(), QString::fromUtf8(s.caption));
            const double top = kit::twipsGeometry(box).top;
            // Strictly greater: two boxes on one row, or a table order that differs from the
            // dialog's, fail here.
            EXPECT_GT(top, previousTop);
            previousTop = top;
            // An empty text in the table means that the switch has no rule label, so there is
            // nothing to look for.
            if (*s.rule) {
                // The prefix "E_sys_calc_" has 11 characters. Cutting it off turns
                // "E_sys_calc_frost" into "frost", and the label is then "Regel_frost".
                auto* rule = d.findChild<QLabel*>(QStringLiteral("Regel_") + QString::fromLatin1(s.box).mid(11));
                ASSERT_NE(rule, nullptr);
                EXPECT_EQ(rule->text(), QString::fromUtf8(s.rule));
                EXPECT_EQ(kit::foreColour(rule), 0x00808080);
                // The label may sit slightly off its box: 30 twips are 2 pixels at 96 dpi.
                EXPECT_NEAR(kit::twipsGeometry(rule).top, top, 30.0);
            }
            if (*s.link) {
                auto* link = d.findChild<QLabel*>(QString::fromLatin1(s.link));
                ASSERT_NE(link, nullptr);
                EXPECT_EQ(link->text(), "Formular: Parameterberechnung (F5)");
                EXPECT_EQ(kit::foreColour(link), kLinkFarbe);
                EXPECT_TRUE(link->font().underline());
                EXPECT_TRUE(d.hoverLabels().contains(link));
                ++links;
            }
        }
        // Counted because rows without a link are skipped silently; a link name lost from the
        // table would otherwise go unnoticed.
        EXPECT_EQ(links, 5);
        EXPECT_EQ(d.windowTitle(), "Einstellungen Berechnungen");
        EXPECT_EQ(d.select_all->text(), "Alle an");
        EXPECT_EQ(d.select_none->text(), "Alle aus");
        auto* note = d.findChild<QLabel*>("Label_Hinweis");
        EXPECT_EQ(note->text(), "Nach Änderung der Formulareinstellungen müssen Sie die Berechnung aller "
                                "Datensätze erneut starten.");
        EXPECT_EQ(kit::foreColour(note), kRot);
        click(d.findChild<QLabel*>("link_hilfe_EinstBerechnung"));
        click(d.findChild<QLabel*>("Label22"));
        screenshot(d, QStringLiteral("settings_dialog_FEinstellungenBerechnung"));
        click(d.CancelButton);
    });
    EXPECT_EQ(shell.opened, QStringList({folder.path() + "/Hilfe/files/einstellungen_calc.html",
                                         folder.path() + "/Hilfe/files/literatur.html"}));
}

// Two switches are used so that each way of storing has its own proof: SysCalcE through the apply
// button, SysCalcC through Enter.
TEST_F(CalculationSwitchesDialog, EnterPressesOkAndApplyWritesTheFileWhileTheDialogStaysOpen)
{
    settings::Einstellungen& e = settings::einstellungen();
    open([&](FEinstellungenBerechnung& d) {
        click(d.box("E_sys_calc_e"));
        click(d.UeButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(e.SysCalcE, 0);
        EXPECT_EQ(settingsInFile().SysCalcE, 0);
        click(d.box("E_sys_calc_C"));
        d.box("E_sys_calc_C")->setFocus();
        // The key goes to a focused check box, not to the button, so the dialog has to pass Return
        // on to OK.
        QTest::keyClick(d.box("E_sys_calc_C"), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(e.SysCalcC, 0);
    EXPECT_EQ(settingsInFile().SysCalcC, 0);
    // Settings were stored twice, yet the main window is laid out just once.
    EXPECT_EQ(log, QStringList({"HauptfensterAnordnen"}));
}

TEST_F(CalculationSwitchesDialog, TheParameterDialogOpensAboveFromEveryLinkAndItsOkLeavesThisDialogsTicksPending)
{
    settings::Einstellungen& e = settings::einstellungen();
    for (const char* link : {"Label16", "Label17", "Label18", "Label18a", "Label20"}) {
        SCOPED_TRACE(link);
        // Without the reset, the method stored through the previous link would satisfy the checks
        // for this one. The reference e is used again afterwards, so the reset has to refill the
        // same object.
        settings::resetEinstellungen();
        shown.clear();
        log.clear();
        FEinstellungenBerechnung* outer = nullptr;
        // Runs once for each dialog and is nested: the click on the link opens the second dialog,
        // whose run ends before the click returns to the first. That is why the checks after the
        // click can already see the second dialog's results.
        drive = [&](QDialog& dialog) {
            if (dialog.objectName() == "FEinstellungenBerechnung") {
                auto& d = static_cast<FEinstellungenBerechnung&>(dialog);
                outer = &d;
                click(d.box("E_sys_calc_p")); // a pending tick
                click(d.findChild<QLabel*>(QString::fromLatin1(link)));
                // Back in this dialog: the main window was laid out while this dialog stayed open,
                // the tick is still pending, the other dialog's values are stored.
                EXPECT_EQ(log, QStringList({"StatusKfAnzeigen Hazen (1892) / m/s", "HauptfensterAnordnen"}));
                EXPECT_TRUE(d.isVisible());
                EXPECT_FALSE(d.box("E_sys_calc_p")->isChecked());
                EXPECT_EQ(e.SysCalcP, -1);
                EXPECT_EQ(e.KfVerfahren, "Hazen (1892)");
                click(d.CancelButton);
                // Leaves before the cast below, which is valid only for the parameter dialog.
                return;
            }
            auto& p = static_cast<FEinstellungenParameterberechnungen&>(dialog);
            EXPECT_EQ(p.parentWidget(), outer);
            EXPECT_TRUE(outer->isVisible());
            pick(p.Verfahren, "Hazen (1892)");
            click(p.OKButton);
        };
        EinstellungenBerechnungZeigen(services());
        EXPECT_EQ(shown, QStringList({"FEinstellungenBerechnung", "FEinstellungenParameterberechnungen"}));
        EXPECT_EQ(e.SysCalcP, -1);
        EXPECT_EQ(e.KfVerfahren, "Hazen (1892)");
        EXPECT_EQ(settingsInFile().KfVerfahren, "Hazen (1892)");
        // The same two entries as inside the callback, so cancelling the outer dialog added no
        // further layout.
        EXPECT_EQ(log, QStringList({"StatusKfAnzeigen Hazen (1892) / m/s", "HauptfensterAnordnen"}));
    }
}

TEST_F(CalculationSwitchesDialog, OpenedOnChangedSettingsOneClickAndOkReachTheSettingsFile)
{
    settings::Einstellungen& e = settings::einstellungen();
    e.SysCalcStat = 0;
    e.SysCalcDk = 0;
    e.SysCalcUMaxMin = 0;
    e.KfVerfahren = "Casati (1959)"; // a setting of another dialog, written through unchanged
    open([&](FEinstellungenBerechnung& d) {
        EXPECT_FALSE(d.box("E_sys_calc_Stat")->isChecked());
        click(d.box("E_sys_calc_dg"));
        click(d.OKButton);
    });
    // Memory is put back to the defaults before loading, so the changed values checked below can
    // only have come from the file.
    settings::resetEinstellungen();
    settings::EinstellungenLaden();
    EXPECT_EQ(e.SysCalcDg, 0);
    EXPECT_EQ(e.SysCalcStat, 0);
    EXPECT_EQ(e.SysCalcDk, 0);
    EXPECT_EQ(e.SysCalcUMaxMin, 0);
    // Neither changed nor clicked, so it must come back with its default.
    EXPECT_EQ(e.SysCalcP, -1);
    EXPECT_EQ(e.KfVerfahren, "Casati (1959)");
}

} // namespace
