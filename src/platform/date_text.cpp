#include "platform/date_text.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace platform {

namespace {

// Day numbers of 1 January 100 and 31 December 9999.
constexpr double kErsterTag = -657434.0;
constexpr double kLetzterTag = 2958465.0;

// The short date format of the locale with the year written in four digits.
QString kurzesDatumsformat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

// The time format of the locale with seconds and without a time-zone name.
QString zeitformat(const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

} // namespace

QString formatDateValue(double tagesnummer)
{
    if (!std::isfinite(tagesnummer) || tagesnummer < kErsterTag || tagesnummer >= kLetzterTag + 1.0)
        return QString();
    // The whole part counts the days; the fraction is the time of day, also before day 0
    // (-1.25 is 29 December 1899, 06:00).
    double tage = std::trunc(tagesnummer);
    long long sekunden = std::llround(std::fabs(tagesnummer - tage) * 86400.0);
    if (sekunden >= 86400) {
        sekunden -= 86400;
        tage += tagesnummer < 0 ? -1.0 : 1.0;
    }
    const QDate datum = QDate(1899, 12, 30).addDays(static_cast<qint64>(tage));
    const QTime zeit = QTime(0, 0).addSecs(static_cast<int>(sekunden));
    const QLocale locale;
    const QString zeitText = locale.toString(zeit, zeitformat(locale));
    if (tage == 0.0)
        return zeitText;
    const QString datumText = locale.toString(datum, kurzesDatumsformat(locale));
    return sekunden == 0 ? datumText : datumText + QLatin1Char(' ') + zeitText;
}

} // namespace platform
