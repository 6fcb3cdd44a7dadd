// The steps of the axes layer beside the abscissa: the boundary lines of the fractionation band
// and both ordinates.
#include "diagram/axes.h"
#include "diagram/fractionation_table.h"
#include "diagram/labels.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <utility>

namespace diagram {

void BandgrenzenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g)
{
    const settings::Einstellungen& e = settings::einstellungen();
    const Fraktionierungstabelle* norm = fraktionierungstabelle(e.FraktionierungNorm);
    if (norm != nullptr)
        BandgrenzenZeichnen(k, g, *norm, true);
}

void BandgrenzenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const Fraktionierungstabelle& tabelle,
                         bool langeLinien)
{
    const Fraktionierungstabelle* norm = &tabelle;
    auto& z = k.ziel();
    // The boundaries inside the plotted range: with the offered scale ends these are the indices
    // 1 (0.001 mm) or 4 (from 0.01 mm) up to the last one (100 mm) or the last at or below 10 mm.
    const std::span<const double> grenzen = norm->Kopfgrenzen;
    for (std::size_t i = 0; i < grenzen.size(); ++i) {
        const double d = grenzen[i];
        // Compared in single precision, as the scale ends are held.
        if (float(d) < g.SkalaMin || float(d) > g.SkalaMax)
            continue;
        const int index = int(i) + 1;
        double oben = 400;
        if (langeLinien && index == norm->siebgrenze)
            oben = 800;
        else if (langeLinien
                 && (index == norm->gruppengrenzen[0] || index == norm->gruppengrenzen[1]
                     || index == norm->gruppengrenzen[2]))
            oben = 600;
        k.Fehler.schritt([&] {
            const double x = double(g.Links) + xoffLog(g, d);
            z.line(x, double(g.Oben) - k.s(400), x, g.Oben);
            if (oben > 400)
                z.line(x, double(g.Oben) - k.s(oben), x, g.Oben);
        });
    }
}

namespace {

constexpr platform::Farbe kSchwarz = platform::kSchwarz;

class Ordinaten {
public:
    Ordinaten(Zeichenkontext& k, const DiagrammGeometrie& g)
        : k_(k), g_(g), e_(settings::einstellungen()), z_(k.ziel()), basis_(double(g.Oben) + g.Hoehe),
          rechts_(double(g.Links) + g.Breite), ticks_(e_.ZeigeTickmarken == -1)
    {
    }

    void links(const Ordinatenbild& bild)
    {
        if (bild.skala == 2)
            linksLogarithmisch(bild);
        else
            linksLinear(bild);
        // 100 twips left of the axis whatever the scale.
        titel(bild.farbig ? bild.farbe : kSchwarz, double(g_.Links) - 100.0, true, bild.titel1, bild.titel2);
    }

    void rechts()
    {
        if (e_.OrdinateSkala == 2)
            rechtsLogarithmisch();
        else
            rechtsLinear();
        titel(e_.OrdinateRechtsFarbig == -1 ? e_.FarbeRueckstand : kSchwarz, rechts_ + k_.s(150) + k_.s(100), false,
              QStringLiteral("Siebrückstand"), QStringLiteral("1-Q3 in %"));
    }

private:
    // The two title rows of an ordinate, level with the band's two upper rows (800 s and 600 s
    // above the plot), in the ordinate's colour: right-aligned at x on the left, from x on the
    // right. Black again afterwards.
    void titel(platform::Farbe f, double x, bool rechtsbuendig, const QString& zeile1, const QString& zeile2)
    {
        farbe(f);
        // Named members, not a structured binding: the lambda captures them, which Clang 14
        // does not allow for a structured binding.
        for (const auto& reihe : {std::pair{zeile1, 800.0}, std::pair{zeile2, 600.0}}) {
            const QString& text = reihe.first;
            const double abstand = reihe.second;
            if (text.isEmpty())
                continue;
            k_.Fehler.schritt([&] {
                const double oben = double(g_.Oben) - k_.s(abstand);
                if (rechtsbuendig)
                    druckeRechtsbuendig(z_, text, x, oben);
                else
                    druckeBei(z_, text, x, oben);
            });
        }
        farbe(kSchwarz);
    }

    void farbe(platform::Farbe f)
    {
        k_.Fehler.schritt([&] { z_.setForeColor(f); });
    }

    double yLinear(int p) const { return basis_ - yoff(g_, 1, p); }

    void linksLinear(const Ordinatenbild& bild)
    {
        for (int p = 0; p <= 100; p += 10) {
            farbe(kSchwarz);
            k_.Fehler.schritt([&] {
                const double y = yLinear(p);
                if (bild.gitter)
                    z_.line(g_.Links, y, rechts_, y, kSchwarz);
            });
            if (bild.ticks)
                k_.Fehler.schritt([&] {
                    const double y = yLinear(p);
                    z_.line(g_.Links, y, double(g_.Links) - k_.s(bild.tickLaenge), y, kSchwarz);
                });
            if (bild.farbig)
                farbe(bild.farbe);
            k_.Fehler.schritt([&] {
                const QString text = QString::number(p);
                double oben = yLinear(p) - z_.textHeight(text) / 2.0;
                if (bild.ticks)
                    oben -= k_.s(100);
                druckeRechtsbuendig(z_, text, double(g_.Links) - k_.s(150), oben);
            });
        }
    }

    void linksLogarithmisch(const Ordinatenbild& bild)
    {
        k_.Fehler.schritt([&] {
            dekadenGitter(1.0, 100.0, 1.0f, [&](int j, float, float p) {
                if (p < 1.0f || p > 100.0f)
                    return;
                const double y = basis_ - yoff(g_, 2, p);
                if (bild.gitter)
                    k_.Fehler.schritt([&] { z_.line(g_.Links, y, rechts_, y); });
                if (j != 1 && j != 10)
                    return;
                if (bild.farbig)
                    farbe(bild.farbe);
                if (bild.ticks)
                    k_.Fehler.schritt([&] { z_.line(double(g_.Links) - k_.s(100), y, g_.Links, y); });
                k_.Fehler.schritt([&] {
                    druckeRechtsbuendig(z_, platform::formatGeneral(p), double(g_.Links) - k_.s(bild.ticks ? 400 : 200),
                                        y - k_.s(100));
                });
                farbe(kSchwarz);
            });
        });
    }

    // The residue scale reads 100 - passing: its labels run mirrored, 0 at the top edge.
    void rechtsLinear()
    {
        for (int r = 100; r >= 0; r -= 10) {
            if (e_.OrdinateRechtsFarbig == -1)
                farbe(e_.FarbeRueckstand);
            // The tick stands at its label: r counted down from the top edge.
            if (ticks_)
                k_.Fehler.schritt([&] {
                    const double y = double(g_.Oben) + yoff(g_, 1, r);
                    z_.line(rechts_, y, rechts_ + k_.s(100), y);
                });
            k_.Fehler.schritt([&] {
                const QString text = QString::number(r);
                const double x = rechts_ + k_.s(150) + (ticks_ ? k_.s(200) : 0.0);
                druckeBei(z_, text, x, double(g_.Oben) + yoff(g_, 1, r) - z_.textHeight(text) / 2.0);
            });
        }
    }

    void rechtsLogarithmisch()
    {
        k_.Fehler.schritt([&] {
            dekadenGitter(1.0, 100.0, 1.0f, [&](int j, float, float p) {
                if (p < 1.0f || p > 100.0f || (j != 1 && j != 10))
                    return;
                if (e_.OrdinateRechtsFarbig == -1)
                    farbe(e_.FarbeRueckstand);
                const QString text = platform::formatGeneral(p);
                double x = rechts_ + k_.s(200);
                if (ticks_) {
                    // The tick stands at its label, mirrored like it: 1 at the top edge.
                    k_.Fehler.schritt([&] {
                        const double y = double(g_.Oben) + yoff(g_, 2, p);
                        z_.line(rechts_, y, rechts_ + k_.s(150), y);
                    });
                    x = rechts_ + k_.s(150) + k_.s(200);
                }
                k_.Fehler.schritt(
                    [&] { druckeBei(z_, text, x, double(g_.Oben) + yoff(g_, 2, p) - z_.textHeight(text) / 2.0); });
                farbe(kSchwarz);
            });
        });
    }

    Zeichenkontext& k_;
    const DiagrammGeometrie& g_;
    const settings::Einstellungen& e_;
    platform::DrawingSurface& z_;
    double basis_;  // y of the base line, Oben + Hoehe
    double rechts_; // x of the right edge, Links + Breite
    bool ticks_;
};

} // namespace

Ordinatenbild diagrammOrdinate(const settings::Einstellungen& e)
{
    Ordinatenbild bild;
    bild.skala = e.OrdinateSkala == 2 ? int16_t(2) : int16_t(1);
    bild.gitter = e.ZeigeGitter == -1;
    bild.ticks = e.ZeigeTickmarken == -1;
    bild.farbig = e.OrdinateLinksFarbig == -1;
    bild.farbe = e.FarbeKornsumme;
    bild.titel1 = QStringLiteral("Massenanteile der");
    bild.titel2 = QStringLiteral("Körner < d in %");
    return bild;
}

void OrdinateLinksZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const Ordinatenbild& bild)
{
    Ordinaten(k, g).links(bild);
}

void OrdinatenZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g)
{
    const settings::Einstellungen& e = settings::einstellungen();
    Ordinaten o(k, g);
    o.links(diagrammOrdinate(e));
    // With the statistics table on the right, the table stands in place of the residue scale.
    if (e.ZeigeOrdinate2 == -1 && e.StatistikRechts == 0)
        o.rechts();
}

} // namespace diagram
