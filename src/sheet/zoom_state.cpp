/*
 * One function-local static, built on first use, holds the zoom state both functions share.
 */
#include "sheet/zoom_state.h"

namespace sheet {

ZoomZustand& zoomZustand()
{
    static ZoomZustand zustand;
    return zustand;
}

void MauspunkteLoeschen()
{
    ZoomZustand& z = zoomZustand();
    z.MausXStart = 0;
    z.MausYStart = 0;
    z.MausXEnde = 0;
    z.MausYEnde = 0;
}

} // namespace sheet
