#include "worktable/value_rules.h"

#include "platform/numbers.h"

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
    // QString::toDouble reads with '.' and 'e' whatever the user's locale is.
    bool ok = false;
    const double number = kfPatternText(value).toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

double roundedColumnValue(float value)
{
    if (!std::isfinite(value))
        return 0.0;
    // Most values lie well away from a tie at the third decimal: then the nearest multiple of
    // 0.001 is k / 1000 with k the nearest whole number to value * 1000, and dividing the exact
    // k by 1000 gives the same double as reading the text "k/1000". Values near a tie, and large
    // ones, go through the decimal rounding of the pattern.
    const double scaled = static_cast<double>(value) * 1000.0;
    if (std::fabs(scaled) < 1.0e6) {
        const double below = std::floor(scaled);
        const double fraction = scaled - below;
        if (std::fabs(fraction - 0.5) > 1.0e-6) {
            const double k = fraction > 0.5 ? below + 1.0 : below;
            return k == 0.0 ? 0.0 : k / 1000.0;
        }
    }
    return platform::roundDecimals(static_cast<double>(value), 3);
}

double plainColumnValue(float value)
{
    return std::isfinite(value) ? static_cast<double>(value) : 0.0;
}

} // namespace worktable
