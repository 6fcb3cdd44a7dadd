#pragma once
// The status bar of the main window: the fields that show how descriptions are read and how kf
// values are reported (description key, faulty key conversion, the five conversions of
// undifferentiated components, the rule for shares above 100 %, kf method and kf unit), and its
// four link labels, which open the settings dialog of what they show.
//
// The operations read the settings and write the fields through the main window as core code
// reaches it (settings::dialogs::mainWindowService()), so that the settings dialogs can call them too. A
// setting that holds a value outside the rules leaves its field as it is.
#include <QObject>
#include <QString>

#include <functional>

class QLabel;

namespace mainwindow {

// Text of status_info_1 for a description key (1, 2, 3, 4, 5 or 7); empty for another number.
QString schluesselStatusText(int key);

// StatusSchluesselAnzeigen, StatusReduktionAnzeigen and StatusKfAnzeigen, in this order.
void StatusleisteAktualisieren();
// status_info_1 (chosen description key), status_info_2 (faulty key conversion considered:
// "aktiviert" red, "deaktiviert" black) and the five conversion marks status_info_3a ... 3e
// (conversion on: plain and black; off: struck through and grey).
void StatusSchluesselAnzeigen();
// status_info_4: "Nur NK reduziert", "Nur HK reduziert" or "Alle Komp. reduziert".
void StatusReduktionAnzeigen();
// status_info_5 (kf method) and status_info_6 (kf unit: "m/s" black, the others red).
void StatusKfAnzeigen();

// The link labels of the status bar: while the mouse moves over one it turns light blue
// (0x00FF8080) with the question-mark pointer; resetColours turns all of them blue (0x00FF0000)
// again, as a move over the window's bare surface does. A left click on a label hands it to
// `clicked`.
class StatusLinks : public QObject {
public:
    StatusLinks(const QList<QLabel*>& labels, std::function<void(const QLabel*)> clicked, QObject* parent);
    void resetColours();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLabel*> labels_;
    std::function<void(const QLabel*)> clicked_;
};

} // namespace mainwindow
