#include "diagram/curves.h"

#include "calc/curve.h"
#include "calc/record_calculation.h"
#include "settings/settings.h"

#include <array>

namespace diagram {

namespace {

constexpr platform::Farbe kGrau = 0x808080;

struct Fenster {
    float von;
    float bis;
};

constexpr std::array<Fenster, 8> kMarkenfenster{{{0.0018f, 0.0021f},
                                                 {0.06f, 0.064f},
                                                 {0.19f, 0.2f},
                                                 {0.62f, 0.64f},
                                                 {1.93f, 2.08f},
                                                 {6.1f, 6.5f},
                                                 {19.99f, 20.02f},
                                                 {62.95f, 63.05f}}};

// Classes of the record in its order: stones, gG, mG, fG, gS, mS, fS, U, T.
constexpr int kSteine = 0;
constexpr int kTon = 8;

// The curve of estimate v of the record with its tangents, and the diameter (mm) its march
// starts at. False when the estimate holds no grain-size data or the curve has no start above
// 0 mm (the march grows d by tenths of itself and needs one); failures are noted in k.Fehler.
bool kurveMitAnfang(Zeichenkontext& k, const records::ProbenDatensatz& r, int v, calc::Kornsummenkurve& kurve,
                    float& anfang)
{
    int status = 0;
    k.Fehler.schritt([&] { status = calc::buildEstimateCurve(r, v, kurve); });
    if (status == calc::kKeineKornverteilung)
        return false;
    anfang = 0.0f;
    k.Fehler.schritt([&] { anfang = alsSingle(calc::KurvenAnfang(kurve)); });
    return anfang > 0.0f;
}

// The march along a curve from the diameter d (mm), in steps of a tenth of d, while d is at most
// `ende` mm and the passing of the sample before is below `abbruchProzent`: calls punkt(d, p)
// for each sample, p being the passing (%) at d. A failed evaluation keeps the passing of the
// sample before.
template <typename Punkt>
void kurveAbgehen(Zeichenkontext& k, const calc::Kornsummenkurve& kurve, float d, float ende, float abbruchProzent,
                  Punkt&& punkt)
{
    float p = 0, pVor = 0;
    while (d <= ende && pVor < abbruchProzent) {
        k.Fehler.schritt([&] { p = calc::siebdurchgangAmGitterpunkt(kurve, d); });
        punkt(d, p);
        pVor = p;
        d = naechsterKurvenpunkt(d);
    }
}

class Kurven {
public:
    Kurven(Zeichenkontext& k, const DiagrammGeometrie& g, const Kurvenbild& bild)
        : k_(k), g_(g), bild_(bild), e_(settings::einstellungen()), z_(k.ziel()), basis_(double(g.Oben) + g.Hoehe)
    {
    }

    void zeichnen(const records::ProbenDatensatz& r)
    {
        for (int v = bild_.nurMittel ? 2 : 1; v <= (bild_.nurMittel ? 2 : 3); ++v) {
            const platform::Farbe farbe = v == records::VarianteMittel ? e_.FarbeKornsumme : e_.FarbeHuellkurven;
            vordergrund(farbe);
            if (!gezeigt(v))
                continue;
            calc::Kornsummenkurve kurve;
            float d = 0.0f;
            if (!kurveMitAnfang(k_, r, v, kurve, d))
                continue;
            marsch(kurve, d, farbe);
            if (bild_.logarithmisch && bild_.stuetzstellen)
                stuetzstellen(kurve);
        }
    }

private:
    bool gezeigt(int v) const
    {
        if (v == records::VarianteMittel)
            return true;
        const int16_t schalter = v == records::VarianteUG ? e_.ZeigeHuellkurveUnten : e_.ZeigeHuellkurveOben;
        return schalter == -1 && !bild_.ohneHuellkurven;
    }

    void vordergrund(platform::Farbe f)
    {
        k_.Fehler.schritt([&] { z_.setForeColor(f); });
    }

    // A segment of a curve, cut to the plot; parts outside the axis limits are not drawn.
    void strecke(Strecke s, platform::Farbe farbe, int breite)
    {
        if (!aufPlotBeschneiden(g_, s))
            return;
        k_.Fehler.schritt([&] {
            z_.setDrawWidth(breite);
            z_.line(s.x1, s.y1, s.x2, s.y2, farbe);
        });
        k_.Fehler.schritt([&] { z_.setDrawWidth(1); });
    }

    // The march from `anfang` in steps of a tenth of d, up to 100 mm on the logarithmic abscissa
    // or 10 mm on the linear one, until the passing reaches AbbruchProzent: each sample joined to the one
    // before, its residue point likewise, and on the logarithmic abscissa a marker where the
    // sample falls into a marker window.
    void marsch(const calc::Kornsummenkurve& kurve, float anfang, platform::Farbe farbe)
    {
        const bool log = bild_.logarithmisch;
        const double x0 = g_.Links;
        const double y0 = g_.Oben;
        const float ende = log ? 100.0f : 10.0f;
        // Residue curves are as wide as the curves on the logarithmic abscissa, thin on the linear.
        const int rueckstandBreite = log ? e_.StrichstaerkeKurven : 1;
        float x = 0, y = 0;
        float xVor = 0, yVor = 0;
        bool vorher = false;
        vordergrund(farbe);
        kurveAbgehen(k_, kurve, anfang, ende, e_.AbbruchProzent, [&](float d, float p) {
            // A failed offset keeps the one of the point before.
            k_.Fehler.schritt([&] { x = log ? xoffLog(g_, d) : xoffLinear(g_, d); });
            k_.Fehler.schritt([&] { y = yoff(g_, bild_.ordinateSkala, p); });
            if (log)
                vordergrund(farbe);
            if (vorher) {
                strecke({x0 + x, basis_ - y, x0 + xVor, basis_ - yVor}, farbe, e_.StrichstaerkeKurven);
                if (bild_.rueckstand) {
                    if (log)
                        vordergrund(e_.FarbeRueckstand);
                    strecke({x0 + x, y0 + y, x0 + xVor, y0 + yVor}, e_.FarbeRueckstand, rueckstandBreite);
                    if (!log)
                        vordergrund(platform::kSchwarz);
                }
            }
            if (log) {
                vordergrund(farbe);
                if (bild_.einzelpunkte)
                    marke(d, x0 + x, basis_ - y);
            }
            xVor = x;
            yVor = y;
            vorher = true;
        });
    }

    // A filled black disc at a sample in a marker window; only where its centre lies on the plot.
    void marke(float d, double x, double y)
    {
        k_.Fehler.schritt([&] { z_.setFillStyle(platform::kFuellungVoll); });
        vordergrund(platform::kSchwarz);
        if (imMarkenfenster(d) && imPlot(g_, x, y))
            k_.Fehler.schritt([&] { z_.circle(x, y, k_.SymbolRadius); });
    }

    // The grey polyline through the passing at the class boundaries 0.001 ... 63 mm.
    void stuetzstellen(const calc::Kornsummenkurve& kurve)
    {
        const double x0 = g_.Links;
        float x = 0, y = 0, xVor = 0, yVor = 0;
        for (int i = 0; i <= 8; ++i) {
            const std::size_t n = std::size_t(i);
            k_.Fehler.schritt([&] { x = xoffLogAusLn(g_, calc::KlassengrenzenLn()[n]); });
            k_.Fehler.schritt([&] { y = yoff(g_, bild_.ordinateSkala, kurve.Siebdurchgang[n]); });
            if (i > 0) {
                Strecke s{x0 + x, basis_ - y, x0 + xVor, basis_ - yVor};
                if (aufPlotBeschneiden(g_, s))
                    k_.Fehler.schritt([&] { z_.line(s.x1, s.y1, s.x2, s.y2, kGrau); });
            }
            xVor = x;
            yVor = y;
        }
    }

    Zeichenkontext& k_;
    const DiagrammGeometrie& g_;
    const Kurvenbild& bild_;
    const settings::Einstellungen& e_;
    platform::DrawingSurface& z_;
    double basis_; // y of the base line, Oben + Hoehe
};

} // namespace

float naechsterKurvenpunkt(float d)
{
    return float(double(d) + double(d) / 10.0);
}

bool nurMittelkurve(int16_t nurEinzelwerte)
{
    // Key 7 by the one rule of the settings, so that diagram, data sheet and calculation agree on
    // the key also when several flags are set.
    return nurEinzelwerte == -1 || settings::GewaehlterSchluessel() == 7;
}

bool imMarkenfenster(float d)
{
    for (const Fenster& f : kMarkenfenster)
        if (f.von <= d && d <= f.bis)
            return true;
    return false;
}

Kurvenbild diagrammKurvenbild(const records::ProbenDatensatz& r, int16_t nurEinzelwerte)
{
    const settings::Einstellungen& e = settings::einstellungen();
    // Clay to coarse gravel of the mean estimate, added in single precision; stones do not
    // count. Without any of them there are no envelopes and no residue curves.
    float summe = 0.0f;
    for (int c = kTon; c > kSteine; --c)
        summe += r.Anteil(c, records::VarianteMittel);
    const bool keineKlassensumme = summe == 0.0f;

    Kurvenbild bild;
    bild.logarithmisch = e.AbszSkala != 2;
    bild.ordinateSkala = e.OrdinateSkala;
    bild.nurMittel = nurMittelkurve(nurEinzelwerte);
    bild.ohneHuellkurven = keineKlassensumme || nurEinzelwerte != 0;
    bild.rueckstand = e.ZeigeRueckstandskurve == -1 && !keineKlassensumme && e.DarstellungsVariante == 1;
    bild.einzelpunkte = e.ZeigeEinzelpunkte == -1;
    bild.stuetzstellen = e.ZeigeStuetzstellen == -1;
    return bild;
}

void KurvenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                    const Kurvenbild& bild)
{
    Kurven(k, g, bild).zeichnen(r);
}

void KornsummenkurvenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                              int16_t nurEinzelwerte)
{
    if (settings::einstellungen().ZeigeKornsummenkurve != -1)
        return;
    k.Fehler.stillSchalten();
    KurvenZeichnen(k, g, r, diagrammKurvenbild(r, nurEinzelwerte));
}

} // namespace diagram
