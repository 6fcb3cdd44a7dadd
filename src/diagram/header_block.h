#pragma once
// The header data block across the top of the grain-size diagram: a ruled box of three cells.
// Left: sample name and designation, and optionally the sampler, the sampling date and the kind
// of sampling. Middle: the title "Körnungslinie - " with the recognised description, and the
// user's diagram heading. Right: optionally the company name, its two address lines and the date
// of issue.
#include "diagram/drawing_context.h"

#include <QString>

#include <vector>

namespace diagram {

// One text of the header data: the row (1 ... 5) it stands on, its label (none in the right
// column) and its value ("" where nothing is printed beside the label).
struct Kopfdatum {
    int zeile = 0;
    QString label;
    QString wert;
};

// The left column as the settings show it, top to bottom: "Probenname:" and "Bezeichnung:"
// with the two record texts (always), and when their show flags are -1 "Probennehmer:",
// "Entnommen am:" (the label alone for a date on day 0 or before) and "Art der Entnahme:".
// Header texts are shown without their surrounding blanks; the settings are left as they are.
std::vector<Kopfdatum> kopfdatenLinks(const QString& name1, const QString& name2);

// The right column, top to bottom, only the texts shown and not empty: company name (row 1),
// the two address lines (rows 2 and 3), the date of issue on row `datumZeile`.
std::vector<Kopfdatum> kopfdatenRechts(int datumZeile);

// Draws the block when ZeigeDiagUeberschrift is -1: left edge x0 and width `breite` (twips, the
// plot's), every row measured upwards from `basis` (twips) in units of `zeile9` (the bottom
// rule) and `zeile6` (every other rule and the text rows). The plot height is not used. The
// record texts come from the record buffer, and count as empty when no record is current.
// Leaves the fore colour black and the font size SchriftBasis.
void KopfdatenZeichnen(Zeichenkontext& k, float x0, float basis, float breite, float hoehe, float zeile9, float zeile6);

} // namespace diagram
