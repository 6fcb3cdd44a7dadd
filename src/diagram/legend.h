#pragma once
// The two text blocks beside the plot:
// - the statistics table, a column of 14 rows in the box right of the plot with the TRASK and
//   Kelley statistics of the record;
// - the legend below the plot, a grid of 5 columns and 7 or 8 rows of label and value cells
//   (designation, description, classes, kf, porosities, characteristic values, D-values) with
//   small colour keys for the curves, lines and columns.
// Both show single values where the curves show the mean only (nurEinzelwerte -1: one class of
// the mean estimate at 100 % or an estimate without fractions; or description key 7 chosen),
// ranges (Min - Max) otherwise, by the rule the data sheet follows too (result_texts.h): a range
// where both ends were computed or where the value was not, an end not computed reading "–" on
// its side; never an end in the value's place; "–" for a result that was not computed, and no
// number that is not 0 reads as 0.
#include "diagram/drawing_context.h"
#include "diagram/geometry.h"
#include "records/sample_record.h"

#include <QString>

#include <cstdint>

namespace settings {
struct Einstellungen;
}

namespace diagram {

// Prints the 14 rows of the statistics table in the box right of the plot. Leaves bold off and
// the font size SchriftBasis.
void StatistiktabelleZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                              int16_t nurEinzelwerte);

// Draws the legend grid with its cells and colour keys below the plot, and writes the settings
// LegendeSpalten (5) and LegendeZeilen (7, or 8 with the residue curve or the columns shown).
// Leaves the fore colour black and the font size SchriftLegende.
void LegendeZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                     int16_t nurEinzelwerte);

// Text of row i (1 ... 14) of the statistics table.
QString statisticsRow(int i, const records::ProbenDatensatz& r, int16_t nurEinzelwerte);

// Text of the legend cell in column `spalte` (1 ... 5) and row `zeile` (1 ... 8), "" for a blank
// cell. A text may end in a colour key "$$Farbe_N" (N 1 ... 8).
QString legendCell(int spalte, int zeile, const records::ProbenDatensatz& r, int16_t nurEinzelwerte,
                   const settings::Einstellungen& e);

} // namespace diagram
