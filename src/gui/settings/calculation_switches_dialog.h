#pragma once
// "Einstellungen Berechnungen" (FEinstellungenBerechnung): the sixteen calculation switches, one
// check box each, with the rule of every parameter and links to the parameter-methods dialog.
#include "gui/settings/settings_dialog.h"
#include "settings/settings.h"

#include <array>

namespace settings::dialogs {

// One switch as the dialog shows it, top to bottom.
struct CalculationSwitch {
    const char* box;              // check box name
    const char* caption;          // UTF-8
    int16_t Einstellungen::*flag; // the switch in the settings
    bool enabled;                 // false: shown and stored, but the user cannot change it
    bool visible;                 // false: hidden, yet shown, stored and set by "Alle an/aus"
    const char* rule;             // rule label text (UTF-8), empty: none
    const char* link;             // link to the parameter-methods dialog, empty: none
};

// The sixteen switches in the order of the dialog's rows.
const std::array<CalculationSwitch, 16>& calculationSwitches();

class FEinstellungenBerechnung : public SettingsDialog {
public:
    explicit FEinstellungenBerechnung(const SettingsDialogServices& services);

    // The check box of a switch by its box name.
    QCheckBox* box(const QString& name) const;

    QPushButton* select_all;
    QPushButton* select_none;

protected:
    void showSettings() override;
    void storeSettings() override;

private:
    // Ticks or clears the thirteen boxes that are not disabled (the hidden frost box included).
    void setAll(bool on);

    std::array<QCheckBox*, 16> boxes_{};
};

// Opens the dialog (menu "&Berechnungen...", F4).
void EinstellungenBerechnungZeigen(const SettingsDialogServices& services = {});

} // namespace settings::dialogs
