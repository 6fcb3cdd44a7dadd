/*
 * Works out one estimate's kf by picking an empirical method, running it and converting its m/s
 * result for display. BerechneKfWert derives U from the diameters, takes the method from the
 * setting text or from KfAutomatischeWahl, and lets methodeRechnen pass each formula the inputs it
 * needs. The unit factor and, for some methods, the viscosity factor are then multiplied in. The
 * method's name goes into one of three slots owned by the caller, and the joined text is rebuilt
 * on every call, so it is final only once all three estimates have run.
 * KfEinstellungen::ausEinstellungen and KfProbendatenAus gather the inputs beforehand, so the
 * calculation itself reads no global settings.
 */
#include "calc/kf.h"

#include <cmath>
#include <limits>

#include "calc/curve.h"
#include "records/sample_record.h"
#include "records/text_helpers.h"
#include "settings/kf_method_names.h"
#include "settings/settings.h"

namespace calc {

namespace {

// A double result as a 32-bit float; false when it is not finite or beyond the float range.
bool alsFloat(double wert, float& ergebnis)
{
    // The range test has to come before the cast, because converting a double beyond the float
    // range is undefined. On failure ergebnis is left untouched, and callers rely on that to keep
    // their earlier value.
    if (!std::isfinite(wert) || std::fabs(wert) > std::numeric_limits<float>::max())
        return false;
    ergebnis = static_cast<float>(wert);
    return true;
}

} // namespace

double KfEinheitFaktor(const QString& kfEinheit)
{
    if (kfEinheit == QStringLiteral("cm/s"))
        return 100.0;
    // Seconds per day: 0.0001 m/s is shown as 8.64.
    if (kfEinheit == QStringLiteral("m/Tag"))
        return 3600.0 * 24.0;
    // A year counts as 365 days, without leap days.
    if (kfEinheit == QStringLiteral("m/Jahr"))
        return 3600.0 * 24.0 * 365.0;
    return 1.0; // "m/s" and any other text
}

double KfEinheitFaktor()
{
    return KfEinheitFaktor(settings::einstellungen().KfEinheit);
}

float KfInMeterProSekunde(float kf, const QString& kfEinheit)
{
    float ms = 0.0f;
    // No factor is below 1, so the division cannot overflow; the fallback 0 serves a kf that is
    // infinite or NaN.
    return alsFloat(static_cast<double>(kf) / KfEinheitFaktor(kfEinheit), ms) ? ms : 0.0f;
}

float KfInMeterProSekunde(float kf)
{
    return KfInMeterProSekunde(kf, settings::einstellungen().KfEinheit);
}

double PoiseuilleFaktor(float gwTemperatur)
{
    const double t = gwTemperatur;
    // At 10 degrees the bracket is 1 + 0.337 + 0.022 = 1.359, which the divisor brings to 1.
    return (1.0 + 0.0337 * t + 0.00022 * t * t) / 1.359;
}

KfMethode KfMethodeAusText(const QString& kfVerfahren)
{
    if (kfVerfahren == settings::kKfVerfahrenBeyer)
        return KfMethode::Beyer;
    if (kfVerfahren == settings::kKfVerfahrenHazen)
        return KfMethode::Hazen;
    if (kfVerfahren == settings::kKfVerfahrenSeelheim)
        return KfMethode::Seelheim;
    if (kfVerfahren == settings::kKfVerfahrenBialas)
        return KfMethode::Bialas;
    if (kfVerfahren == settings::kKfVerfahrenZieschang)
        return KfMethode::Zieschang;
    if (kfVerfahren == settings::kKfVerfahrenKaubisch)
        return KfMethode::Kaubisch;
    if (kfVerfahren == settings::kKfVerfahrenWittmann)
        return KfMethode::Wittmann;
    if (kfVerfahren == settings::kKfVerfahrenCasati)
        return KfMethode::Casati;
    if (kfVerfahren == settings::kKfVerfahrenSeiler)
        return KfMethode::Seiler;
    if (kfVerfahren == settings::kKfVerfahrenSlichter)
        return KfMethode::Slichter;
    return KfMethode::Keine;
}

KfMethode KfAutomatischeWahl(float D10, float D20, float U, float feinanteil)
{
    // These ranges lie within the validity ranges the formulas test themselves, so an
    // automatically chosen method never gets the suffix for invalid use. D10 = 0.03 with U = 3
    // fails Beyer and gives Hazen. A NaN makes its comparisons false and so leads towards
    // Wittmann.
    const bool beyer = D10 > 0.06f && D10 < 0.6f && U > 1.0f && U < 20.0f;
    const bool hazen = D10 > 0.01f && D10 < 3.0f && U > 1.0f && U < 5.0f;
    const bool zieschang = D10 > 0.1f && D10 < 0.4f && U > 1.0f && U < 25.0f && feinanteil <= 1.0f;
    const bool bialas = D10 < 0.02f && D20 > 0.002f;
    if (beyer)
        return KfMethode::Beyer;
    if (hazen)
        return KfMethode::Hazen;
    if (zieschang)
        return KfMethode::Zieschang;
    if (bialas)
        return KfMethode::Bialas;
    return KfMethode::Wittmann;
}

QString VerfahrenVerbinden(const QString& text1, const QString& text2, const QString& text3)
{
    const bool obenGleich = text3 == text2;
    const bool untenGleich = text1 == text2;
    // Beyer, Beyer, Hazen gives "Beyer / Beyer / Hazen", while three different texts give only the
    // middle one.
    if (obenGleich == untenGleich)
        return text2;
    return text1 + QStringLiteral(" / ") + text2 + QStringLiteral(" / ") + text3;
}

KfEinstellungen KfEinstellungen::ausEinstellungen()
{
    const settings::Einstellungen& e = settings::einstellungen();
    // A copy by value: settings changed later do not affect a calculation already prepared.
    KfEinstellungen k;
    k.kfVerfahren = e.KfVerfahren;
    k.kfEinheit = e.KfEinheit;
    k.gwTemperatur = e.GwTemperatur;
    k.beyerInterpoliert = e.BeyerInterpoliert;
    k.glimmergehaltWahl = e.GlimmergehaltWahl;
    return k;
}

namespace {

// Positions of silt and clay in a fraction array (record order).
constexpr std::size_t kSchluff = 7, kTon = 8;

KfMethodenErgebnis methodeRechnen(KfMethode methode, const KfEinstellungen& e, const KfProbendaten& probe,
                                  const KfDWerte& d, float U, float n, float feinanteil)
{
    switch (methode) {
    case KfMethode::Beyer: return KfBeyer(d.D10, U, e.gwTemperatur, e.beyerInterpoliert);
    case KfMethode::Hazen: return KfHazen(d.D10, U, e.gwTemperatur);
    case KfMethode::Seelheim: return KfSeelheim(d.D50, e.gwTemperatur);
    case KfMethode::Bialas: return KfBialas(d.D10, d.D20, e.gwTemperatur);
    case KfMethode::Zieschang:
        return KfZieschang(d.D2, d.D3, d.D4, d.D10, U, e.gwTemperatur, feinanteil, e.glimmergehaltWahl);
    case KfMethode::Kaubisch: {
        float p = 0.0f;
        // The curve is read at ln(0.02), since it takes the logarithm of the diameter. Without a
        // curve p stays 0, and the formula then yields 10^-3.59, about 0.00026 m/s.
        if (probe.siebdurchgang) {
            if (!alsFloat(probe.siebdurchgang(std::log(0.02)), p))
                p = 0.0f;
        }
        return KfKaubisch(p, U);
    }
    case KfMethode::Wittmann: return KfWittmann(probe.fraktionenMittel, n);
    case KfMethode::Casati: {
        CasatiSandanteile anteile;
        // This walks the curve in 0.001 mm steps up to about 2 mm or 99 % passing, so it costs far
        // more evaluations than the single reading for Kaubisch.
        if (probe.siebdurchgang)
            SandanteileCasatiAufKurve(probe.siebdurchgang, probe.kurvenAnfang, anteile);
        return KfCasati(anteile, U);
    }
    case KfMethode::Seiler: return KfSeiler(d.D10, d.D25, U);
    case KfMethode::Slichter: return KfSlichter(d.D10, U, n);
    case KfMethode::Keine: break;
    }
    // Reached only for Keine, which BerechneKfWert handles before calling.
    return {};
}

// The methods without a temperature factor of their own get the viscosity correction,
// but only when chosen by name, not through the automatic choice.
bool mitPoiseuilleKorrektur(const QString& kfVerfahren)
{
    // Of these five, the automatic choice can return only Wittmann; testing the setting text
    // instead of the KfMethode keeps that case uncorrected.
    return kfVerfahren == settings::kKfVerfahrenCasati || kfVerfahren == settings::kKfVerfahrenKaubisch
           || kfVerfahren == settings::kKfVerfahrenSeiler || kfVerfahren == settings::kKfVerfahrenSlichter
           || kfVerfahren == settings::kKfVerfahrenWittmann;
}

} // namespace

float BerechneKfWert(const KfEinstellungen& e, const KfProbendaten& probe, QString& text1, QString& text2,
                     QString& text3, int16_t variante, float n, const KfDWerte& d, float& U, QString& verfahren)
{
    // Uniformity; without a D10 it is undefined and taken as 0, which stops here below.
    U = 0.0f;
    if (d.D10 != 0.0f) {
        // D60 = 0.3 and D10 = 0.1 give U = 3. A tiny D10 can overflow the quotient, which then
        // leaves U at 0.
        const float quotient = d.D60 / d.D10;
        if (std::isfinite(quotient))
            U = quotient;
    }
    if (U < 1.0f)
        return 0.0f;

    const float feinanteil = probe.fraktionenMittel[kTon] + probe.fraktionenMittel[kSchluff];

    KfMethode methode = KfMethode::Keine;
    // The automatic text must be tested first, because KfMethodeAusText would turn it into Keine.
    if (e.kfVerfahren == settings::kKfAutomatisch)
        methode = KfAutomatischeWahl(d.D10, d.D20, U, feinanteil);
    else
        methode = KfMethodeAusText(e.kfVerfahren);

    float kf = 0.0f;
    QString text;
    if (methode == KfMethode::Keine) {
        // The current method text without the padding of its fixed-length field, so that the
        // three estimates agree on it instead of joining blanks.
        text = verfahren;
        records::TextBereinigen(text);
    } else {
        const KfMethodenErgebnis ergebnis = methodeRechnen(methode, e, probe, d, U, n, feinanteil);
        kf = ergebnis.kf;
        text = ergebnis.text;
    }

    // Display unit; an overflow leaves kf as it was.
    alsFloat(static_cast<double>(kf) * KfEinheitFaktor(e.kfEinheit), kf);

    // With Wittmann chosen by name at 20 degrees, 0.0001 m/s becomes 8.64 m/Tag and then about
    // 11.2.
    if (mitPoiseuilleKorrektur(e.kfVerfahren))
        alsFloat(static_cast<double>(kf) * PoiseuilleFaktor(e.gwTemperatur), kf);

    // Any other variante stores no text, but the join below still runs and kf is still returned.
    switch (variante) {
    case 1: text1 = text; break;
    case 2: text2 = text; break;
    case 3: text3 = text; break;
    default: break;
    }

    verfahren = VerfahrenVerbinden(text1, text2, text3);
    return kf;
}

KfProbendaten KfProbendatenAus(const records::ProbenDatensatz& record, const Kornsummenkurve& kurve)
{
    KfProbendaten p;
    for (int k = 0; k < records::kClassCount; ++k)
        p.fraktionenMittel[static_cast<std::size_t>(k)] = record.Anteil(k, records::VarianteMittel);
    // The function reads the curve at each call, whereas the fractions and kurvenAnfang are fixed
    // here. After the curve is rebuilt in place, gather the data anew so that the start diameter
    // matches it.
    p.siebdurchgang = [&kurve](double lnD) { return SiebdurchgangBei(kurve, lnD); };
    p.kurvenAnfang = static_cast<float>(KurvenAnfang(kurve));
    return p;
}

} // namespace calc
