/*
 * Binds each opener to its dialog class through the template openSettingsDialog, so that the
 * openers' header can be included without pulling in the definition of either dialog class.
 */
#include "gui/petrography/petrography_openers.h"

#include "gui/petrography/component_rule_dialog.h"
#include "gui/petrography/pretreatment_dialog.h"

namespace petrography::dialogs {

void EinstellungenVorbehandlungZeigen(const settings::dialogs::SettingsDialogServices& services)
{
    settings::dialogs::openSettingsDialog<FEinstellungenVorbehandlung>(services);
}

void EinstellungenKomponentenerkennungZeigen(const settings::dialogs::SettingsDialogServices& services)
{
    settings::dialogs::openSettingsDialog<FEinstellungenKomponentenerkennung>(services);
}

} // namespace petrography::dialogs
