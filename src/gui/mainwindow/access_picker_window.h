#pragma once
// The table picker of the Access import, "Tabellen und Felder auswählen" (FAccTabs): the
// combo box Tabelle lists the file's tables and queries under the headings "*Tabellen*" and
// "*Abfragen*"; choosing one fills the three field pickers AwN1, AwN2 and AwPetr with its field
// names; OK hands the four texts to the import, which checks them and imports; Abbrechen, Esc
// and the close box close the picker without an import. Controls stand at their twip rectangles.
#include "gui/mainwindow/small_windows.h"
#include "exchange/access_picker.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mainwindow {

class FAccTabs : public QDialog {
public:
    FAccTabs(QWidget* owner, const QString& datei, const QStringList& eintraege,
             exchange::AccessPickerHandlers& handlers);

    QLabel* Label1;
    QComboBox* Tabelle;
    QLabel* Label2;
    QComboBox* AwN1;
    QLabel* Label3;
    QComboBox* AwN2;
    QLabel* LAwPetr;
    QComboBox* AwPetr;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QLineEdit* Datei; // never visible: the path of the database file

private:
    void tabelleGewaehlt(int index);
    void okGeklickt();

    exchange::AccessPickerHandlers& handlers_;
};

// Window size (twips).
inline constexpr int kFAccTabsBreite = 7224;
inline constexpr int kFAccTabsHoehe = 5676;

// The picker as the program installs it: FAccTabs shown modally over the active window.
class AccessPickerWindow : public exchange::AccessTablePicker {
public:
    explicit AccessPickerWindow(kit::ModalShow modalShow = kit::standardModalShow());
    void zeigen(const QString& datei, const QStringList& eintraege, exchange::AccessPickerHandlers& handlers) override;

private:
    kit::ModalShow modalShow_;
};

} // namespace mainwindow
