#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

DecimalDigits decimalDigits(double absValue, int significant)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, absValue);
    DecimalDigits result;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            result.digits.push_back(*p);
    }
    if (*p == 'e')
        result.exponent = std::atoi(p + 1);
    return result;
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

QString withLocaleSeparator(std::string text)
{
    QString result = QString::fromLatin1(text.c_str());
    result.replace(QLatin1Char('.'), decimalSeparator());
    return result;
}

// General number text with `significant` digits and plain notation below `plainLimit`.
QString formatGeneralDigits(double value, int significant, double plainLimit)
{
    if (!std::isfinite(value) || value == 0.0)
        return QStringLiteral("0");
    const bool negative = value < 0;
    DecimalDigits d = decimalDigits(std::fabs(value), significant);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const double rounded = parsePlainNumber(std::string("0.") + d.digits)
                           * std::pow(10.0, d.exponent + 1);
    std::string text;
    if (rounded >= 0.0001 && rounded < plainLimit) {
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
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        text += exp;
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

double parsePlainNumber(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const std::from_chars_result r = std::from_chars(begin, end, value);
    return r.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

double roundDecimals(double value, int decimals)
{
    return parsePlainNumber(roundedPlainText(value, decimals));
}

QString formatPattern(double value, int decimals)
{
    return withLocaleSeparator(roundedPlainText(value, decimals));
}

QString formatGeneral(float value)
{
    return formatGeneralDigits(static_cast<double>(value), 7, 1e7);
}

QString formatGeneralDouble(double value)
{
    return formatGeneralDigits(value, 15, 1e15);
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
    if (decimals > 0)
        text += "." + mantissa.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += exp;
    if (negative)
        text.insert(text.begin(), '-');
    return withLocaleSeparator(text);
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

} // namespace platform
