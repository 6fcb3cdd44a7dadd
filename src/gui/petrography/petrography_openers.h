#pragma once
// The openers of the two petrography dialogs: the description key with the pre-treatment
// switches (menu "&Vorbehandlung Petrographie...", F2, and the status-bar labels "Schlüssel:",
// "Konvertierung:", "Umwandlung:") and the rule for class fractions above 100 % (menu
// "&Komponentenerkennung Petrographie...", F3). Each builds its dialog afresh, fills it from the
// settings, shows it modally and returns when it is closed; after an OK the main window is laid
// out and redrawn. Neither opener stores a setting.
#include "gui/settings/settings_dialog.h"

namespace petrography::dialogs {

void EinstellungenVorbehandlungZeigen(const settings::dialogs::SettingsDialogServices& services);
void EinstellungenKomponentenerkennungZeigen(const settings::dialogs::SettingsDialogServices& services);

} // namespace petrography::dialogs
