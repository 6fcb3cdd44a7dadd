#pragma once
// Characteristic diameters of one grain-size curve: the D-values D2 ... D99, the decisive grain
// diameter dg, Bieske's characteristic grain dk, the threshold diameter DX, the curvature Cc and
// the TRASK / Kelley statistics.
//
// Every diameter is a grid point of a march along the curve: d starts at KurvenAnfang and moves
// by a fixed step (naechsterGitterpunkt); at each grid point the passing P is evaluated and the
// march takes the point or ends. Nothing is interpolated between grid points. No march goes
// beyond its first grid point above 100 mm, the largest class boundary: a sound curve has always
// ended before, only a curve built from absurd fractions gets there.
//
// The functions in namespace calc are the ones the calculation uses: they find the same grid
// point as the step-by-step march, bit for bit, but search a shared grid (sharedMarchGrid)
// interval by interval and test only the few grid points that bounds on the curve cannot decide
// (GridSearch, curve_search.h). That holds for every curve built from 32-bit fractions, also one
// that falls (negative fractions), is flat, or holds values that are not numbers, infinite or
// huge. The plain marches are in namespace calc::reference, as the definition of the results.
//
// All diameters are in mm, all percentages in %, all values 32-bit floats. A value that a march
// does not reach keeps the value passed in; callers pass 0.
#include "calc/curve.h"

namespace calc {

// The eighteen D-values: Dx is the diameter (mm) at which x % of the sample passes.
struct DWerte {
    // First list (BestimmeDWerte).
    float D2 = 0.0f;
    float D3 = 0.0f;
    float D4 = 0.0f;
    float D10 = 0.0f;
    float D17 = 0.0f;
    float D20 = 0.0f;
    float D30 = 0.0f;
    float D50 = 0.0f;
    float D60 = 0.0f;
    float D80 = 0.0f;
    // Second list (BestimmeDWerteStatistik).
    float D5 = 0.0f;
    float D16 = 0.0f;
    float D25 = 0.0f;
    float D75 = 0.0f;
    float D84 = 0.0f;
    float D90 = 0.0f;
    float D95 = 0.0f;
    float D99 = 0.0f;
};

// D2, D3, D4, D10, D17, D20, D30, D50, D60, D80 on the grid of 0.001 mm (0.01 mm above 1 mm).
// The entries are taken in this order, at most one per grid point; the march ends at the first
// grid point with P >= 80. Only these ten fields are written.
void BestimmeDWerte(const Kornsummenkurve& kurve, DWerte& werte);

// D5, D16, D25, D75, D84, D90, D95, D99 on the same grid; ends at the first point with P >= 99.
// Only these eight fields are written.
void BestimmeDWerteStatistik(const Kornsummenkurve& kurve, DWerte& werte);

// Decisive grain diameter dg on the grid of 0.02 mm: the last grid point inside the window
// 20 < P < 80 whose slope (P - P_prev) / (d - d_prev) does not fall below the slope at the window
// point before it (the first window point always qualifies). Ends at the first point with P > 80.
void BestimmeDg(const Kornsummenkurve& kurve, float& dg);

// Bieske's characteristic grain dk on the grid of 0.0001 mm: the first grid point with P on or
// above Bieske's line (bieskeLinie). Always written.
void BestimmeKennkornBieske(const Kornsummenkurve& kurve, float& dk);

// Threshold diameter DX on the grid of 0.0001 mm: the first grid point with
// P >= schrankenwertProzent (%), at the latest the first grid point above 100 mm. Always written.
void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float schrankenwertProzent, float& dx);

// The same with the percentage of the settings (SchrankenwertProzent).
void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float& dx);

// Bieske's line at d (mm): 90.674 - 2.0589 d - 4.5511 d^2 in % (64-bit, rounded to 32 bits).
float bieskeLinie(float d);

// Curvature Cc = D30^2 / (D10 * D60); 0 when D10 or D60 is 0 (or the quotient is not finite).
float Kruemmungszahl(float D60, float D30, float D10);

// The TRASK and Kelley statistics, each rounded to three decimals as the pattern "0.000" shows
// it (1.23456 -> 1.235). A statistic whose divisor is 0, or whose value is not a finite number,
// is 0.
float MedianTrask(float D50);                                     // Md = D50
float MittelTrask(float D25, float D75);                          // (D25 + D75) / 2
float SortierungTrask(float D25, float D75);                      // sqrt(D75 / D25)
float SchiefeTrask(float D25, float D50, float D75);              // D25 D75 / D50^2
float KurtosisKelley(float D10, float D25, float D75, float D90); // (D75 - D25) / (2 (D90 - D10))

namespace reference {

// The plain marches, one evaluation of the curve per grid point: the definition of the results
// above, kept to check the fast search and for the benchmark.
void BestimmeDWerte(const Kornsummenkurve& kurve, DWerte& werte);
void BestimmeDWerteStatistik(const Kornsummenkurve& kurve, DWerte& werte);
void BestimmeDg(const Kornsummenkurve& kurve, float& dg);
void BestimmeKennkornBieske(const Kornsummenkurve& kurve, float& dk);
void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float schrankenwertProzent, float& dx);

} // namespace reference

// Whether the fast search is exact for this curve (gridSearchApplies): the standard knots and no
// finite value of the curve beyond 1e250. True for every curve that KornsummenkurveAusFraktionen
// and KurvenSteigungen build from 32-bit fractions, whatever their values; other curves are
// marched step by step.
bool fastSearchApplies(const Kornsummenkurve& kurve);

} // namespace calc
