/*
 * Writes the current settings into the status fields of the main window and makes its link labels
 * react to the mouse. The refresh functions keep no state: they read the settings at each call and
 * write through the main window service, so they can run alone or together through
 * StatusleisteAktualisieren. A setting that matches no case writes nothing, and the field keeps
 * what it showed before. StatusLinks works apart from them: it filters the events of its labels,
 * lights a label up on a mouse move and hands left clicks to a callback, while the way back to
 * blue waits for a call of resetColours.
 */
#include "gui/mainwindow/status_bar.h"

#include "gui/kit/controls.h"
#include "gui/settings/main_window_service.h"
#include "settings/settings.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace mainwindow {

namespace {

constexpr int32_t kSchwarz = 0x00000000;
// Colours are packed with red in the lowest byte, so 0x000000FF is red, not blue.
constexpr int32_t kRot = 0x000000FF;

} // namespace

// A number without a text, 6 for example, gives an empty string, which StatusSchluesselAnzeigen
// takes as the sign to leave the field alone.
QString schluesselStatusText(int key)
{
    switch (key) {
    case 1: return QStringLiteral("Symbolschlüssel Geologie");
    case 2: return QStringLiteral("DIN 14688-1 (2003)");
    case 3: return QStringLiteral("DIN 4022-1 (1987)");
    case 4: return QStringLiteral("TGL 24408/05 (1978)");
    case 5: return QStringLiteral("TGL 23984 (1971)");
    case 7: return QStringLiteral("DIN 4022-1 + Prozente");
    default: return QString();
    }
}

void StatusleisteAktualisieren()
{
    StatusSchluesselAnzeigen();
    StatusReduktionAnzeigen();
    StatusKfAnzeigen();
}

void StatusSchluesselAnzeigen()
{
    const settings::Einstellungen& e = settings::einstellungen();
    settings::dialogs::MainWindowService& fenster = settings::dialogs::mainWindowService();

    // The key the calculation reads the descriptions with, found by the one rule every reader
    // of the key flags uses.
    const QString key = schluesselStatusText(settings::GewaehlterSchluessel());
    if (!key.isEmpty())
        fenster.setStatusInfo1(key);

    // On is -1 and off is 0, each tested by itself: a 1 would count as neither and change neither
    // text nor colour.
    if (e.KonvertierungBeruecksichtigen == -1)
        fenster.setStatusInfo2(QStringLiteral("aktiviert"), kRot);
    else if (e.KonvertierungBeruecksichtigen == 0)
        fenster.setStatusInfo2(QStringLiteral("deaktiviert"), kSchwarz);

    // status_info_3a ... 3e: "G", "g", "S", "s", "gu".
    const int16_t conversions[5] = {e.UmwandelnKiesHK, e.UmwandelnKies, e.UmwandelnSandHK, e.UmwandelnSand,
                                    e.UmwandelnGrobSchluff};
    // The array index is also the number of the mark, so the order above decides which setting a
    // mark shows: 0 stands for UmwandelnKiesHK, 4 for UmwandelnGrobSchluff.
    for (int i = 0; i < 5; ++i) {
        if (conversions[i] == -1)
            fenster.setConversionMark(i, true);
        else if (conversions[i] == 0)
            fenster.setConversionMark(i, false);
    }
}

void StatusReduktionAnzeigen()
{
    switch (settings::einstellungen().UeberschreitungRegelAnzeige) {
    case 1: settings::dialogs::mainWindowService().setStatusInfo4(QStringLiteral("Nur NK reduziert")); break;
    case 2: settings::dialogs::mainWindowService().setStatusInfo4(QStringLiteral("Nur HK reduziert")); break;
    case 3: settings::dialogs::mainWindowService().setStatusInfo4(QStringLiteral("Alle Komp. reduziert")); break;
    default: break;
    }
}

void StatusKfAnzeigen()
{
    const settings::Einstellungen& e = settings::einstellungen();
    settings::dialogs::MainWindowService& fenster = settings::dialogs::mainWindowService();

    // The methods are compared exactly; only the automatic choice is shown in other words.
    static const char* const methods[] = {"Hazen (1892)",     "Beyer (1964)",    "Bialas / USBSC (1936)",
                                          "Zieschang (1964)", "Kaubisch (1986)", "Wittmann (1980)",
                                          "Seelheim (1880)"};
    if (e.KfVerfahren == QLatin1String("automatisch ermitteln")) {
        fenster.setStatusInfo5(QStringLiteral("automatisch ermittelt"));
    } else {
        // The list only filters: a setting equal to one of its entries is shown in its own words,
        // and one that differs by a single space matches nothing.
        for (const char* method : methods) {
            if (e.KfVerfahren == QLatin1String(method)) {
                fenster.setStatusInfo5(e.KfVerfahren);
                break;
            }
        }
    }

    // m/s is the unit of the formulas; the others are shown in red.
    if (e.KfEinheit == QLatin1String("m/s"))
        fenster.setStatusInfo6(e.KfEinheit, kSchwarz);
    else if (e.KfEinheit == QLatin1String("cm/s") || e.KfEinheit == QLatin1String("m/Tag")
             || e.KfEinheit == QLatin1String("m/Jahr"))
        fenster.setStatusInfo6(e.KfEinheit, kRot);
}

// ---- Link labels ---------------------------------------------------------------------------

StatusLinks::StatusLinks(const QList<QLabel*>& labels, std::function<void(const QLabel*)> clicked, QObject* parent)
    : QObject(parent), labels_(labels), clicked_(std::move(clicked))
{
    // labels_ holds plain pointers, so the labels must live as long as resetColours can be called.
    for (QLabel* label : labels_) {
        // Moves without a pressed button reach the label as well.
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }
}

void StatusLinks::resetColours()
{
    // The comparison spares labels that are already blue a needless colour change, as this can run
    // on every mouse move.
    for (QLabel* label : labels_)
        if (kit::foreColour(label) != kit::kLinkFarbe)
            kit::setForeColour(label, kit::kLinkFarbe);
}

bool StatusLinks::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label || !labels_.contains(label))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (kit::foreColour(label) != kit::kLinkFarbeMarkiert)
            kit::setForeColour(label, kit::kLinkFarbeMarkiert);
        label->setCursor(Qt::WhatsThisCursor);
        break;
    // The label that took the press also gets the release when the mouse was dragged off it, hence
    // the test of the position: on a label 80 pixels wide, a release at x = 95 calls nothing.
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a release of the left button over the label.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()) && clicked_)
            clicked_(label);
        // Releases end here whatever the button or place, so the label itself does not see them;
        // moves go on to it.
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mainwindow
