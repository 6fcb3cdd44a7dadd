#pragma once
// The settings dialogs that the program opens from its menus (F2 ... F8 and the file-type window),
// each by its form's name and the function that opens it, for tests that go through all of them.
#include "gui/mainwindow/file_type_window.h"
#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/petrography/petrography_openers.h"

#include <vector>

namespace dialogtest {

struct SettingsDialogOpener {
    const char* name;
    void (*opener)(const settings::dialogs::SettingsDialogServices&);
};

// The settings dialogs with a page of settings; `withFileTypeWindow` adds "FEinstellungenDatei",
// the small window of the standard file type.
inline std::vector<SettingsDialogOpener> settingsDialogOpeners(bool withFileTypeWindow)
{
    using namespace settings::dialogs;
    std::vector<SettingsDialogOpener> openers{
        {"FEinstellungenVorbehandlung", petrography::dialogs::EinstellungenVorbehandlungZeigen},
        {"FEinstellungenKomponentenerkennung", petrography::dialogs::EinstellungenKomponentenerkennungZeigen},
        {"FEinstellungenBerechnung", EinstellungenBerechnungZeigen},
        {"FEinstellungenParameterberechnungen", EinstellungenParameterberechnungenZeigen},
        {"FEinstellungenKopfBeschriftung", EinstellungenKopfBeschriftungZeigen},
        {"FEinstellungenDatenblatt", EinstellungenDatenblattZeigen},
        {"FEinstellungenDiagramm", EinstellungenDiagrammZeigen},
    };
    if (withFileTypeWindow)
        openers.push_back({"FEinstellungenDatei", mainwindow::EinstellungenDateiZeigen});
    return openers;
}

} // namespace dialogtest
