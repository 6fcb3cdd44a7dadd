#include "calc/kf_methods.h"

#include <cmath>
#include <limits>

#include "calc/curve.h"
#include "platform/numbers.h"

namespace calc {

namespace {

// A formula result as a 32-bit kf; a failed formula (non-finite in double or beyond
// the float range) gives 0, as a step that fails leaves kf at 0.
float alsKf(double wert)
{
    if (!std::isfinite(wert) || std::fabs(wert) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(wert);
}

QString methodenText(const QString& name, bool gueltig)
{
    return gueltig ? name : name + kKfUngueltig;
}

double quadrat(float wert)
{
    const double w = wert;
    return w * w;
}

} // namespace

double kfTemperaturFaktor(float gwTemperatur)
{
    return 0.7 + 0.03 * static_cast<double>(gwTemperatur);
}

double beyerCoefficient(float U, int beyerInterpoliert)
{
    if (beyerInterpoliert == 1) {
        const double u = U;
        double c = 0.0;
        if (U < 12.0f) {
            c = 0.01
                * (1.452405 - 0.321185 * u + 0.07894 * std::pow(u, 2) - 0.01089 * std::pow(u, 3)
                   + 0.00075 * std::pow(u, 4) - 0.00002 * std::pow(u, 5));
        } else if (U < 20.0f) {
            c = 0.01 * ((12.0 - u) * 0.0092 + 0.722);
        } else {
            c = 0.00648;
        }
        if (!std::isfinite(c))
            return 0.0;
        // The coefficient is used as shown with five decimals.
        return platform::roundDecimals(c, 5);
    }
    if (U >= 1.0f && U < 2.0f)
        return 0.011;
    if (U >= 2.0f && U < 3.0f)
        return 0.010;
    if (U >= 3.0f && U < 5.0f)
        return 0.009;
    if (U >= 5.0f && U < 10.0f)
        return 0.008;
    if (U >= 10.0f && U < 20.0f)
        return 0.007;
    return 0.0;
}

KfMethodenErgebnis KfBeyer(float D10, float U, float gwTemperatur, int beyerInterpoliert)
{
    KfMethodenErgebnis e;
    const double c = beyerCoefficient(U, beyerInterpoliert);
    e.kf = alsKf(c * quadrat(D10) * kfTemperaturFaktor(gwTemperatur));
    const bool gueltig = D10 >= 0.06f && D10 <= 0.6f && U >= 1.0f && U < 20.0f;
    e.text = methodenText(QStringLiteral("Beyer"), gueltig);
    return e;
}

KfMethodenErgebnis KfHazen(float D10, float U, float gwTemperatur)
{
    KfMethodenErgebnis e;
    double c = 0.0;
    if (U >= 1.0f && U < 3.0f)
        c = 0.0139;
    else if (U >= 3.0f && U <= 5.0f)
        c = 0.0116;
    // Above U = 5 Hazen's formula does not apply: kf stays 0.
    if (c != 0.0)
        e.kf = alsKf(c * quadrat(D10) * kfTemperaturFaktor(gwTemperatur));
    const bool gueltig = U <= 5.0f && D10 < 3.0f;
    e.text = methodenText(QStringLiteral("Hazen"), gueltig);
    return e;
}

KfMethodenErgebnis KfSeelheim(float D50, float gwTemperatur)
{
    KfMethodenErgebnis e;
    e.kf = alsKf(0.00357 * quadrat(D50) * kfTemperaturFaktor(gwTemperatur));
    e.text = QStringLiteral("Seelheim");
    return e;
}

KfMethodenErgebnis KfBialas(float D10, float D20, float gwTemperatur)
{
    KfMethodenErgebnis e;
    // A negative base has no real power: the step fails and kf stays 0.
    if (D20 >= 0.0f)
        e.kf = alsKf(0.0036 * std::pow(static_cast<double>(D20), 2.3) * kfTemperaturFaktor(gwTemperatur));
    const bool gueltig = D10 < 0.02f && D20 > 0.002f;
    e.text = methodenText(QStringLiteral("Bialas"), gueltig);
    return e;
}

double zieschangGlimmerFaktor(const QString& glimmergehaltWahl)
{
    if (glimmergehaltWahl == QStringLiteral("kein Glimmergehalt bis Spuren"))
        return 1.0;
    if (glimmergehaltWahl == QStringLiteral("schwach glimmrig"))
        return 0.8;
    if (glimmergehaltWahl == QStringLiteral("stark glimmrig"))
        return 0.5;
    return 0.0;
}

double zieschangKoeffizient(float D2, float D3, float D4, float D10, float U)
{
    // Fines class k: Dk < 0.01 mm means more than k % of the sample is finer than 0.01 mm.
    int k = 0;
    if (D4 < 0.01f)
        k = 4;
    else if (D3 < 0.01f)
        k = 3;
    else if (D2 < 0.01f)
        k = 2;

    const bool d10Ab01 = D10 >= 0.1f && D10 <= 0.6f;
    const bool d10Ab008 = D10 >= 0.08f && D10 <= 0.6f;
    if (U <= 3.0f && d10Ab01)
        return 0.0139;
    if (U > 3.0f && U <= 5.0f) {
        if (d10Ab01 && k == 2)
            return 0.0093;
        if (d10Ab008 && k == 3)
            return 0.007;
        if (d10Ab008 && k == 4)
            return 0.0046;
        if (d10Ab01)
            return 0.0116;
    }
    return 0.0;
}

KfMethodenErgebnis KfZieschang(float D2, float D3, float D4, float D10, float U, float gwTemperatur, float feinanteil,
                               const QString& glimmergehaltWahl)
{
    KfMethodenErgebnis e;
    const double c = zieschangKoeffizient(D2, D3, D4, D10, U);
    const double m = zieschangGlimmerFaktor(glimmergehaltWahl);
    e.kf = alsKf((c * m) * quadrat(D10) * kfTemperaturFaktor(gwTemperatur));
    const bool gueltig = D10 > 0.1f && D10 < 0.4f && U > 1.0f && U < 25.0f && feinanteil <= 1.0f;
    e.text = methodenText(QStringLiteral("Zieschang"), gueltig);
    return e;
}

KfMethodenErgebnis KfKaubisch(float siebdurchgang002, float U)
{
    KfMethodenErgebnis e;
    const double p = siebdurchgang002;
    e.kf = alsKf(std::pow(10.0, 0.0005 * p * p - 0.12 * p - 3.59));
    const bool gueltig = U > 5.0f && U < 400.0f;
    e.text = methodenText(QStringLiteral("Kaubisch"), gueltig);
    return e;
}

float wittmannWirksamerDurchmesser(const std::array<float, 9>& fraktionen)
{
    // Middle of each class (mm), in the record's class order stones ... clay.
    const float steine = 81.5f, gG = 41.5f, mG = 13.15f, fG = 4.15f, gS = 1.315f, mS = 0.415f, fS = 0.1315f,
                ton = 0.0015f;
    const float schluff = static_cast<float>((0.063 - 0.002) / 2.0 + 0.002);
    const std::array<float, 9> durchmesser = {steine, gG, mG, fG, gS, mS, fS, schluff, ton};

    // Sum of p_i / d_i from clay up to stones, each quotient and the running sum in float.
    float summe = 0.0f;
    for (int k = 8; k >= 0; --k) {
        const float quotient = fraktionen[static_cast<std::size_t>(k)] / durchmesser[static_cast<std::size_t>(k)];
        summe += quotient;
    }
    if (summe == 0.0f || !std::isfinite(summe))
        return 0.0f;
    const float de = 100.0f / summe;
    return std::isfinite(de) ? de : 0.0f;
}

KfMethodenErgebnis KfWittmann(const std::array<float, 9>& fraktionen, float n)
{
    KfMethodenErgebnis e;
    const float de = wittmannWirksamerDurchmesser(fraktionen);
    const double nn = n;
    const double nenner = (1.0 - nn) * (1.0 - nn);
    if (de != 0.0f && nenner != 0.0)
        e.kf = alsKf(0.0416 * nn * nn * nn * quadrat(de) / nenner);
    e.text = QStringLiteral("Wittmann");
    return e;
}

void SandanteileCasatiAufKurve(const SiebdurchgangFunktion& siebdurchgang, float kurvenAnfang,
                               CasatiSandanteile& anteile)
{
    // Passings remembered at the lower end of each share; 0 while a window was not reached.
    float p125 = 0.0f, p25 = 0.0f, p5 = 0.0f, p1 = 0.0f;
    float d = kurvenAnfang;
    if (!std::isfinite(d))
        return;
    for (;;) {
        d = naechsterGitterpunkt(d, 0.001);
        // Above the last window (2.001 mm) no share can change any more.
        if (!(d < 2.001f))
            break;
        float p = 0.0f;
        if (d > 0.0f) {
            const double wert = siebdurchgang(std::log(static_cast<double>(d)));
            p = alsKf(wert); // the passing, 0 ... 100 %
        }
        if (d > 0.124f && d < 0.126f) {
            anteile.s1 = p;
            p125 = p;
        } else if (d > 0.249f && d < 0.251f) {
            anteile.s2 = p - p125;
            p25 = p;
        } else if (d > 0.499f && d < 0.501f) {
            anteile.s3 = p - p25;
            p5 = p;
        } else if (d > 0.999f && d < 1.001f) {
            anteile.s4 = p - p5;
            p1 = p;
        } else if (d > 1.999f && d < 2.001f) {
            anteile.s5 = p - p1;
        }
        if (p >= 99.0f)
            break;
    }
}

void SandanteileCasati(const Kornsummenkurve& kurve, CasatiSandanteile& anteile)
{
    const float anfang = static_cast<float>(KurvenAnfang(kurve));
    SandanteileCasatiAufKurve([&kurve](double lnD) { return SiebdurchgangBei(kurve, lnD); }, anfang, anteile);
}

KfMethodenErgebnis KfCasati(const CasatiSandanteile& anteile, float U)
{
    KfMethodenErgebnis e;
    const double nenner = 16.0 * anteile.s1 + 4.0 * anteile.s2 + 2.0 * anteile.s3 + static_cast<double>(anteile.s4)
                          + static_cast<double>(anteile.s5);
    if (nenner != 0.0)
        e.kf = alsKf(0.245 / nenner);
    const bool gueltig = U > 1.0f && U < 35.3f;
    e.text = methodenText(QStringLiteral("Casati"), gueltig);
    return e;
}

KfMethodenErgebnis KfSeiler(float D10, float D25, float U)
{
    KfMethodenErgebnis e;
    const double u = U;
    double cs = 0.0;
    float d = 0.0f;
    if (U <= 17.0f) {
        cs = 0.8252 * u * u - 31.11 * u + 347.96;
        d = D10;
    } else {
        cs = 0.0001 * u * u * u - 0.0052 * u * u + 0.3132 * u + 3.983;
        d = D25;
    }
    // Seiler's coefficients belong to kf [cm/s] = Cs * d [cm]^2; with d in mm and kf in m/s
    // that is 1e-4 * Cs * d^2 (a factor of 0.01 would give a gravel's kf for a fine sand).
    e.kf = alsKf(1e-4 * cs * quadrat(d));
    const bool gueltig = U > 5.0f && U < 100.0f;
    e.text = methodenText(QStringLiteral("Seiler"), gueltig);
    return e;
}

double slichterPolynom(float n)
{
    const double x = n;
    return 40821.0 * x * x * x * x - 68520.0 * x * x * x + 43810.0 * x * x - 12780.0 * x + 1462.8;
}

KfMethodenErgebnis KfSlichter(float D10, float U, float n)
{
    KfMethodenErgebnis e;
    // The polynomial is Slichter's resistance constant, which falls as the porosity grows:
    // kf is D10^2 divided by it. It has no real root (its least value is about 11.3 near
    // n = 0.49), so the division fails only for a porosity that is no number.
    e.kf = alsKf(0.0771 * quadrat(D10) / slichterPolynom(n));
    const bool gueltig = D10 >= 0.01f && U <= 5.0f;
    e.text = methodenText(QStringLiteral("Slichter"), gueltig);
    return e;
}

} // namespace calc
