#pragma once
// The window "FSupport" ("Support"): the contacts for support, with two mail links (a new mail
// with the subject "Fragen zu NRV-Siltavo") and a link to the maker's web site, all handed to the
// desktop through the shell-open service. White, fixed size, no buttons: it is closed with its
// close box. The links light up (0x00FF8080) under the mouse and turn blue again when the mouse
// moves over the bare window.
#include "gui/mainwindow/small_windows.h"

#include <QDialog>
#include <QList>

class QLabel;

namespace kit {
class RectangleShape;
}

namespace mainwindow {

class FSupport : public QDialog {
public:
    explicit FSupport(QWidget* owner = nullptr);

    QLabel* Label6_2; // "Label6(2)"
    QLabel* Label2;
    QLabel* Label3;
    QLabel* LabelB; // the maker's general mail address
    QLabel* LabelA; // the mail address for questions about the program
    kit::RectangleShape* Shape1;
    QLabel* Label7;
    QLabel* Image1;
    QLabel* Label6_0; // "Label6(0)"
    QLabel* Label6_1; // "Label6(1)"
    QLabel* LabelTelefon;
    QLabel* LabelC; // the maker's web site

    const QList<QLabel*>& links() const { return links_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QList<QLabel*> links_;
};

// Client size of the window (twips).
inline constexpr double kSupportBreite = 7512;
inline constexpr double kSupportHoehe = 4380;

// Menu "&Support...": shows the window modally over `owner` (centred on it).
void SupportZeigen(QWidget* owner, const kit::ModalShow& modalShow);

} // namespace mainwindow
