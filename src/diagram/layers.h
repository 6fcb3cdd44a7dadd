#pragma once
// The layer routines of the grain-size diagram, in the order the composition calls them:
//   SaeulenZeichnen           class-fraction columns
//   KopfdatenZeichnen         header data block
//   AchsenZeichnen            axes, grid, labels, titles (axes.h); it calls
//     FraktionierungZeichnen    the labels of the fractionation band
//   KornsummenkurvenZeichnen  cumulative curves (curves.h)
//   BieskeLinieZeichnen, SchrankenwertZeichnen, SchnittpunktlinienZeichnen
//                             reference and guide lines
//   StatistiktabelleZeichnen  statistics table right of the plot (within its box)
//   LegendeZeichnen           legend
// Each draws on k.Zeichenziel, reads the geometry and the record and runs its steps through
// k.Fehler.
#include "diagram/band.h"
#include "diagram/columns.h"
#include "diagram/guide_lines.h"
#include "diagram/header_block.h"
#include "diagram/legend.h"
