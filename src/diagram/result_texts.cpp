#include "diagram/result_texts.h"

#include "diagram/curves.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace diagram {

namespace {

const QString kRangeSeparator = QStringLiteral(" - ");

// A number followed by its unit; "–" alone where it was not computed.
QString withUnit(const QString& number, const QString& unit)
{
    return number == notComputed() ? number : number + unit;
}

// "min - max" of the two end texts; "–" where neither end was computed.
QString joinEnds(float min, float max, const QString& minText, const QString& maxText)
{
    if (!isComputed(min) && !isComputed(max))
        return notComputed();
    return minText + kRangeSeparator + maxText;
}

template <typename Number, typename Range>
QString valueAndRange(const ResultDisplay& a, const QString& unit, Number number, Range range)
{
    if (!a.range)
        return withUnit(number(a.value), unit);
    if (!isComputed(a.value))
        return notComputed() + QStringLiteral(" (") + range(a.min, a.max) + unit + QStringLiteral(")");
    return number(a.value) + unit + QStringLiteral(" (") + range(a.min, a.max) + QStringLiteral(")");
}

} // namespace

QString notComputed()
{
    return QStringLiteral("\u2013");
}

bool isComputed(float value)
{
    return value != 0.0f && std::isfinite(value);
}

QString resultText(float value, int places)
{
    return isComputed(value) ? platform::formatPatternNonZero(value, places) : notComputed();
}

QString resultScientific(float value)
{
    return isComputed(value) ? platform::formatScientific(value, 2) : notComputed();
}

bool showSingleValues(int16_t nurEinzelwerte)
{
    return nurMittelkurve(nurEinzelwerte);
}

ResultDisplay resultDisplay(bool singleValues, float value, float min, float max)
{
    ResultDisplay a;
    a.value = value;
    a.min = min;
    a.max = max;
    const bool bothEnds = isComputed(min) && isComputed(max);
    const bool oneEnd = isComputed(min) || isComputed(max);
    // A value that was computed is never put aside for a range with a gap; one that was not
    // gives its place to the range, with "–" for the end that was not computed either.
    a.range = !singleValues && (bothEnds || (oneEnd && !isComputed(value)));
    return a;
}

QString rangeText(float min, float max, int places)
{
    const auto needed = [&](float end) { return isComputed(end) ? platform::placesNonZero(end, places) : places; };
    const int both = std::max(needed(min), needed(max));
    // Two ends that cannot take the same places (one needs an exponent, or the places the smaller
    // end needs would carry the larger past a single-precision value's seven significant digits)
    // are both written with an exponent, so that neither is padded nor cut.
    const auto sharesPlaces = [&](float v) {
        if (!isComputed(v))
            return true;
        const double size = std::fabs(double(v));
        const int wholeDigits = size >= 1.0 ? int(std::floor(std::log10(size))) + 1 : 1;
        return both <= 6 && wholeDigits + both <= 7;
    };
    const bool exponent = both > places && !(sharesPlaces(min) && sharesPlaces(max));
    const auto end = [&](float v) {
        if (!isComputed(v))
            return notComputed();
        return exponent ? platform::formatScientific(v, 1) : platform::formatPatternNonZero(v, places, both);
    };
    return joinEnds(min, max, end(min), end(max));
}

QString rangeScientific(float min, float max)
{
    return joinEnds(min, max, resultScientific(min), resultScientific(max));
}

QString numberText(const ResultDisplay& a, int places, const QString& unit)
{
    return withUnit(a.range ? rangeText(a.min, a.max, places) : resultText(a.value, places), unit);
}

QString valueWithRange(const ResultDisplay& a, int places, const QString& unit)
{
    return valueAndRange(
        a, unit, [&](float v) { return resultText(v, places); },
        [&](float min, float max) { return rangeText(min, max, places); });
}

QString valueWithRangeScientific(const ResultDisplay& a, const QString& unit)
{
    return valueAndRange(a, unit, resultScientific, rangeScientific);
}

} // namespace diagram
