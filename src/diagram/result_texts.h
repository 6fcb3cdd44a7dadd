#pragma once
// The texts of a record's computed results as the data sheet and the legend of the diagram show
// them, by one rule for both:
// - A stored 0 is a value that was not computed (its switch off, not computable for the sample,
//   as dg without a grid point in its window or U without D60, or never computed for this kind
//   of record, as e and C of the mean of a record with ranges). It reads "–", never as a
//   measured zero. The record keeps its 0.
// - Any other value reads in its pattern with the digits it needs, never as 0
//   (platform::formatPatternNonZero, scientific for kf).
// - A value with a range shows the range where both ends were computed; else the value alone,
//   or, where the value itself was not computed, the one end that was; "–" where none was.
#include <QString>

namespace diagram {

// The text of a result that was not computed: an en dash.
QString nichtBerechnet();

// A result in the pattern with `stellen` places: "–" for 0, else the number with the digits it
// needs (0.0049 at 2 places -> "0,0049").
QString ergebnisText(float wert, int stellen);

// A result in scientific notation with two places ("1,23E-04"): "–" for 0.
QString ergebnisWissenschaftlich(float wert);

// What a result with a range shows.
struct Ergebnisanzeige {
    bool spanne = false; // min - max
    float min = 0.0f;    // the ends of the range, when spanne
    float max = 0.0f;
    float wert = 0.0f;   // else the value alone (0: nothing was computed)
};

// The choice of the rule above. `einzelwerte` shows the value alone whatever the range holds (a
// single class, or key 7, whose estimates hold no ranges to show).
Ergebnisanzeige ergebnisanzeige(bool einzelwerte, float wert, float min, float max);

// "min - max" in the pattern with `stellen` places, each end with the digits it needs.
QString spannenText(float min, float max, int stellen);

} // namespace diagram
