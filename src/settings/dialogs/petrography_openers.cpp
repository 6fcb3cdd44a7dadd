/*
 * Opens two petrography settings dialogs, each by naming its dialog class to the
 * openSettingsDialog template, which receives the caller's services unchanged; neither function
 * returns a result.
 */
#include "settings/dialogs/petrography_openers.h"

#include "petrography/dialogs/component_rule_dialog.h"
#include "petrography/dialogs/pretreatment_dialog.h"

namespace settings::dialogs {

void EinstellungenVorbehandlungZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<petrography::dialogs::FEinstellungenVorbehandlung>(services);
}

void EinstellungenKomponentenerkennungZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<petrography::dialogs::FEinstellungenKomponentenerkennung>(services);
}

} // namespace settings::dialogs
