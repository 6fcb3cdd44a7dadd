#pragma once
// "Einstellungen Parameterberechnungen" (FEinstellungenParameterberechnungen): the kf method and
// its unit and inputs, the scheme of the permeability classes, the three porosity methods, the
// threshold percentage and the frost scheme. Each method is stored as the text of its list entry.
//
// The dialog guides the user: it enables the inputs the chosen kf method uses, marks in yellow
// the inputs the method needs, and shows a description and the formula of the chosen kf method
// and the formula (or a short text) of each chosen porosity method. These rules run once from the
// stored settings when the dialog is loaded, and again whenever the user picks an entry of one of
// the method lists or clicks the force box; typing into a list's edit field does not run them.
// They change no setting.
#include "gui/settings/settings_dialog.h"

#include <QHash>
#include <QStringList>

class QGroupBox;

namespace settings::dialogs {

// The entries of the dialog's lists, in list order.
const QStringList& kfVerfahrenEintraege();          // Verfahren
const QStringList& kfEinheitEintraege();            // kf_Einheiten
const QStringList& glimmergehaltEintraege();        // Glimmergehalt
const QStringList& gesamtporositaetEintraege();     // abs_poro
const QStringList& nutzporositaetEintraege();       // effekt_poro
const QStringList& durchflussporositaetEintraege(); // durchfl_poro
const QStringList& durchlaessigkeitEintraege();     // para_durchl
const QStringList& frostEintraege();                // Frost_Auswahl

class FEinstellungenParameterberechnungen : public SettingsDialog {
public:
    explicit FEinstellungenParameterberechnungen(const SettingsDialogServices& services);

    // Section "Berechnung Durchlässigkeitsbeiwert".
    QComboBox* Verfahren;
    QComboBox* kf_Einheiten;
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QComboBox* Glimmergehalt;
    QLineEdit* GWTemp;
    QLineEdit* poro_kf_wit;
    QComboBox* para_durchl;
    // Section "Berechnung Porenraum".
    QCheckBox* poro_grenzen_ignore;
    QLabel* Label19;
    QComboBox* abs_poro;
    QComboBox* effekt_poro;
    QComboBox* durchfl_poro;
    // Section "Sonstige Parameter".
    QLineEdit* Schrankenwert;
    QComboBox* Frost_Auswahl;

    // The information labels of the kf methods, the formula pictures and the text labels that
    // stand in a picture's place, by control name ("infolabel_beyer", "formel_beyer", ...).
    QWidget* item(const QString& name) const { return items_.value(name); }

protected:
    void showSettings() override;
    void storeSettings() override;
    void afterStore() override;

private:
    // The rules, for a method text (the stored one when loading, the list's when clicked).
    void kfVerfahrenRegel(const QString& verfahren, bool klick);
    void kfVerfahrenStufen3bis5(const QString& verfahren, bool klick);
    void porositaetRegel(const QStringList& eintraege, const QStringList& bilder, const QString& text);
    void erzwingenRegel(bool erzwingen);
    void ladeRegel();

    QHash<QString, QWidget*> items_;
    QButtonGroup* beyer_;
    // The kf unit before the last store, to convert the records' kf values when it changes.
    QString einheitVorher_;
    // Set when a store converted them: "Übernehmen" then has the sheet redrawn (OK does anyway).
    bool neuZeichnen_ = false;
};

// Opens the dialog (menu "&Parameterberechnungen...", F5, the status-bar label "kf-Wert-Verfahren:"
// and the links of the calculation-switches dialog).
void EinstellungenParameterberechnungenZeigen(const SettingsDialogServices& services = {});

} // namespace settings::dialogs
