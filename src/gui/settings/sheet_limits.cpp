#include "gui/settings/sheet_limits.h"

#include "gui/settings/settings_dialog.h"

#include <QComboBox>
#include <QLineEdit>

namespace settings::dialogs {

namespace {

// A number typed in cm within [low, high]; low itself only where `lowIncluded`.
bool storeLength(const QLineEdit* box, float& cm, float low, bool lowIncluded)
{
    float value = 0.0f;
    if (!numberFromText(box->text(), value))
        return false;
    const bool aboveLow = lowIncluded ? value >= low : value > low;
    if (!aboveLow || value > kLaengeMaxCm)
        return false;
    cm = value;
    return true;
}

// A typed scale limit: a positive number, or nothing.
bool positiveLimit(const QString& text, float& value)
{
    float v = 0.0f;
    if (!numberFromText(text, v) || !(v > 0.0f))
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
    return storeLength(box, cm, 0.0f, false);
}

bool storeOffsetCm(const QLineEdit* box, float& cm)
{
    return storeLength(box, cm, -kLaengeMaxCm, true);
}

bool storeScaleLimits(const QString& minText, const QString& maxText, float& min, float& max)
{
    float newMin = min;
    float newMax = max;
    const bool minTyped = positiveLimit(minText, newMin);
    const bool maxTyped = positiveLimit(maxText, newMax);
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
        return true;
    }
    if (minTyped && newMin < max && newMin != min) {
        min = newMin;
        return true;
    }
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
