#pragma once
// The data sheet ("Datenblatt") of the current record: the second view of the sheet. One page
// per sample, drawn on the target of the drawing context at its scale: a frame with a header
// block (sample, header data, heading), three label / value tables with the remarks
// (data_sheet_tables.h) and a small grain-size chart (data_sheet_chart.h).
#include "diagram/drawing_context.h"

namespace settings {
struct Einstellungen;
}

namespace sheet {

using diagram::Zeichenkontext;

// The sheet's geometry on the target, twips: top-left corner (the content origin of the drawing
// context), width BlattBreite cm, height BlattHoehe cm and the header block's height of 3 cm,
// all at the sheet's scale.
struct Datenblattgeometrie {
    double x0 = 0;
    double y0 = 0;
    double W = 0;
    double H = 0;
    double K = 0;
};

Datenblattgeometrie datenblattGeometrie(const Zeichenkontext& k, const settings::Einstellungen& e);

// Draws the data sheet. The current record is read from the work file once, when a work file
// was opened and a record is current, and header, tables and chart all show that one record;
// without a current record the sheet shows an empty record ("Keine Berechnung" on the chart).
// Failures of single steps are noted in k.Fehler, and the drawing goes on with the next step;
// from the chart's columns on, failures are skipped without a note. Leaves the font size
// SchriftBasis (at least 1 point) and the line width 1.
void DatenblattZeichnen(Zeichenkontext& k);

} // namespace sheet
