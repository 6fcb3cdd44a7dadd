#include "gui/settings/sheet_limits.h"

#include "gui/settings/settings_dialog.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace settings::dialogs {

namespace {

// A typed scale limit: a positive number, or nothing.
bool positiveLimit(const QString& text, float& value)
{
    float v = 0.0f;
    if (!numberFromText(text, v) || !settings::regelSkalagrenze().gilt(v))
        return false;
    value = v;
    return true;
}

} // namespace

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

bool storeScaleLimits(const QString& minText, const QString& maxText, float& min, float& max)
{
    float newMin = min;
    float newMax = max;
    const bool minTyped = positiveLimit(minText, newMin);
    const bool maxTyped = positiveLimit(maxText, newMax);
    // A text that is no positive number is refused with the reason.
    for (const auto& [text, typed] : {std::pair{minText, minTyped}, std::pair{maxText, maxTyped}}) {
        float v = 0.0f;
        if (!typed)
            eingabeAbgelehnt(text, numberFromText(text, v) ? settings::grundSkalagrenzen() : QStringLiteral("keine Zahl"));
    }
    if (newMin < newMax) {
        const bool changed = newMin != min || newMax != max;
        min = newMin;
        max = newMax;
        return changed;
    }
    // The two do not form a pair: the maximum alone where it fits the stored minimum, else the
    // minimum alone where it fits the stored maximum.
    if (maxTyped && min < newMax && newMax != max) {
        max = newMax;
        if (minTyped && newMin != min)
            eingabeAbgelehnt(minText, settings::grundSkalagrenzen());
        return true;
    }
    if (minTyped && newMin < max && newMin != min) {
        min = newMin;
        if (maxTyped && newMax != max)
            eingabeAbgelehnt(maxText, settings::grundSkalagrenzen());
        return true;
    }
    // Neither fits: each typed limit that differs from its stored value was refused.
    if (minTyped && newMin != min)
        eingabeAbgelehnt(minText, settings::grundSkalagrenzen());
    if (maxTyped && newMax != max)
        eingabeAbgelehnt(maxText, settings::grundSkalagrenzen());
    return false;
}

QString fixedFieldText(const QString& text)
{
    // The file keeps one byte per character, a character outside the BMP included: count
    // characters, and never cut a surrogate pair in two.
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < 255; ++characters)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

} // namespace settings::dialogs
