#pragma once
// The texts of a record's computed results as the data sheet, the legend and statistics table of
// the diagram and the labels of its guide lines show them, by one rule for all:
// - A stored 0 is a value that was not computed (its switch off, not computable for the sample,
//   as dg without a grid point in its window or U without D60, or never computed for this kind
//   of record, as e and C of the mean of a record with ranges). A value that is no number
//   (infinite or NaN, as a damaged record file may hold) is no computed result either. Both read
//   "–", never as a measured zero, and without a unit. The record keeps what it holds.
// - Any other value reads in its pattern with at least two significant digits, never as 0
//   (platform::formatPatternNonZero; scientific for kf). Both ends of a range take the places
//   the smaller one needs, so that neither is rounded to nearly twice its value.
// - Single values or ranges: the record shows single values where the curves show the mean
//   only (diagram::nurMittelkurve of diagram::NurEinzelwerte: one class at 100 %, an estimate
//   without fractions, or description key 7 chosen); otherwise a value with a range shows the
//   range where both ends were computed, else the value alone, or, where the value itself was
//   not computed, the one end that was; "–" where none was. A value shown with its range in
//   parentheses shows the range alone where the value was not computed.
#include <QString>

#include <cstdint>

namespace diagram {

// Places of the diameters by the resolution of the grid that found them, the same on the sheet
// and in the legend: the D-values and the TRASK median and mean (0.001 mm) three, Bieske's
// characteristic grain dk and the threshold diameter (0.0001 mm) four.
constexpr int kStellenDWert = 3;
constexpr int kStellenFeinraster = 4;

// The text of a result that was not computed: an en dash.
QString nichtBerechnet();

// True when a stored result was computed: not 0 and a finite number.
bool berechnet(float wert);

// A result in the pattern with `stellen` places: "–" where it was not computed, else the number
// with the digits it needs (0.0049 at 2 places -> "0,0049").
QString ergebnisText(float wert, int stellen);

// A result in scientific notation with two places ("1,23E-04"): "–" where it was not computed.
QString ergebnisWissenschaftlich(float wert);

// True when the record's results are shown as single values, whatever their ranges hold: where
// the curves show the mean only (nurMittelkurve). `nurEinzelwerte` is NurEinzelwerte of the record.
bool einzelwerteZeigen(int16_t nurEinzelwerte);

// What a result with a range shows.
struct Ergebnisanzeige {
    bool spanne = false; // min - max
    float min = 0.0f;    // the ends of the range, when spanne
    float max = 0.0f;
    float wert = 0.0f;   // the value; without a range the one number shown (not computed: "–")
};

// The choice of the rule above. `einzelwerte` shows the value alone whatever the range holds.
Ergebnisanzeige ergebnisanzeige(bool einzelwerte, float wert, float min, float max);

// "min - max" in the pattern with `stellen` places, both ends with the places the smaller needs.
QString spannenText(float min, float max, int stellen);

// The range or the single number of `a` in the pattern with `stellen` places, followed by
// `einheit` ("0,20 - 0,30", "0,25 [mm]"); "–" alone where nothing was computed.
QString zahlenText(const Ergebnisanzeige& a, int stellen, const QString& einheit = QString());

// A value with its range in parentheses: "410,42 (0,0049 - 484,82)", the unit after the value
// ("1,23E-04 m/s (1,00E-04 - 2,00E-04)"); where the value was not computed the range alone with
// the unit after it; without a range the number alone; "–" where nothing was computed.
QString wertMitSpanne(const Ergebnisanzeige& a, int stellen, const QString& einheit = QString());
// The same in scientific notation (kf).
QString wertMitSpanneWissenschaftlich(const Ergebnisanzeige& a, const QString& einheit = QString());

} // namespace diagram
