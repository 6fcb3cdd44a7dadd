#include "diagram/composition.h"

#include "diagram/axes.h"
#include "diagram/curves.h"
#include "diagram/labels.h"
#include "diagram/layers.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "settings/settings.h"

#include <initializer_list>
#include <limits>

namespace diagram {

namespace {

const QString kKeineBerechnung = QStringLiteral("Keine Berechnung");

} // namespace

void AktuellenDatensatzLesen(Zeichenkontext& k)
{
    const records::Programmzustand& z = records::zustand();
    if (z.ArbeitsdateiNr <= 0 || z.AktuellerDatensatz <= 0)
        return;
    if (records::DatensatzLesen(z.AktuellerDatensatz))
        return;
    // Never the record the buffer held before: the sheet is drawn empty.
    records::ProbenPuffer() = records::ProbenDatensatz{};
    k.Fehler.notieren(records::recordUnreadableMessage(z.AktuellerDatensatz));
}

namespace {

// Lines in the fore colour, each its own step.
void linien(Zeichenkontext& k, std::initializer_list<Strecke> strecken)
{
    for (const Strecke& s : strecken)
        k.Fehler.schritt([&] { k.ziel().line(s.x1, s.y1, s.x2, s.y2); });
}

// The plot's frame: left, right, top and bottom edge.
void rahmen(Zeichenkontext& k, const DiagrammGeometrie& g)
{
    const double x0 = g.Links, y0 = g.Oben;
    const double x1 = x0 + g.Breite, y1 = y0 + g.Hoehe;
    linien(k, {{x0, y0, x0, y1}, {x1, y0, x1, y1}, {x0, y0, x1, y0}, {x0, y1, x1, y1}});
}

// The box right of the plot that holds the statistics table: from W / 60 right of the plot to
// 1800 s right of it.
void statistikkasten(Zeichenkontext& k, const DiagrammGeometrie& g)
{
    const double rechts = double(g.Links) + g.Breite;
    const double xa = rechts + (double(g.Breite) / 30.0) / 2.0;
    const double xb = rechts + k.s(1800);
    const double y0 = g.Oben, y1 = double(g.Oben) + g.Hoehe;
    linien(k, {{xa, y0, xa, y1}, {xb, y0, xb, y1}, {xa, y0, xb, y0}, {xa, y1, xb, y1}});
}

// The outer lines of the fractionation band: its top line 800 s and its second line 600 s above
// the plot, and the plot's side edges drawn up to the top line.
void bandlinien(Zeichenkontext& k, const DiagrammGeometrie& g)
{
    const double x0 = g.Links, x1 = double(g.Links) + g.Breite;
    const double y800 = double(g.Oben) - k.s(800), y600 = double(g.Oben) - k.s(600);
    const double unten = double(g.Oben) + g.Hoehe;
    linien(k, {{x0, y800, x1, y800}, {x0, y600, x1, y600}, {x0, y800, x0, unten}, {x1, y800, x1, unten}});
}

} // namespace

void KeineBerechnungZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, platform::Farbe farbe)
{
    const settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();
    k.Fehler.schritt([&] {
        // The doubled heading size is a 16-bit product.
        const int doppelt = 2 * int(e.SchriftGrDiagUeberschrift);
        if (doppelt > std::numeric_limits<int16_t>::max() || doppelt < std::numeric_limits<int16_t>::min())
            throw platform::DrawingError(platform::overflowText().toStdString());
        z.setFontSize(schriftgroesse(double(doppelt) * k.Massstab));
    });
    k.Fehler.schritt([&] { z.setFontBold(true); });
    k.Fehler.schritt([&] { z.setForeColor(farbe); });
    k.Fehler.schritt([&] {
        druckeBei(z, kKeineBerechnung, double(g.Links) + double(g.Breite) / 2.0 - z.textWidth(kKeineBerechnung) / 2.0,
                  double(g.Oben) + double(g.Hoehe) / 2.0);
    });
    k.Fehler.schritt([&] { z.setFontBold(false); });
    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });
}

int16_t NurEinzelwerte(const records::ProbenDatensatz& r)
{
    for (int c = 0; c < records::kClassCount; ++c)
        if (r.Anteil(c, records::VarianteMittel) == 100.0f)
            return -1;
    const auto ohneFraktionen = [&](int variante) {
        for (int c = 0; c < records::kClassCount; ++c)
            if (r.Anteil(c, variante) != 0.0f)
                return false;
        return true;
    };
    if (ohneFraktionen(records::VarianteUG) || ohneFraktionen(records::VarianteOG))
        return -1;
    return 0;
}

void KoernungslinieZeichnen(Zeichenkontext& k)
{
    const settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();

    AktuellenDatensatzLesen(k);
    const records::ProbenDatensatz& r = records::ProbenPuffer();
    const bool berechnet = r.Berechnet != 0 && records::zustand().AktuellerDatensatz != 0;

    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });

    DiagrammGeometrie g;
    bool geometrie = false;
    k.Fehler.schritt([&] {
        g = berechneGeometrie(k, e);
        geometrie = true;
    });
    // Without a plot geometry nothing of the diagram can be placed.
    if (!geometrie)
        return;
    const int16_t nurEinzelwerte = NurEinzelwerte(r);

    rahmen(k, g);
    if (e.StatistikRechts == -1 && e.DarstellungsVariante == 1) {
        statistikkasten(k, g);
        StatistiktabelleZeichnen(k, g, r, nurEinzelwerte);
    }
    if (e.AbszSkala == 1 && e.ZeigeFraktionierung == -1)
        bandlinien(k, g);
    if (berechnet)
        SaeulenZeichnen(k, e.DarstellungsVariante, g, r);
    if (e.ZeigeDiagUeberschrift == -1)
        KopfdatenZeichnen(k, g.Links, float(k.AnfangY + k.cm(4.0)), g.Breite, g.Hoehe, float(k.s(900)),
                          float(k.s(600)));
    AchsenZeichnen(k, g);
    if (berechnet) {
        KornsummenkurvenZeichnen(k, g, r, nurEinzelwerte);
        BieskeLinieZeichnen(k, g, r);
        SchrankenwertZeichnen(k, g, r);
        SchnittpunktlinienZeichnen(k, g, r);
    } else if (e.ZeigeKeineBerechnungDiag == -1) {
        KeineBerechnungZeichnen(k, g, e.FarbeKeineBerechnungDiag);
    }
    if (e.ZeigeLegende == -1)
        LegendeZeichnen(k, g, r, nurEinzelwerte);
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
}

} // namespace diagram
