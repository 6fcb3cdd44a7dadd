#pragma once
// The welcome window "Willkommen" (also the program-information window) and the notice window
// "FHinweis" ("Hinweis vor Programmnutzung"). Controls stand at their twip rectangles.
#include "gui/kit/modal_show.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kit {
class RectangleShape;
}

namespace mainwindow {

// "Hinweis vor Programmnutzung": caption = the program title, OK the default button. Enter or
// Esc close it only when none of its controls has the focus (its OK button takes Enter).
class FHinweis : public QDialog {
public:
    explicit FHinweis(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* HInweis3;
    QLabel* Label3_2;
    QLabel* Label3_0;
    QLabel* Image3_2;
    QPushButton* OK;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The welcome window: white, without title bar, 9924 x 5916 twips. It sees every key before its
// controls: Enter or Esc close it. At start it is shown without waiting and its buttons stay
// hidden; as program-information window both buttons are visible and "Hinweise" shows the
// notice window over it.
class Willkommen : public QDialog {
public:
    // Runs the load rule: banner text and colour.
    Willkommen(QWidget* owner, kit::ModalShow modalShow);

    // The program-information look: "Hinweise" and "OK" visible.
    void showButtons();

    QLabel* Image2;
    kit::RectangleShape* Shape1;
    QLabel* Label8;
    QLabel* Label7_0;
    QLabel* Label11;
    QLabel* Image1;
    QLabel* HInweis;
    QLabel* Hinweis_2;
    QPushButton* Hinweise;
    QPushButton* OK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool closesOn(QKeyEvent* event);
    kit::ModalShow modalShow_;
};

// Window sizes (twips).
inline constexpr int kWillkommenBreite = 9924;
inline constexpr int kWillkommenHoehe = 5916;
inline constexpr int kHinweisBreite = 7488;
inline constexpr int kHinweisHoehe = 4476;

} // namespace mainwindow
