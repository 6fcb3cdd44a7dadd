#pragma once
// The go-to window "FGeheZuDSNr": the user types a record number into DsNr; "OK" (Enter) makes
// that record current, "Abbrechen" (Esc) closes the window. It does not block the main window.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class LineShape;
}

namespace mainwindow {

class FGeheZuDSNr : public QDialog {
public:
    explicit FGeheZuDSNr(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* DsNr;
    kit::LineShape* Line1;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    // GeheZuDatensatzNummer with the typed text; the window closes once a record was found.
    void ok();
};

// Client size of the window (twips).
inline constexpr int kGeheZuBreite = 5172;
inline constexpr int kGeheZuHoehe = 1092;

// Opens the go-to window without blocking (or brings the open one to the front) with the current
// record number in DsNr ("0" when there is none). The window deletes itself when it closes.
FGeheZuDSNr* GeheZuDatensatzNummerZeigen(QWidget* owner);

} // namespace mainwindow
