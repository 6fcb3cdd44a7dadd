/*
 * Runs the two petrography settings dialogs through the shared modal opener, which has the main
 * window redrawn only after OK.
 */
#include "gui/settings/petrography_openers.h"

#include "gui/petrography/component_rule_dialog.h"
#include "gui/petrography/pretreatment_dialog.h"

namespace settings::dialogs {

void EinstellungenVorbehandlungZeigen(const SettingsDialogServices& services)
{
    // The template constructs the dialog and calls runModal, so its full class definition must be
    // included here.
    openSettingsDialog<petrography::dialogs::FEinstellungenVorbehandlung>(services);
}

void EinstellungenKomponentenerkennungZeigen(const SettingsDialogServices& services)
{
    openSettingsDialog<petrography::dialogs::FEinstellungenKomponentenerkennung>(services);
}

} // namespace settings::dialogs
