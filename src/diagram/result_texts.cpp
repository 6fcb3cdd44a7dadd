#include "diagram/result_texts.h"

#include "platform/numbers.h"

namespace diagram {

QString nichtBerechnet()
{
    return QStringLiteral("\u2013");
}

QString ergebnisText(float wert, int stellen)
{
    return wert == 0.0f ? nichtBerechnet() : platform::formatPatternNonZero(wert, stellen);
}

QString ergebnisWissenschaftlich(float wert)
{
    return wert == 0.0f ? nichtBerechnet() : platform::formatScientific(wert, 2);
}

Ergebnisanzeige ergebnisanzeige(bool einzelwerte, float wert, float min, float max)
{
    Ergebnisanzeige a;
    if (!einzelwerte && min != 0.0f && max != 0.0f) {
        a.spanne = true;
        a.min = min;
        a.max = max;
    } else if (wert != 0.0f || einzelwerte) {
        a.wert = wert;
    } else {
        // The value was not computed (e and C of the mean of a record with ranges): the end that
        // was, alone. Which end it is says nothing here, as a range with an end 0 is not put in
        // order.
        a.wert = min != 0.0f ? min : max;
    }
    return a;
}

QString spannenText(float min, float max, int stellen)
{
    return ergebnisText(min, stellen) + QStringLiteral(" - ") + ergebnisText(max, stellen);
}

} // namespace diagram
