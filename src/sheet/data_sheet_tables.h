#pragma once
// The three label / value tables of the data sheet below its header block, and the remarks:
// table 1 on the left (texts, classification, uniformity, threshold diameter, dg, kf, method,
// remarks), table 2 in the middle (porosities, pore number, curvature, TRASK and Kelley
// statistics, Bieske's characteristic grain), table 3 right of the full-height divider (class
// fractions of the mean estimate and D-values). Numbers are texts of the patterns "0.00", "0.0"
// and scientific "0.00E+00" in the user's locale; diameters show the resolution of the grid that
// found them (D-values and the TRASK median and mean "0.000", dk and the threshold diameter
// "0.0000"). Results follow the rule of diagram/result_texts.h, as the legend does: one that was
// not computed (0) reads "–", any other in its pattern, with more places only where the pattern
// would show zeros; a range shows an end that was not computed as "–" in its place, and a value
// is never replaced by an end of its range.
#include "records/sample_record.h"
#include "sheet/data_sheet.h"

#include <QString>

#include <array>
#include <vector>

namespace sheet {

// One row of a table; an empty label or value prints nothing. A value that is a number (a
// result, a range, a fraction) is never shortened: where it does not fit its place it is set
// smaller than a text would be, as far as it must.
struct TableRow {
    QString label;
    QString value;
    bool isNumber = false;
};

// The rows of tables 1 (21 rows), 2 (11) and 3 (33). `einzelwerte` shows the single value of
// the mean estimate in every row that can show a range (diagram::showSingleValues, as the
// legend); without it a row shows what diagram::resultDisplay chooses. The class fractions of a
// record without any (no grain-size data) read "–".
std::vector<TableRow> table1(const records::ProbenDatensatz& r, bool einzelwerte);
std::vector<TableRow> table2(const records::ProbenDatensatz& r, bool einzelwerte);
std::vector<TableRow> table3(const records::ProbenDatensatz& r);

// Where the rows and columns of the tables lie, twips on the target.
struct Tabellenraster {
    double T0 = 0;                 // the base the rows count from; row j has its top at T0 + j x R
    double R = 0;                  // row pitch: a fiftieth of the sheet height, rounded to a whole twip
    std::array<double, 3> Label{}; // x of the label column of tables 1, 2 and 3
    double Wert = 0;               // distance of the value column from its label column, W / 5

    double zeile(int j) const { return T0 + j * R; }
};

// The grid for a list font whose line is `zeilenhoehe` twips high. The base lies a line and
// the header block below the sheet's top, plus a tenth of the sheet's distance from the page's
// top edge (BlattOben of the context), so that it keeps its place on the page when the screen
// page is panned or zoomed.
Tabellenraster tabellenraster(const Zeichenkontext& k, const Datenblattgeometrie& g, double zeilenhoehe);

// Draws the three tables with the remarks in the list font SchriftLegende: table after table,
// each first its labels from the top row down, then its values. A label that does not end before
// its value column is set smaller (down to 60 % of the list font) and only then shortened with
// "…". A value ends before the next table's labels on its row, or before the full-height divider
// (the sheet's right edge for table 3) where that table has nothing on the row. A value wider
// than that is broken at blanks and after commas (never inside a number) into the empty rows
// below it (the remarks into the three below "Fehlerausgabe:") that end above the chart's band
// (in tables 1 and 2); when it does not fit there whole it is set smaller, down to 60 % of the
// list font, and only a text too long even for that has its last line shortened with "…".
void TabellenZeichnen(Zeichenkontext& k, const Datenblattgeometrie& g, const records::ProbenDatensatz& r,
                      bool einzelwerte);

} // namespace sheet
