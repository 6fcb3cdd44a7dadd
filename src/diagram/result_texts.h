#pragma once
// The texts of a record's computed results as the data sheet, the legend and statistics table of
// the diagram and the labels of its guide lines show them, by one rule for all:
// - A stored 0 is a value that was not computed (its switch off, not computable for the sample,
//   as dg without a grid point in its window or U without D60, or never computed for this kind
//   of record, as e and C of the mean of a record with ranges). A value that is no number
//   (infinite or NaN, as a damaged record file may hold) is no computed result either. Both read
//   "–", never as a measured zero, and without a unit. The record keeps what it holds.
// - Any other value reads in the pattern of its field (scientific for kf); only a value the
//   pattern would show as zeros gets the places that show its first significant digit
//   (platform::formatPatternNonZero). The two ends of a range take the same places.
// - Single values or ranges: the record shows single values where the curves show the mean
//   only (diagram::nurMittelkurve of diagram::NurEinzelwerte: one class at 100 %, an estimate
//   without fractions, or description key 7 chosen). Otherwise a range is shown where both of
//   its ends were computed, and where the value was not computed but one end was; an end that
//   was not computed reads "–" in its place ("– - 0,31"), so that the end that was keeps its
//   side. A value that was computed while an end was not is shown alone, and nothing computed
//   reads "–". A value is never replaced by an end of its range.
#include <QString>

#include <cstdint>

namespace diagram {

// Places of the diameters by the resolution of the grid that found them, the same on the sheet
// and in the legend: the D-values and the TRASK median and mean (0.001 mm) three, Bieske's
// characteristic grain dk and the threshold diameter (0.0001 mm) four.
constexpr int kPlacesDValue = 3;
constexpr int kPlacesFineGrid = 4;

// The text of a result that was not computed: an en dash.
QString notComputed();

// True when a stored result was computed: not 0 and a finite number.
bool isComputed(float value);

// A result in the pattern with `places` places: "–" where it was not computed, else the pattern,
// with more places only where the pattern would show zeros (0.0049 at 2 places -> "0,005").
QString resultText(float value, int places);

// A result in scientific notation with two places ("1,23E-04"): "–" where it was not computed.
QString resultScientific(float value);

// True when the record's results are shown as single values, whatever their ranges hold: where
// the curves show the mean only (nurMittelkurve). `nurEinzelwerte` is NurEinzelwerte of the record.
bool showSingleValues(int16_t nurEinzelwerte);

// What a result with a range shows.
struct ResultDisplay {
    bool range = false; // min - max, each end a number or "–"
    float value = 0.0f; // the value ("–" where it was not computed)
    float min = 0.0f;   // the ends of the range
    float max = 0.0f;
};

// The choice of the rule above. `singleValues` shows the value alone whatever the range holds.
ResultDisplay resultDisplay(bool singleValues, float value, float min, float max);

// "min - max" in the pattern with `places` places, both ends with the same places; an end that
// was not computed reads "–" ("– - 1,04"), and a range of which neither end was computed "–".
QString rangeText(float min, float max, int places);
// The same in scientific notation (kf): "– - 1,04E+00".
QString rangeScientific(float min, float max);

// The range or the value of `a` in the pattern with `places` places, followed by `unit`
// ("0,20 - 0,30", "– - 0,31", "0,25 [mm]"); "–" alone where nothing was computed.
QString numberText(const ResultDisplay& a, int places, const QString& unit = QString());

// A value with its range in parentheses: "410,42 (0,005 - 484,820)", the unit after the value
// ("1,23E-04 m/s (1,00E-04 - 2,00E-04)"); where the value was not computed "–" in its place and
// the unit after the range ("– (– - 1,04E+00 m/s)"); without a range the value alone; "–" where
// nothing was computed.
QString valueWithRange(const ResultDisplay& a, int places, const QString& unit = QString());
// The same in scientific notation (kf).
QString valueWithRangeScientific(const ResultDisplay& a, const QString& unit = QString());

} // namespace diagram
