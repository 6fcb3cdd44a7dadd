#pragma once
// "Einstellungen Diagramm" (FEinstellungenDiagramm): every setting of the grain-size diagram -
// curves, lines and marks with their colours, both axes, the fractionation band, grid, legend and
// statistics table, font sizes, and the size and place of the diagram on the page.
//
// Some controls depend on others (the enable rules A to G below). A rule runs when its trigger
// changes, by a click or when the opener gives the trigger its setting, so the opener copies the
// settings in a fixed order; the window's load runs a fixed sequence of rules on the empty
// controls, and the opener ends with two closing rules.
//
// Under description key 7 (one estimate only) the envelope boxes are shown clear and disabled;
// the settings change only by OK, which then stores both envelopes off.
#include "gui/settings/settings_dialog.h"

#include <QFont>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace settings::dialogs {

class FEinstellungenDiagramm : public SettingsDialog {
public:
    explicit FEinstellungenDiagramm(const SettingsDialogServices& services);

    // The form names many of these controls "E__<name>": here they have one underscore, since a
    // name with two is reserved in C++; their object names keep the form's ("E__Bieske").

    // ---- "Darstellung" ------------------------------------------------------------------------
    QCheckBox* E_Kornsummenkurve;
    QLineEdit* E_FarbeKornsumme;
    QPushButton* AwFarbeKornsummenkurve;
    QCheckBox* E_FarbeLOrdZ;
    QCheckBox* E_HuellkOben; // "E__HüllkOben"
    QLineEdit* E_FarbeObGr;
    QPushButton* AwFarbeObGr;
    QLabel* Label13;
    QCheckBox* E_HuellkUnten;       // "E__HüllkUnten"
    QCheckBox* E_Rueckstandskurve;  // "E__Rückstandskurve"
    QLineEdit* E_FarbeRueckstand;   // "E__FarbeRückstand"
    QPushButton* AwFarbeRueckstand; // "AwFarbeRückstand"
    QCheckBox* E_FarbeROrdZ;
    QCheckBox* E_SaeulenZeichnen;  // "E_SäulenZeichnen"
    QLineEdit* E_FarbeSaeule135;   // "E__FarbeSäule135"
    QPushButton* AwFarbeSaeule135; // "AwFarbeSäule135"
    QLabel* Label14;
    QLineEdit* E_FarbeSaeule246;   // "E__FarbeSäule246"
    QPushButton* AwFarbeSaeule246; // "AwFarbeSäule246"
    QLabel* Label15;
    QCheckBox* E_Bieske;
    QLineEdit* E_FarbeBieske;
    QPushButton* AwFarbeBieske;
    QCheckBox* E_SchnittpD80;
    QLineEdit* E_FarbeSchnittpD80;
    QPushButton* AwFarbeSchnittpD80;
    QLabel* Label16;
    QCheckBox* E_KeineBerechnung;
    QLineEdit* E_KeineBerechnungFarbe;
    QPushButton* AwKeineBerechnungFarbe;
    QCheckBox* E_Stuetzstellen; // "E__Stützstellen"
    QCheckBox* E_Einzelp;
    QComboBox* E_GrSymbole;
    QCheckBox* E_Schrankenwert;
    QLineEdit* E_AbbruchProz;
    QComboBox* E_StrStKurven;

    // ---- "Maße Diagramm" ----------------------------------------------------------------------
    QLineEdit* E_DiagAnfangLinks;
    QLineEdit* E_DiagAnfangOben;
    QLineEdit* E_DiagrammBreite;
    QLineEdit* E_DiagrammHoehe;          // "E_DiagrammHöhe"
    QCheckBox* E_UeberschriftZ;          // "E_ÜberschriftZ"
    QComboBox* E_SchriftgrUeS;           // "E_SchriftgrÜS"
    QComboBox* E_SchriftgroesseDiagramm; // "E_SchriftgrößeDiagramm"

    // ---- "Ordinate (Y-Achse)" -----------------------------------------------------------------
    QButtonGroup* ordinate;
    QRadioButton* E_OrdinateLinear;
    QRadioButton* E_OrdinateLoga;
    QCheckBox* E_Ordinate2Z;
    QLabel* E_Ordinate2Z_Hinweis;
    QCheckBox* E_TickmYZ;

    // ---- "Abszisse (X-Achse)" -----------------------------------------------------------------
    QButtonGroup* abszisse1;
    QRadioButton* E_Absz1mm;
    QRadioButton* E_Absz1um; // "E_Absz1µm"
    QRadioButton* E_Absz1Phi;
    QCheckBox* E_SekAbszZ;
    QButtonGroup* abszisse2;
    QRadioButton* E_Absz2mm;
    QRadioButton* E_Absz2um; // "E_Absz2µm"
    QRadioButton* E_Absz2Phi;
    QLabel* Label21; // "Minimum:"
    QComboBox* E_SkalaMin;
    QLabel* Label22; // "Maximum:"
    QComboBox* E_SkalaMax;
    QButtonGroup* skala;
    QRadioButton* E_AbszLoga;
    QRadioButton* E_AbszLinear;

    // ---- "Diagrammkopf / Gitter" --------------------------------------------------------------
    QCheckBox* E_FraktionierungZ;
    QComboBox* E_FraktionierungL;
    QComboBox* E_SchriftGrKopf;
    QCheckBox* E_BenennungZ;
    QComboBox* E_BenennungL;
    QCheckBox* E_GitterYZ;

    // ---- "Legende / Statistik" ----------------------------------------------------------------
    QCheckBox* E_LegendeZ;
    QCheckBox* E_LegendeUeSZ; // "E_LegendeÜSZ"
    QLineEdit* E_LegendeUeS;  // "E_LegendeÜS"
    QCheckBox* E_StatRechtsZ;
    QComboBox* E_SchrGrLegende;

    QLabel* Label17;    // "Literaturquellen"
    QLabel* link_hilfe; // "link_hilfe_Vorb_Schlüssel"

protected:
    void showSettings() override;
    void storeSettings() override;

private:
    // The enable rules, each on the present state of its trigger.
    void ruleA(); // mean curve: the residue-curve row and its hints
    void ruleB(); // abscissa scale: limits, secondary abscissa, band box
    void ruleC(); // naming: the naming list
    void ruleD(); // fractionation: the band list
    void ruleE(); // legend heading: its text
    void ruleF(); // secondary abscissa: its units and the legend heading
    void ruleG(); // statistics table: the secondary ordinate
    void loadRules();
    void closingRules();

    bool schluessel7_ = false;
};

// The scheme code of a fractionation list text (1 ... 4), 0 for a text that is none of the four
// entries; the comparison is exact.
int16_t fraktionierungsCode(const QString& text);

// Opens the dialog (menu "Di&agramm...", F8).
void EinstellungenDiagrammZeigen(const SettingsDialogServices& services = {});

} // namespace settings::dialogs
