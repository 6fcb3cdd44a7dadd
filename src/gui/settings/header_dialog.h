#pragma once
// "Einstellungen Kopfdaten Diagramm und Datenblatt" (FEinstellungenKopfBeschriftung): the header
// data that the grain-size diagram and the data sheet print above the sheet - title, company name
// and address, sampler, kind of sampling, the dates of issue and of sampling - and for six of them
// whether they are shown. A sizable window; its controls have no rules between them.
#include "gui/settings/settings_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace settings::dialogs {

class FEinstellungenKopfBeschriftung : public SettingsDialog {
public:
    explicit FEinstellungenKopfBeschriftung(const SettingsDialogServices& services);

    QLineEdit* E_Ueberschrift; // "E_Überschrift"
    QLineEdit* E_DatumAusf;
    QCheckBox* E_DatumAusfAnzeigen;
    QLineEdit* E_DatumProbe;
    QCheckBox* E_DatumProbeAnzeigen;
    QLineEdit* E_ArtProbe;
    QCheckBox* E_ArtProbeAnzeigen;
    QLineEdit* E_Firmenname;
    QCheckBox* E_FirmennameAnzeigen;
    QLineEdit* E_Firmenadesse1;
    QLineEdit* E_Firmenadesse2;
    QCheckBox* E_FirmenadresseAnzeigen;
    QLineEdit* E_Probenehmer;
    QCheckBox* E_ProbenehmerAnzeigen;
    QLabel* link_hilfe_EinstDatenblatt;

protected:
    void showSettings() override;
    void storeSettings() override;
};

// Opens the dialog (menu "K&opfdaten Diagramm und Datenblatt...", F6).
void EinstellungenKopfBeschriftungZeigen(const SettingsDialogServices& services = {});

} // namespace settings::dialogs
