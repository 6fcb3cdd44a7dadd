#include "worktable/value_rules.h"

#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace worktable {

QString kfPatternText(float value)
{
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    // Three significant digits: the scientific text with two mantissa places ("-1,23E-04"),
    // whatever the decimal separator, carries the sign, the digits and the exponent.
    const QString scientific = platform::formatScientific(static_cast<double>(value), 2);
    const qsizetype e = scientific.indexOf(QLatin1Char('E'));
    QString digits;
    for (qsizetype i = 0; i < e; ++i) {
        if (scientific.at(i).isDigit())
            digits.append(scientific.at(i));
    }
    int exponent = scientific.mid(e + 1).toInt() - (static_cast<int>(digits.size()) - 1);
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        ++exponent;
    }
    QString text = value < 0.0f ? QStringLiteral("-") : QString();
    text += digits;
    text += exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+");
    text += QString::number(std::abs(exponent));
    return text;
}

double kfColumnValue(float value)
{
    // The number the pattern text stands for, worked out on characters instead of QStrings (a
    // reload of the table takes three kf values per row): the digits of the 15-digit scientific
    // text, rounded half up to three places like the pattern rounds them, read back as
    // "<three digits>e<exponent>" in the C notation.
    if (!std::isfinite(value) || value == 0.0f)
        return 0.0;
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, std::fabs(static_cast<double>(value)),
                                       std::chars_format::scientific, 14);
    // "d.dddddddddddddde-05": the first digit, the point, 14 digits, 'e' and the exponent.
    const char* e = std::find(digits, written.ptr, 'e');
    int exponent = 0;
    if (e == written.ptr || e - digits < 5
        || std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent).ec != std::errc())
        return 0.0;
    int kept = (digits[0] - '0') * 100 + (digits[2] - '0') * 10 + (digits[3] - '0');
    if (digits[4] >= '5')
        ++kept;
    exponent -= 2;
    // Both integers written with to_chars, which never looks at the C library's locale.
    char text[32];
    char* const limit = text + sizeof text;
    std::to_chars_result put = std::to_chars(text, limit, kept);
    if (put.ec != std::errc() || put.ptr == limit)
        return 0.0;
    *put.ptr = 'e';
    put = std::to_chars(put.ptr + 1, limit, exponent);
    if (put.ec != std::errc())
        return 0.0;
    char* const end = put.ptr;
    double number = 0.0;
    if (std::from_chars(text, end, number).ec != std::errc())
        return 0.0;
    if (value < 0.0f)
        number = -number;
    return std::isfinite(number) ? number : 0.0;
}

double roundedColumnValue(float value)
{
    return std::isfinite(value) ? platform::roundDecimals(static_cast<double>(value), 3) : 0.0;
}

double plainColumnValue(float value)
{
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

} // namespace worktable
