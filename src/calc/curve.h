#pragma once
// The grain-size curve of one estimate: the cumulative percentage passing ("Siebdurchgang")
// over the grain diameter. It is known at the ten class boundaries and interpolated between
// them by a monotone piecewise-cubic Hermite curve in ln(d), clipped to 0 ... 100 %.
// Every characteristic diameter, statistic and drawn curve is read from this one model.
//
// The functions are pure: they work on the arrays they are given and read no record, file
// or window. Only a failing step of KurvenSteigungen / SiebdurchgangBei (coincident knots,
// a knot count outside the arrays) is reported through platform::messageService().
#include <array>
#include <span>

namespace calc {

// Number of knots of the grain-size curve: the ten class boundaries.
inline constexpr int kKurvenKnoten = 10;

using KnotenArray = std::array<double, kKurvenKnoten>;

// The class boundaries in mm: 0.001, 0.002, 0.063, 0.2, 0.63, 2, 6.3, 20, 63, 100, each the
// 32-bit float nearest to the decimal value, widened to 64 bits (0.001 -> 0.0010000000475).
const KnotenArray& Klassengrenzen();

// ln of each class boundary (mm), in 64-bit arithmetic: the x of the curve.
const KnotenArray& KlassengrenzenLn();

// The curve of one estimate. The x are always KlassengrenzenLn(); they are kept here so that
// the evaluation needs nothing but this value.
struct Kornsummenkurve {
    KnotenArray KlassengrenzenLn{}; // x: ln(d / mm) of the knots
    KnotenArray Siebdurchgang{};    // y: cumulative % passing at the knots
    KnotenArray KurvenSteigung{};   // m: tangent dP / d(ln d) at the knots
};

// Status of KornsummenkurveAusFraktionen: the estimate holds no grain-size data.
inline constexpr int kKeineKornverteilung = -99;

// Builds the cumulative passing of one estimate (variante 1 lower, 2 mean, 3 upper) from its
// nine class fractions in % (record order: stones, gG, mG, fG, gS, mS, fS, U, T). y[0] = 0 at
// 0.001 mm, then clay, silt, fS ... gG are added up (64-bit sums of the 32-bit fractions) and
// y[9] = 100 at 100 mm; the stones share is what lies between y[8] and 100. The tangents are
// set to 0 (call KurvenSteigungen next). Returns kKeineKornverteilung when the estimate is 2 or
// 3 and y[8] = 0, otherwise 0. Any other variante leaves all passings and tangents 0.
int KornsummenkurveAusFraktionen(const std::array<float, 9>& fraktionen, int variante, Kornsummenkurve& kurve);

// Tangents m[0 .. n-1] of the monotone Hermite curve through (x, y): secants, averaged start
// tangents, zero tangents at both ends of every flat interval, then the limiter (radius 3)
// interval by interval in ascending order. A step that fails (n outside the arrays, two
// coincident knots) shows a message box and the next step runs; such a secant counts as 0.
void KurvenSteigungen(std::span<const double> x, std::span<const double> y, std::span<double> m, int n);

// KurvenSteigungen on the ten knots of a curve.
void KurvenSteigungen(Kornsummenkurve& kurve);

// The same tangents with the flatter limit used for the diagram's theoretical distribution
// curve (test 0.1 in place of 9, factor 0.32 in place of 3). It reports no failure itself:
// when n lies outside the arrays or two knots coincide it returns false and leaves m unchanged.
bool KurvenSteigungenGrafik(std::span<const double> x, std::span<const double> y, std::span<double> m, int n);

// The % passing (0 ... 100) of the curve (x, y, m, n knots) at lnD = ln(d / mm). Outside the
// first and last knot the end cubic is extrapolated and clipped; not-a-number gives 0. A
// diameter on a knot belongs to the interval above it. Callers holding a count of another
// numeric type round it half to even (platform::toInt32). n outside the arrays shows a message
// box and gives 0.
double SiebdurchgangBei(std::span<const double> x, std::span<const double> y, std::span<const double> m, int n,
                        double lnD);

// The same on the ten knots of a curve (no failure possible).
double SiebdurchgangBei(const Kornsummenkurve& kurve, double lnD);

// The cubic of one interval before clipping, at position t (0 at its lower knot, 1 at its upper
// one): y0, y1 are the passings (%) at the two knots, a0, a1 the tangents times the width of the
// interval in ln(d). Every evaluation of the curve goes through this one formula, so that a search
// that calls it directly gets the same bits as SiebdurchgangBei.
inline double hermiteKubik(double t, double y0, double y1, double a0, double a1)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double h00 = 2.0 * t3 - 3.0 * t2 + 1.0;
    const double h10 = t3 - 2.0 * t2 + t;
    const double h01 = -2.0 * t3 + 3.0 * t2;
    const double h11 = t3 - t2;
    return h00 * y0 + a0 * h10 + h01 * y1 + a1 * h11;
}

// A value of the cubic clipped to the passing: below 0 % or not a number gives 0, above 100 % 100.
inline double aufSiebdurchgangBegrenzt(double p)
{
    if (p < 0.0 || p != p)
        return 0.0;
    if (p > 100.0)
        return 100.0;
    return p;
}

// The interval 0 ... 8 of the class boundaries in which SiebdurchgangBei evaluates lnD (a value on
// a knot belongs to the interval above it; below the first knot 0, from the last one on 8).
int kurvenIntervall(double lnD);

// The position t of lnD in interval k of the class boundaries, as SiebdurchgangBei computes it.
double kurvenPosition(double lnD, int k);

// Start diameter (mm) of every march along the curve: the class boundary just below the first
// boundary whose passing is not 0. For a curve from KornsummenkurveAusFraktionen of estimate
// 1 to 3 this is one of 0.001 ... 63 mm. A curve that is not 0 at the first boundary starts
// there; a curve that is 0 at every boundary has no start and gives the last boundary (100 mm).
double KurvenAnfang(const Kornsummenkurve& kurve);

// One move of a march: the step (mm, a 64-bit constant) is added to d in 64-bit arithmetic and
// the sum is rounded to 32 bits. The grid points are these 32-bit sums from the start.
inline float naechsterGitterpunkt(float d, double schritt)
{
    return static_cast<float>(static_cast<double>(d) + schritt);
}

// The passing at a grid point d (mm) as every march holds it: SiebdurchgangBei(ln d) as a
// 32-bit float.
float siebdurchgangAmGitterpunkt(const Kornsummenkurve& kurve, float d);

} // namespace calc
