#pragma once
// The zoom and pan state of the screen picture, read and written by the screen redraw: the flags
// of a pending zoom step and of a panned view, and the four mouse points (twips on the screen
// picture) whose difference shifts a panned page; the zoom level and the mouse pointer that the
// zoom and pan handlers (zoom.h) keep.
#include <cstdint>

namespace sheet {

struct ZoomZustand {
    int16_t ZoomVerschieben = 0; // -1: every screen redraw shifts the page by the mouse offset
    int16_t ZoomSchritt = 0;     // -1: the next screen redraw applies one zoom step (it clears it)
    int16_t ZoomHeraus = 0;      // -1: the pending step zooms out (the redraw clears it)
    int16_t ZoomAktiv = 0;       // -1: the view is zoomed; a drag with the left button pans
    float MausXStart = 0;        // twips on the screen picture
    float MausYStart = 0;
    float MausXEnde = 0;
    float MausYEnde = 0;
    int16_t ZoomStufe = 0;        // +20 per step in, -20 per step out, 0 after a reset
    int16_t GrafikMauszeiger = 0; // pointer over the screen picture: 0 default, 5 four-headed arrow
};

// The one zoom state of the program.
ZoomZustand& zoomZustand();

// Clears the four mouse points, so that the next screen redraw adds no pan offset; the zoom
// stays. Every screen redraw that is not a zoom or pan step calls it first.
void MauspunkteLoeschen();

} // namespace sheet
