#pragma once

// The ten empirical kf methods. Each computes the hydraulic conductivity kf in m/s
// from the characteristic diameters of one estimate (mm) and reports its method text;
// a method used outside its limits of validity still computes kf and only marks its
// text with " - ungültig -". Formulas run in double; kf is returned as a 32-bit float,
// 0 when the formula fails (division by zero, overflow, non-finite value).

#include <array>
#include <functional>

#include <QString>

namespace calc {

struct Kornsummenkurve;

// kf in m/s with the text of the method that produced it.
struct KfMethodenErgebnis {
    float kf = 0.0f;
    QString text;
};

// Setting texts of the ten methods (the values of KfVerfahren).
inline const QString kKfVerfahrenBeyer = QStringLiteral("Beyer (1964)");
inline const QString kKfVerfahrenHazen = QStringLiteral("Hazen (1892)");
inline const QString kKfVerfahrenSeelheim = QStringLiteral("Seelheim (1880)");
inline const QString kKfVerfahrenBialas = QStringLiteral("Bialas / USBSC (1936)");
inline const QString kKfVerfahrenZieschang = QStringLiteral("Zieschang (1964)");
inline const QString kKfVerfahrenKaubisch = QStringLiteral("Kaubisch (1986)");
inline const QString kKfVerfahrenWittmann = QStringLiteral("Wittmann (1980)");
inline const QString kKfVerfahrenCasati = QStringLiteral("Casati (1959)");
inline const QString kKfVerfahrenSeiler = QStringLiteral("Seiler (1973)");
inline const QString kKfVerfahrenSlichter = QStringLiteral("Slichter (1899)");

// Suffix of a method text when the method is used outside its limits.
inline const QString kKfUngueltig = QStringLiteral(" - ungültig -");

// Temperature factor of the methods of Beyer, Hazen, Seelheim, Bialas and Zieschang:
// 0.7 + 0.03 * T (T in degrees Celsius; 1 at 10 degrees).
double kfTemperaturFaktor(float gwTemperatur);

// Beyer's coefficient C for the uniformity U: interpolated when beyerInterpoliert is 1
// (rounded to five decimals), else from the table (0 for U >= 20 or U < 1).
double beyerCoefficient(float U, int beyerInterpoliert);

// Beyer: kf = C * D10^2 * f(T). Text valid for 0.06 <= D10 <= 0.6 and 1 <= U < 20.
KfMethodenErgebnis KfBeyer(float D10, float U, float gwTemperatur, int beyerInterpoliert);

// Hazen: kf = C * D10^2 * f(T), C = 0.0139 (1 <= U < 3) or 0.0116 (3 <= U <= 5), else kf = 0.
KfMethodenErgebnis KfHazen(float D10, float U, float gwTemperatur);

// Seelheim: kf = 0.00357 * D50^2 * f(T); always valid.
KfMethodenErgebnis KfSeelheim(float D50, float gwTemperatur);

// Bialas / USBSC: kf = 0.0036 * D20^2.3 * f(T). Text valid for D10 < 0.02 and D20 > 0.002.
KfMethodenErgebnis KfBialas(float D10, float D20, float gwTemperatur);

// Mica factor of Zieschang by the setting GlimmergehaltWahl (0 for an unknown text).
double zieschangGlimmerFaktor(const QString& glimmergehaltWahl);

// Zieschang's coefficient C from U, D10 and the fines class derived from D2, D3, D4
// (how many percent of the sample are finer than 0.01 mm); 0 when no row applies.
double zieschangKoeffizient(float D2, float D3, float D4, float D10, float U);

// Zieschang: kf = (C * m) * D10^2 * f(T). feinanteil = clay + silt share of the mean
// estimate (%). Text valid for 0.1 < D10 < 0.4, 1 < U < 25 and feinanteil <= 1 %.
KfMethodenErgebnis KfZieschang(float D2, float D3, float D4, float D10, float U, float gwTemperatur, float feinanteil,
                               const QString& glimmergehaltWahl);

// Kaubisch: kf = 10^(0.0005 P^2 - 0.12 P - 3.59) with P the % passing at 0.02 mm.
// Text valid for 5 < U < 400.
KfMethodenErgebnis KfKaubisch(float siebdurchgang002, float U);

// Wittmann's effective diameter de (mm) from the nine class fractions (%) in the record's
// order stones, gG, mG, fG, gS, mS, fS, U, T; 0 when the fractions are all 0.
float wittmannWirksamerDurchmesser(const std::array<float, 9>& fraktionen);

// Wittmann: kf = 0.0416 * n^3 * de^2 / (1 - n)^2, n = total porosity (fraction of 1).
// Always valid.
KfMethodenErgebnis KfWittmann(const std::array<float, 9>& fraktionen, float n);

// Sand shares of Casati's method (%): s1 passing at 0.125 mm, s2 0.125-0.25 mm,
// s3 0.25-0.5 mm, s4 0.5-1 mm, s5 1-2 mm.
struct CasatiSandanteile {
    float s1 = 0.0f;
    float s2 = 0.0f;
    float s3 = 0.0f;
    float s4 = 0.0f;
    float s5 = 0.0f;
};

// The % passing of a grain-size curve at ln(d), d in mm.
using SiebdurchgangFunktion = std::function<double(double lnD)>;

// Marches along a curve from kurvenAnfang (mm) in steps of 0.001 mm and picks up the
// five sand shares at the grid points near 0.125, 0.25, 0.5, 1 and 2 mm; stops after
// the first grid point with at least 99 % passing (or past 2 mm, where no share can
// change any more). Shares not reached stay as passed in.
void SandanteileCasatiAufKurve(const SiebdurchgangFunktion& siebdurchgang, float kurvenAnfang,
                               CasatiSandanteile& anteile);

// The same march along a grain-size curve, from its KurvenAnfang.
void SandanteileCasati(const Kornsummenkurve& kurve, CasatiSandanteile& anteile);

// Casati: kf = 0.245 / (16 s1 + 4 s2 + 2 s3 + s4 + s5). Text valid for 1 < U < 35.3.
KfMethodenErgebnis KfCasati(const CasatiSandanteile& anteile, float U);

// Seiler: kf = 1e-4 * Cs * d^2 (d in mm, kf in m/s), with Cs and d (D10 or D25) chosen by
// U <= 17 or U > 17.
// Text valid for 5 < U < 100.
KfMethodenErgebnis KfSeiler(float D10, float D25, float U);

// Slichter's resistance constant as a polynomial of the porosity:
// 40821 n^4 - 68520 n^3 + 43810 n^2 - 12780 n + 1462.8.
double slichterPolynom(float n);

// Slichter: kf = 0.0771 * D10^2 / polynomial(n). Text valid for D10 >= 0.01 and U <= 5.
KfMethodenErgebnis KfSlichter(float D10, float U, float n);

} // namespace calc
