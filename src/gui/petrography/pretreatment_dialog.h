#pragma once
// The dialog "FEinstellungenVorbehandlung" ("Umwandlung undifferenzierter Kornfraktionen"): the
// description key (the notation of every record's description) and the switches of the
// description pre-treatment, with the qualifier grades of the chosen key and their percentage
// ranges (typed by the user for key 5).
//
// Opening (EinstellungenVorbehandlungZeigen, gui/petrography/petrography_openers.h): the dialog is
// built and its load rule runs on the design state (key 1 selected, every box unticked); then the
// six pre-treatment boxes, the key, the conversion box and the silt box are set from the settings -
// each change runs the control's rule as the user's click would - and finally the stored qualifier
// texts are written into the grade table, over what the key rule wrote.
//
// "OK" and "Übernehmen" (the default button, Enter) run EinstellungenVorbehandlungUebernehmen: the
// boxes, the key flags (+1 for the chosen key, 0 for the others) and the grade table go into the
// settings, the fixed ranges and marks of the chosen key replace the typed ones (key 5 keeps what
// was typed), the status fields of the key are refreshed and the settings file is written. Key 5
// with an empty range table is refused as a whole: a red frame marks the table and no setting
// changes. No record is recomputed.
#include "gui/settings/settings_dialog.h"

#include <array>

class QButtonGroup;

namespace kit {
class RectangleShape;
}

namespace petrography::dialogs {

class FEinstellungenVorbehandlung : public settings::dialogs::SettingsDialog {
public:
    explicit FEinstellungenVorbehandlung(const settings::dialogs::SettingsDialogServices& services);

    // The keys of the six options, in the order of the dialog: 1, 2, 3, 4, 5, 7.
    static constexpr std::array<int, 6> kSchluessel{1, 2, 3, 4, 5, 7};

    // The key of the selected option; 0 when none is selected.
    int gewaehlterSchluessel() const;
    // The option of a key (nullptr for a number that is no key).
    QRadioButton* option(int key) const;

    // The key rule: the grade table, grade labels, example label and the boxes a key allows.
    void SchluesselDarstellungAnwenden(int key);
    // Storing of OK and "Übernehmen" into the settings (the check of the entry runs before it).
    void EinstellungenVorbehandlungUebernehmen();

    // Key options and their example labels, in the order of kSchluessel.
    std::array<QRadioButton*, 6> Vorb_Schluessel_opt{};
    std::array<QLabel*, 6> petroSymbol_opt{};
    QButtonGroup* schluesselGruppe;

    QCheckBox* Vorb_Konvertierung;
    QLabel* Label2;

    // Grade table: rows 1 to 5 at index 0 to 4.
    QLabel* Label3;
    std::array<QLabel*, 3> head{};
    std::array<QLabel*, 5> side{};
    std::array<QLineEdit*, 5> I_min{};
    std::array<QLineEdit*, 5> I_max{};
    std::array<QLineEdit*, 5> K{};
    // Red frames around the min. and max. columns and around all three columns; they show only
    // when an entry is refused.
    kit::RectangleShape* Shape1;
    kit::RectangleShape* Shape2;

    QCheckBox* Vorb_UmwandelnKies_HK;
    QCheckBox* Vorb_UmwandelnKies;
    QCheckBox* Vorb_UmwandelnSand_HK;
    QCheckBox* Vorb_UmwandelnSand;
    QLabel* Label1;
    QLabel* Vorb_UmwandelnKies_HK_Text;
    QLabel* Label10;

    QCheckBox* Vorb_BerechnungSchluff;
    QCheckBox* Vorb_UmwandelnGrobSchluff;
    QCheckBox* Vorb_Semikolon;
    QLabel* Vorb_Semikolon_label;

    QLabel* link_hilfe_Vorb_Schluessel; // "link_hilfe_Vorb_Schlüssel"
    QLabel* link_hilfe_Vorb_Umwandlung;
    QLabel* Label4; // "Literaturquellen"

protected:
    void showSettings() override;
    bool entryAccepted() override;
    void storeSettings() override;
    void afterStore() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void laden();
    void konvertierungRegel(bool ticked);
    void unterteilungHinweis();
    static bool rangeTextAccepted(const QLineEdit* box);
};

// Size of the dialog (twips, outer).
inline constexpr double kVorbehandlungBreite = 12900;
inline constexpr double kVorbehandlungHoehe = 8870;

} // namespace petrography::dialogs
