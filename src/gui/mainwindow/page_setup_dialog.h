#pragma once
// The page-setup dialog "FSeiteneinrichtung": printer, paper format and orientation of the
// sheet (mode 1, "Seite einrichten"), and in print mode (2, "Drucken") also the number of copies,
// after which the sheet is printed. The lists come from the printer survey, which the first
// opening in a program run starts. Controls stand at their twip rectangles.
#include "gui/kit/controls.h"
#include "gui/mainwindow/small_windows.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kit {
class LineShape;
}

namespace mainwindow {

class FSeiteneinrichtung : public QDialog {
public:
    // `hilfe` opens a help page by its file name ("print.html").
    FSeiteneinrichtung(QWidget* owner, std::function<void(const QString&)> hilfe);

    // Fills the window for the mode from the page settings and the survey lists.
    void fuellen(int16_t modus);
    // Refills "Papier" with the formats of the printer named in "Drucker" (also when a printer
    // is chosen from the list).
    void PapierListeFuellen();
    // OK: the choices become the page settings and the printer's, and the window closes.
    void SeiteneinrichtungUebernehmen();
    // Cancel: the window closes and nothing is applied.
    void SeiteneinrichtungAbbrechen();
    // True once OK has applied the choices.
    bool uebernommen() const { return uebernommen_; }

    QGroupBox* Frame2;
    QLabel* Label1;
    QComboBox* Drucker;
    QGroupBox* Frame3;
    QLabel* Label2;
    QComboBox* Papier;
    QGroupBox* Orientierung;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QGroupBox* Kopien;
    QLineEdit* AnzKopien;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    kit::LinkLabel* link_hilfe_EinstSeite;
    kit::LineShape* Line1;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void hilfeOeffnen();
    std::function<void(const QString&)> hilfe_;
    bool uebernommen_ = false;
};

// Size of the window (twips).
inline constexpr int kSeiteneinrichtungBreite = 7332;
inline constexpr int kSeiteneinrichtungHoehe = 3360;

// Opens the dialog in mode 1 (page setup) or 2 (print) and returns when it has been closed.
// After OK the screen picture is redrawn and, in print mode, the sheet is printed. Without a
// printer to choose (none installed, a silent print server) the user is told and no window opens.
void SeiteneinrichtungZeigen(int16_t modus, QWidget* owner, const kit::ModalShow& modalShow,
                             std::function<void(const QString&)> hilfe);

} // namespace mainwindow
