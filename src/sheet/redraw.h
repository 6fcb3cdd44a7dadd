#pragma once
// The redraw of the sheet: every drawing of the current record's sheet, on any target, goes
// through BlattZeichnen. It works out the page rectangle and the scale (the paper at scale 1 on
// the printer and the clipboard picture; on the screen a page fitted into the picture, zoomed or
// panned), paints the screen's grey desk, shadow and white page, fills the drawing context and
// draws the grain-size diagram (Ansicht 1) or the data sheet (Ansicht 2). On the printer it adds
// a credit line and ends the print job.
//
// The window layer shows the screen picture Grafik() (pictures.h): it sets the picture's size
// when its widget is resized, calls BlattZeichnen(kZielBildschirm) to redraw, and repaints from
// Grafik().bild() whenever Grafik().neuGezeichnet is called.
#include "diagram/drawing_context.h"

#include <cstdint>

namespace platform {
class DrawingSurface;
}

namespace sheet {

using diagram::kZielBildschirm;
using diagram::kZielDrucker;
using diagram::kZielZwischenablage;
using diagram::Zeichenkontext;

// The one drawing context of the program, rewritten by every BlattZeichnen.
Zeichenkontext& zeichenkontext();

// The page rectangle of the screen picture (twips of the picture) and the margin of its last
// fit. It is kept from one screen redraw to the next, as the base of the next zoom or pan step;
// printing and copying the whole sheet leave it alone, so a zoomed view survives them.
struct Seitenrechteck {
    float Links = 0;
    float Rechts = 0;
    float Oben = 0;
    float Unten = 0;
    float Rand = 0;
};
Seitenrechteck& bildschirmSeite();

// How a failure in the drawing reaches the user: one message box after the drawing (the first
// failure only), or none at all (the live pan redraws on every mouse move).
enum class Fehleranzeige { Einmal, Keine };

// Draws the current sheet on target 1 (the chosen printer, one page), 2 (the screen picture
// Grafik()) or 3 (the clipboard picture GrafikC()). Returns false when nothing was drawn: no
// printer could be had or it refused the job (no other target is touched then), or the target
// code is unknown.
bool BlattZeichnen(int16_t ziel, Fehleranzeige anzeige = Fehleranzeige::Einmal);

// The same on a surface of the caller's, which stands for the target `ziel` (1, 2 or 3): the
// target decides the page rectangle, the background and the printer's end of document.
bool BlattZeichnen(int16_t ziel, platform::DrawingSurface& flaeche, Fehleranzeige anzeige = Fehleranzeige::Einmal);

// Back to the state of a start (for tests): empty drawing context, screen rectangle and zoom
// state at 0, no printer name.
void resetBlattZustand();

} // namespace sheet
