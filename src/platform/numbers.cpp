#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>

namespace platform {

namespace {

// The significant digits and decimal exponent of |value| at `significant` digits:
// |value| = 0.d1 d2 d3 ... * 10^(exponent + 1), i.e. d1 stands at 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// Digits come from std::to_chars, which never looks at the C library's locale (printf would
// write "1,25e+01" under a German locale).
DecimalDigits decimalDigits(double absValue, int significant)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, absValue, std::chars_format::scientific, significant - 1);
    DecimalDigits result;
    const char* p = buffer;
    for (; p != written.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            result.digits.push_back(*p);
    }
    if (p != written.ptr && *p == 'e') {
        ++p;
        if (p != written.ptr && *p == '+')
            ++p;
        std::from_chars(p, written.ptr, result.exponent);
    }
    return result;
}

// "E+05", "E-12", "E+123": the exponent with its sign and at least two digits.
std::string exponentText(int exponent)
{
    std::string text = exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        text.push_back('0');
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, magnitude);
    text.append(digits, written.ptr);
    return text;
}

// Rounds the digit string to its first `keep` digits, half away from zero. Returns the kept
// digits; a carry out of the first digit adds a leading '1' and raises `exponent`.
std::string roundDigits(const std::string& digits, int keep, int& exponent)
{
    if (keep >= static_cast<int>(digits.size()))
        return digits + std::string(keep - digits.size(), '0');
    if (keep < 0)
        return std::string();
    std::string kept = digits.substr(0, keep);
    if (digits[keep] >= '5') {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++exponent;
        }
    }
    return kept;
}

// Plain text with '.' of the value rounded to `decimals` places half away from zero.
std::string roundedPlainText(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0";
    if (decimals < 0)
        decimals = 0;
    const bool negative = value < 0;
    DecimalDigits d = decimalDigits(std::fabs(value), 15);
    std::string intPart;
    std::string fracPart;
    if (value == 0.0) {
        intPart = "0";
        fracPart = std::string(decimals, '0');
    } else {
        int exponent = d.exponent;
        const int keep = exponent + 1 + decimals; // digits up to the last shown place
        std::string kept;
        if (keep < 0) {
            kept.clear();
        } else if (keep == 0) {
            // Only the rounding digit lies beyond: 0.0006 at 3 places -> 0.001.
            kept = d.digits[0] >= '5' ? "1" : "";
            if (!kept.empty())
                exponent += 1;
        } else {
            kept = roundDigits(d.digits, keep, exponent);
        }
        // kept holds the digits from 10^exponent down to 10^-decimals (after a carry one more).
        const int intDigits = exponent + 1;
        std::string all = kept;
        if (intDigits <= 0) {
            all = std::string(-intDigits + 1, '0') + all;
        }
        const int totalInt = std::max(1, intDigits);
        if (static_cast<int>(all.size()) < totalInt + decimals)
            all += std::string(totalInt + decimals - all.size(), '0');
        intPart = all.substr(0, all.size() - decimals);
        fracPart = all.substr(all.size() - decimals);
        // strip leading zeros of the integer part
        size_t nz = intPart.find_first_not_of('0');
        intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    }
    std::string text = intPart;
    if (decimals > 0)
        text += "." + fracPart;
    const bool allZero = text.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero)
        text.insert(text.begin(), '-');
    return text;
}

QString withLocaleSeparator(const std::string& text)
{
    QString result = QString::fromLatin1(text.c_str());
    result.replace(QLatin1Char('.'), decimalSeparator());
    return result;
}

// General number text with `significant` digits; plain notation from 0.0001 up to below
// 10^plainDigits, else mantissa and exponent.
QString formatGeneralDigits(double value, int significant, int plainDigits)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    DecimalDigits d = decimalDigits(std::fabs(value), significant);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // The rounded value has its first digit at 10^exponent, so its size is read off the
    // exponent alone: 0.0001 <= rounded < 10^plainDigits.
    std::string text;
    if (d.exponent >= -4 && d.exponent < plainDigits) {
        const int intDigits = d.exponent + 1;
        if (intDigits <= 0) {
            text = "0." + std::string(-intDigits, '0') + digits;
        } else if (intDigits >= static_cast<int>(digits.size())) {
            text = digits + std::string(intDigits - digits.size(), '0');
        } else {
            text = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    } else {
        text = digits.substr(0, 1);
        if (digits.size() > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += exponentText(d.exponent);
    }
    if (negative)
        text.insert(text.begin(), '-');
    return withLocaleSeparator(text);
}

} // namespace

QLocale userLocale()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::German || system.language() == QLocale::C
        || system.language() == QLocale::AnyLanguage)
        return QLocale(QLocale::German, QLocale::Germany);
    return system;
}

QChar decimalSeparator()
{
    const QString sep = QLocale().decimalPoint();
    return sep.isEmpty() ? QChar(',') : sep.at(0);
}

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    return std::nearbyint(value);
}

int16_t toInt16(double value)
{
    const double r = roundHalfEven(value);
    if (r > 32767.0)
        return 32767;
    if (r < -32768.0)
        return -32768;
    return static_cast<int16_t>(r);
}

int32_t toInt32(double value)
{
    const double r = roundHalfEven(value);
    if (r > 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (r < -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

double roundDecimals(double value, int decimals)
{
    // Most values lie well away from a tie at the last place: then the rounded value is k / 10^d
    // with k the nearest whole number to value * 10^d, and dividing the exact k by the exact
    // 10^d gives the same double as reading the text "k/10^d". Below a million the error of
    // the product and of the 15 digits lies far inside the margin kept from the tie; values
    // near a tie, and large ones, go through the decimal rounding of the text.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    if (std::isfinite(value) && decimals >= 0 && decimals < static_cast<int>(std::size(kPowers))) {
        const double scale = kPowers[decimals];
        const double scaled = value * scale;
        if (std::fabs(scaled) < 1.0e6) {
            const double below = std::floor(scaled);
            const double fraction = scaled - below;
            if (std::fabs(fraction - 0.5) > 1.0e-6) {
                const double k = fraction > 0.5 ? below + 1.0 : below;
                return k == 0.0 ? 0.0 : k / scale;
            }
        }
    }
    double rounded = 0.0;
    parsePlainNumber(roundedPlainText(value, decimals), rounded);
    return rounded;
}

QString formatPattern(double value, int decimals)
{
    return withLocaleSeparator(roundedPlainText(value, decimals));
}

namespace {

// A result is plain text up to this many places and below this magnitude; beyond, it is written
// with an exponent: the places of a smaller value would make its text too long for its row, and
// a larger one has more digits than the pattern can show.
constexpr int kMaxPlainPlaces = 6;
constexpr double kPlainLimit = 1.0e15;

// The digits a single-precision result holds: more places than its first seven significant
// digits need would show the noise of its binary value (484.82f is 484.820007...).
constexpr int kResultDigits = 7;

bool showsADigit(const std::string& text)
{
    return text.find_first_of("123456789") != std::string::npos;
}

} // namespace

int placesNonZero(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (value == 0.0 || !std::isfinite(value))
        return decimals;
    // The pattern's places where they show a digit that is not 0; else the fewest more that do
    // (0.0049 at 2 places is 0,005 at 3). Beyond six the value is written with an exponent.
    int places = decimals;
    while (places <= kMaxPlainPlaces && !showsADigit(roundedPlainText(value, places)))
        ++places;
    return places;
}

QString formatPatternNonZero(double value, int decimals)
{
    return formatPatternNonZero(value, decimals, decimals);
}

QString formatPatternNonZero(double value, int decimals, int places)
{
    if (decimals < 0)
        decimals = 0;
    if (value == 0.0 || !std::isfinite(value))
        return withLocaleSeparator(roundedPlainText(value, decimals));
    const int own = placesNonZero(value, decimals);
    if (own > kMaxPlainPlaces || std::fabs(value) >= kPlainLimit)
        return formatScientific(value, 1);
    // The places asked for, up to the plain limit (or the pattern's own, where it has more), and
    // never more than the value's first seven significant digits take.
    const int exponent = decimalDigits(std::fabs(value), 15).exponent;
    places = std::min(std::max(places, own), std::max(kMaxPlainPlaces, decimals));
    places = std::max(own, std::min(places, kResultDigits - 1 - exponent));
    return withLocaleSeparator(roundedPlainText(value, places));
}

QString formatGeneral(float value)
{
    return formatGeneralDigits(static_cast<double>(value), 7, 7);
}

QString formatGeneralDouble(double value)
{
    return formatGeneralDigits(value, 15, 15);
}

QString formatScientific(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (decimals < 0)
        decimals = 0;
    const bool negative = value < 0;
    std::string mantissa;
    int exponent = 0;
    if (value == 0.0) {
        mantissa = std::string(decimals + 1, '0');
    } else {
        DecimalDigits d = decimalDigits(std::fabs(value), 15);
        exponent = d.exponent;
        mantissa = roundDigits(d.digits, decimals + 1, exponent);
        if (static_cast<int>(mantissa.size()) > decimals + 1)
            mantissa.pop_back(); // carry 9.99 -> 10.0: keep the width, exponent already raised
    }
    std::string text = mantissa.substr(0, 1);
    if (decimals > 0) {
        text += '.';
        text.append(mantissa, 1);
    }
    text += exponentText(exponent);
    if (negative)
        text.insert(text.begin(), '-');
    return withLocaleSeparator(text);
}

bool parsePlainNumber(std::string_view text, double& value)
{
    value = 0.0;
    // std::from_chars takes no '+' in front of the number (one in the exponent it does take).
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return false;
    }
    if (text.empty())
        return false;
    double parsed = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double parseNumber(const QString& text, bool* ok)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool converted = false;
    double value = locale.toDouble(text.trimmed(), &converted);
    if (!converted || !std::isfinite(value)) {
        value = 0.0;
        converted = false;
    }
    if (ok)
        *ok = converted;
    return value;
}

QString divisionByZeroText()
{
    return QStringLiteral("Division durch Null");
}

QString overflowText()
{
    return QStringLiteral("Überlauf");
}

} // namespace platform
