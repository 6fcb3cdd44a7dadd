#include "platform/date_text.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <array>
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

// A run of ASCII digits as a number; false for anything else (signs, blanks, other digits).
bool ziffern(const QString& text, int maxStellen, int& wert)
{
    if (text.isEmpty() || text.size() > maxStellen)
        return false;
    wert = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        wert = wert * 10 + (c.unicode() - '0');
    }
    return true;
}

// The order of day, month and year in the locale's short date format: the indices of the typed
// parts that hold them ({0, 1, 2} for "dd.MM.yy").
std::array<int, 3> datumsreihenfolge(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    struct Stelle {
        qsizetype pos;
        int teil; // 0 day, 1 month, 2 year
    };
    std::array<Stelle, 3> stellen{{{format.indexOf(QLatin1Char('d')), 0},
                                   {format.indexOf(QLatin1Char('M')), 1},
                                   {format.indexOf(QLatin1Char('y')), 2}}};
    for (const Stelle& s : stellen)
        if (s.pos < 0)
            return {0, 1, 2};
    std::sort(stellen.begin(), stellen.end(), [](const Stelle& a, const Stelle& b) { return a.pos < b.pos; });
    std::array<int, 3> index{};
    for (int i = 0; i < 3; ++i)
        index[std::size_t(stellen[std::size_t(i)].teil)] = i;
    return index;
}

// "d.M.yy" and its kin in the locale's order.
bool parseDate(const QString& text, const QLocale& locale, QDate& datum)
{
    static const QRegularExpression trenner(QStringLiteral("[./-]"));
    const QStringList teile = text.split(trenner);
    if (teile.size() != 3)
        return false;
    const std::array<int, 3> index = datumsreihenfolge(locale);
    int tag = 0;
    int monat = 0;
    int jahr = 0;
    const QString& jahrText = teile[index[2]];
    if (!ziffern(teile[index[0]], 2, tag) || !ziffern(teile[index[1]], 2, monat) || !ziffern(jahrText, 4, jahr))
        return false;
    // Two-digit years as the date functions of the desktop read them: 00 ... 29 in this century.
    if (jahrText.size() <= 2)
        jahr += jahr < 30 ? 2000 : 1900;
    if (jahr < 100)
        return false;
    datum = QDate(jahr, monat, tag);
    return datum.isValid();
}

// "h:mm" or "h:mm:ss", with "AM" / "PM" in `suffix` when given; seconds since midnight.
bool parseTime(const QString& text, const QString& suffix, const QLocale& locale, int& sekunden)
{
    const QStringList teile = text.split(QLatin1Char(':'));
    if (teile.size() < 2 || teile.size() > 3)
        return false;
    int h = 0;
    int m = 0;
    int s = 0;
    if (!ziffern(teile[0], 2, h) || !ziffern(teile[1], 2, m) || (teile.size() == 3 && !ziffern(teile[2], 2, s)))
        return false;
    if (m > 59 || s > 59)
        return false;
    if (!suffix.isEmpty()) {
        const bool am = suffix.compare(locale.amText(), Qt::CaseInsensitive) == 0
                        || suffix.compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0;
        const bool pm = suffix.compare(locale.pmText(), Qt::CaseInsensitive) == 0
                        || suffix.compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || h < 1 || h > 12)
            return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23)
        return false;
    sekunden = h * 3600 + m * 60 + s;
    return true;
}

} // namespace

bool parseDateValue(const QString& text, double& tagesnummer)
{
    static const QRegularExpression leerraum(QStringLiteral("\\s+"));
    const QLocale locale;
    const QStringList teile = text.trimmed().split(leerraum, Qt::SkipEmptyParts);
    if (teile.isEmpty() || teile.size() > 3)
        return false;
    qsizetype i = 0;
    bool mitDatum = false;
    QDate datum(1899, 12, 30);
    if (!teile[0].contains(QLatin1Char(':'))) {
        if (!parseDate(teile[0], locale, datum))
            return false;
        mitDatum = true;
        ++i;
    }
    int sekunden = 0;
    if (i < teile.size()) {
        const QString suffix = i + 1 < teile.size() ? teile[i + 1] : QString();
        if (i + 2 < teile.size() || !parseTime(teile[i], suffix, locale, sekunden))
            return false;
    } else if (!mitDatum) {
        return false;
    }
    const double tage = double(QDate(1899, 12, 30).daysTo(datum));
    const double bruchteil = sekunden / 86400.0;
    // Before day 0 the fraction still counts forward through the day (-1.25 is 29 December 1899,
    // 06:00), as formatDateValue reads it.
    tagesnummer = tage < 0 ? tage - bruchteil : tage + bruchteil;
    return true;
}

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
    QString zeitText = locale.toString(zeit, zeitformat(locale));
    if (tage == 0.0)
        return zeitText;
    const QString datumText = locale.toString(datum, kurzesDatumsformat(locale));
    return sekunden == 0 ? datumText : datumText + QLatin1Char(' ') + zeitText;
}

} // namespace platform
