#pragma once
// The header data block across the top of the grain-size diagram: a ruled box of three cells.
// Left: sample name and designation, and optionally the sampler, the sampling date and the kind
// of sampling. Middle: the title "Körnungslinie - " with the recognised description, and the
// user's diagram heading. Right: optionally the company name, its two address lines and the date
// of issue.
#include "diagram/drawing_context.h"

namespace diagram {

// Draws the block when ZeigeDiagUeberschrift is -1: left edge x0 and width `breite` (twips, the
// plot's), every row measured upwards from `basis` (twips) in units of `zeile9` (the bottom
// rule) and `zeile6` (every other rule and the text rows). The plot height is not used. The
// record texts come from the record buffer, and count as empty when no record is current.
// Leaves the fore colour black and the font size SchriftBasis.
void KopfdatenZeichnen(Zeichenkontext& k, float x0, float basis, float breite, float hoehe, float zeile9,
                       float zeile6);

} // namespace diagram
