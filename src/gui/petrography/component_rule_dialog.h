#pragma once
// The dialog "FEinstellungenKomponentenerkennung" ("Einstellungen Komponentenerkennung
// Petrographie"): the rule by which measured class fractions that add up to more than 100 % are
// reduced (UeberschreitungRegel: 1 only the secondary components, 2 only the main component(s),
// 3 all components). The opener selects the option of the stored rule (none for another value);
// OK stores the selected rule and its status-bar copy, refreshes status field 4, writes the
// settings file, closes the dialog and has the main window laid out. Records already computed
// keep their results until they are computed again.
#include "gui/settings/settings_dialog.h"

class QButtonGroup;

namespace petrography::dialogs {

class FEinstellungenKomponentenerkennung : public settings::dialogs::SettingsDialog {
public:
    explicit FEinstellungenKomponentenerkennung(const settings::dialogs::SettingsDialogServices& services);

    QGroupBox* Frame1;
    QButtonGroup* regel;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QLabel* link_hilfe_Vorb_Schluessel; // "link_hilfe_Vorb_Schlüssel"

protected:
    void showSettings() override;
    void storeSettings() override;
    void afterStore() override;
};

} // namespace petrography::dialogs
