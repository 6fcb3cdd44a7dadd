#include "sheet/zoom.h"

#include "sheet/pictures.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"

#include <cmath>
#include <limits>

namespace sheet {

namespace {

constexpr int16_t kZeigerNormal = 0;
constexpr int16_t kZeigerVerschieben = 5; // four-headed sizing arrow
constexpr int16_t kStufe = 20;

void bildschirmZeichnen(Fehleranzeige anzeige = Fehleranzeige::Einmal)
{
    BlattZeichnen(kZielBildschirm, anzeige);
}

} // namespace

void ZoomPlus()
{
    ZoomZustand& z = zoomZustand();
    z.ZoomVerschieben = 0;
    z.ZoomSchritt = -1;
    // The level is a 16-bit counter; at its end it stays where it is.
    if (z.ZoomStufe <= std::numeric_limits<int16_t>::max() - kStufe)
        z.ZoomStufe = int16_t(z.ZoomStufe + kStufe);
    z.ZoomAktiv = -1;
    bildschirmZeichnen();
    z.GrafikMauszeiger = kZeigerVerschieben;
    z.ZoomVerschieben = -1;
}

void ZoomMinus()
{
    ZoomZustand& z = zoomZustand();
    if (ZoomMinusGrenzeErreicht() == -1)
        z.ZoomStufe = 0;
    if (z.ZoomStufe > 2) {
        z.ZoomSchritt = -1;
        z.ZoomHeraus = -1;
        z.ZoomVerschieben = 0;
        bildschirmZeichnen();
        z.ZoomVerschieben = -1;
        z.ZoomStufe = int16_t(z.ZoomStufe - kStufe);
        return;
    }
    ZoomMinusTotal();
}

void ZoomMinusTotal()
{
    ZoomZustand& z = zoomZustand();
    z.ZoomStufe = 0;
    z.GrafikMauszeiger = kZeigerNormal;
    z.ZoomAktiv = 0;
    z.ZoomVerschieben = 0;
    // With no flag set the redraw fits the page and clears the mouse points.
    bildschirmZeichnen();
}

int16_t ZoomMinusGrenzeErreicht()
{
    const Seitenrechteck& b = bildschirmSeite();
    const double wp = Grafik().breiteTwips();
    const double hp = Grafik().hoeheTwips();
    const double f = -0.1;
    // The page as one more step of 10 % out would leave it, each edge moved towards the
    // picture's centre.
    const double u = b.Unten + (hp / 2 + b.Unten) * f;
    const double r = b.Rechts + (wp / 2 + b.Rechts) * f;
    const double l = b.Links - (std::abs(double(b.Links)) + wp / 2) * f;
    const double o = b.Oben - (std::abs(double(b.Oben)) + hp / 2) * f;
    const float freiBreite = float(wp - 2.0 * b.Rand);
    const float freiHoehe = float(hp - 2.0 * b.Rand);
    const float breite = float(r - l);
    const float hoehe = float(u - o);
    if (!std::isfinite(freiBreite) || !std::isfinite(freiHoehe) || !std::isfinite(breite) || !std::isfinite(hoehe))
        return -1;
    return freiBreite > breite && freiHoehe > hoehe ? -1 : 0;
}

void GrafikMouseDown(int, float x, float y)
{
    ZoomZustand& z = zoomZustand();
    z.MausXStart = x;
    z.MausYStart = y;
}

void GrafikMouseMove(int knoepfe, float x, float y)
{
    ZoomZustand& z = zoomZustand();
    if (knoepfe != 1) {
        z.MausXStart = x;
        z.MausYStart = y;
        return;
    }
    if (z.ZoomAktiv != -1)
        return;
    // The live pan: the page follows the mouse by the distance since the last event. It redraws
    // on every move, so a failing drawing reports nothing here.
    z.MausXEnde = x;
    z.MausYEnde = y;
    bildschirmZeichnen(Fehleranzeige::Keine);
    z.MausXStart = z.MausXEnde;
    z.MausYStart = z.MausYEnde;
}

void GrafikMouseUp(int, float x, float y)
{
    ZoomZustand& z = zoomZustand();
    if (z.MausXStart == 0 && z.MausYStart == 0 && z.MausXEnde == 0 && z.MausYEnde == 0)
        return;
    if (z.ZoomVerschieben == -1) {
        z.ZoomAktiv = -1;
        z.MausXEnde = x;
        z.MausYEnde = y;
        bildschirmZeichnen();
    }
    z.GrafikMauszeiger = z.ZoomVerschieben == -1 ? kZeigerVerschieben : kZeigerNormal;
}

} // namespace sheet
