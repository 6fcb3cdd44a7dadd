#include "gui/settings/sheet_limits.h"

#include "gui/settings/settings_dialog.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace settings::dialogs {

bool storeFontSize(const QComboBox* list, int16_t& points)
{
    return storeNumber(list, points, kSchriftMin, kSchriftMax);
}

bool storeSizeCm(const QLineEdit* box, float& cm)
{
    return storeNumber(box, cm, settings::regelGroesseCm());
}

bool storeOffsetCm(const QLineEdit* box, float& cm)
{
    return storeNumber(box, cm, settings::regelVersatzCm());
}

bool storeScaleLimits(const QComboBox* minList, const QComboBox* maxList, float& min, float& max)
{
    // Each limit must be a number the axis can take; then the two must form a range.
    float neuMin = min;
    float neuMax = max;
    bool einzelnGut = true;
    for (const auto& [liste, wert] : {std::pair{minList, &neuMin}, std::pair{maxList, &neuMax}}) {
        const QString text = liste->currentText();
        float v = *wert;
        if (!numberFromText(text, v)) {
            eingabeAbgelehnt(liste, text, grundKeineZahl(text));
            einzelnGut = false;
        } else if (!settings::regelSkalagrenze().gilt(double(v))) {
            eingabeAbgelehnt(liste, text, settings::grundSkalagrenzen());
            einzelnGut = false;
        } else {
            *wert = v;
        }
    }
    if (!einzelnGut)
        return false;
    // Limits that cannot stand together are refused together: storing one of them would give
    // a range the user never typed.
    if (!(neuMin < neuMax)) {
        eingabeAbgelehnt(minList, feldname(minList) + QStringLiteral(" und ") + feldname(maxList),
                         QStringLiteral("\u201E") + minList->currentText().trimmed()
                             + QStringLiteral("\u201C und \u201E") + maxList->currentText().trimmed()
                             + QStringLiteral("\u201C"),
                         QStringLiteral("das Minimum muss kleiner als das Maximum sein"));
        return false;
    }
    const bool changed = neuMin != min || neuMax != max;
    min = neuMin;
    max = neuMax;
    return changed;
}

} // namespace settings::dialogs
