#include "diagram/result_texts.h"

#include "diagram/curves.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace diagram {

namespace {

const QString kBis = QStringLiteral(" - ");

// A number followed by its unit; "–" alone where it was not computed.
QString mitEinheit(const QString& zahl, const QString& einheit)
{
    return zahl == nichtBerechnet() ? zahl : zahl + einheit;
}

// The scientific form of both ends: every end has its two places already.
QString spanneWissenschaftlich(float min, float max)
{
    return ergebnisWissenschaftlich(min) + kBis + ergebnisWissenschaftlich(max);
}

template <typename Zahl, typename Spanne>
QString wertUndSpanne(const Ergebnisanzeige& a, const QString& einheit, Zahl zahl, Spanne spanne)
{
    if (!a.spanne)
        return mitEinheit(zahl(a.wert), einheit);
    if (!berechnet(a.wert))
        return spanne(a.min, a.max) + einheit;
    return zahl(a.wert) + einheit + QStringLiteral(" (") + spanne(a.min, a.max) + QStringLiteral(")");
}

} // namespace

QString nichtBerechnet()
{
    return QStringLiteral("\u2013");
}

bool berechnet(float wert)
{
    return wert != 0.0f && std::isfinite(wert);
}

QString ergebnisText(float wert, int stellen)
{
    return berechnet(wert) ? platform::formatPatternNonZero(wert, stellen) : nichtBerechnet();
}

QString ergebnisWissenschaftlich(float wert)
{
    return berechnet(wert) ? platform::formatScientific(wert, 2) : nichtBerechnet();
}

bool einzelwerteZeigen(int16_t nurEinzelwerte)
{
    return nurMittelkurve(nurEinzelwerte);
}

Ergebnisanzeige ergebnisanzeige(bool einzelwerte, float wert, float min, float max)
{
    Ergebnisanzeige a;
    a.wert = wert;
    if (!einzelwerte && berechnet(min) && berechnet(max)) {
        a.spanne = true;
        a.min = min;
        a.max = max;
    } else if (!einzelwerte && !berechnet(wert)) {
        // The value was not computed (e and C of the mean of a record with ranges): the end that
        // was, alone. Which end it is says nothing here, as a range with an end 0 is not put in
        // order.
        a.wert = berechnet(min) ? min : max;
    }
    return a;
}

QString spannenText(float min, float max, int stellen)
{
    if (!berechnet(min) || !berechnet(max))
        return ergebnisText(min, stellen) + kBis + ergebnisText(max, stellen);
    const int stellenBeider = std::max(platform::placesNonZero(min, stellen), platform::placesNonZero(max, stellen));
    return platform::formatPatternNonZero(min, stellen, stellenBeider) + kBis +
           platform::formatPatternNonZero(max, stellen, stellenBeider);
}

QString zahlenText(const Ergebnisanzeige& a, int stellen, const QString& einheit)
{
    return mitEinheit(a.spanne ? spannenText(a.min, a.max, stellen) : ergebnisText(a.wert, stellen), einheit);
}

QString wertMitSpanne(const Ergebnisanzeige& a, int stellen, const QString& einheit)
{
    return wertUndSpanne(
        a, einheit, [&](float w) { return ergebnisText(w, stellen); },
        [&](float min, float max) { return spannenText(min, max, stellen); });
}

QString wertMitSpanneWissenschaftlich(const Ergebnisanzeige& a, const QString& einheit)
{
    return wertUndSpanne(a, einheit, ergebnisWissenschaftlich, spanneWissenschaftlich);
}

} // namespace diagram
