#pragma once
// Zoom and pan of the screen picture: the three zoom buttons of the main window's toolbar and
// the mouse on the picture. They only move the screen's page rectangle (bildschirmSeite()); the
// printed and the copied sheet never change. Each handler redraws the screen picture itself and
// leaves the mouse pointer the picture should show in zoomZustand().GrafikMauszeiger.
#include <cstdint>

namespace sheet {

// Zoom in one step ("iconzp"): the page grows by 0.6 of half the picture's height on each side.
// There is no upper limit.
void ZoomPlus();

// Zoom out one step ("iconzm"), or back to the fitted page when the view is at most one step
// in or a further step out is no longer worth taking (ZoomMinusGrenzeErreicht).
void ZoomMinus();

// Back to the page fitted into the picture ("iconz"; also the page setup after a change of
// orientation).
void ZoomMinusTotal();

// -1 when the screen page, reduced by one more 10 % step, would fit inside the picture less its
// margins on both sides in both directions; 0 otherwise. A picture or page that cannot be
// measured counts as -1.
int16_t ZoomMinusGrenzeErreicht();

// Mouse events of the screen picture: button bits 1 left, 2 right, 4 middle (for a move: every
// button held); x and y in twips from the picture's top-left corner. While the view is zoomed a
// move with the left button alone drags the page along.
void GrafikMouseDown(int knopf, float x, float y);
void GrafikMouseMove(int knoepfe, float x, float y);
void GrafikMouseUp(int knopf, float x, float y);

} // namespace sheet
