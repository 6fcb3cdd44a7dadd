#pragma once
// "Einstellungen Datenblatt" (FEinstellungenDatenblatt): size and place of the data sheet on the
// page, its heading and its "Keine Berechnung" notice with the notice's colour, and its three font
// sizes. The controls have no rules between them.
#include "gui/settings/settings_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace settings::dialogs {

class FEinstellungenDatenblatt : public SettingsDialog {
public:
    explicit FEinstellungenDatenblatt(const SettingsDialogServices& services);

    QLineEdit* E_BreiteDatenblatt;
    QLineEdit* E_HoeheDatenblatt; // "E_HöheDatenblatt"
    QLineEdit* E_AnfangLinks;
    QLineEdit* E_AnfangOben;
    QCheckBox* E_KeineBerechnung;
    QCheckBox* E_Ueberschrift; // "E_Überschrift"
    QComboBox* E_SchriftgrUeS; // "E_SchriftgrÜS"
    QComboBox* E_SchriftGrKopf;
    QComboBox* E_SchriftgroesseListe; // "E_SchriftgrößeListe"
    QLineEdit* E_FarbeKeineBerechnung;
    QPushButton* AwFarbeKeineBerechnung;
    QLabel* link_hilfe_EinstDatenblatt;

protected:
    void showSettings() override;
    void storeSettings() override;
};

// Opens the dialog (menu "&Datenblatt...", F7).
void EinstellungenDatenblattZeigen(const SettingsDialogServices& services = {});

} // namespace settings::dialogs
