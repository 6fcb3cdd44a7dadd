#pragma once
// The window "FEinstellungenDatei" ("Einstellungen Dateien"): the default file type that the open
// and save dialogs offer first (Standarddateityp: "SLV", "MDB", "CSV" or "TXT"), with a line that
// explains the chosen type. It stays loaded after its first opening (OK and "Abbrechen" only hide
// it); every opening fills the list again from the setting. OK stores the type and writes the
// settings file; nothing is laid out or redrawn.
#include "gui/settings/settings_dialog.h"

class QComboBox;

namespace kit {
class LineShape;
class RectangleShape;
} // namespace kit

namespace mainwindow {

class FEinstellungenDatei : public settings::dialogs::SettingsDialog {
public:
    explicit FEinstellungenDatei(const settings::dialogs::SettingsDialogServices& services);

    // Sets the explanation from the list's text: "SLV", "CSV", "TXT", "MDB" give the message-table
    // texts "Siltavo-Datei", "MS EXCEL-Austauschdatei", "Tab-Text-Datei", "MS ACCESS-Datenbank";
    // any other text leaves the explanation as it is.
    void DateitypErklaerungAnzeigen();

    QLabel* Label4;
    QComboBox* LDateityp;
    kit::RectangleShape* Shape1;
    QLabel* DateiErklaerung; // "DateiErklärung"
    kit::LineShape* Line1;
    QLabel* link_hilfe_EinstDateien;

protected:
    void showSettings() override;
    void storeSettings() override;
};

// Client size of the window (twips).
inline constexpr double kEinstellungenDateiBreite = 5880;
inline constexpr double kEinstellungenDateiHoehe = 1896;

// Menu "&Dateien...": opens the window modally over its owner, loading it at the first opening
// and keeping it loaded as a child of the owner afterwards. Without an owner each opening loads
// a window of its own.
void EinstellungenDateiZeigen(const settings::dialogs::SettingsDialogServices& services);

} // namespace mainwindow
