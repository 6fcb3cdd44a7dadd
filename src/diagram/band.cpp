#include "diagram/band.h"

#include "diagram/fractionation_table.h"
#include "diagram/labels.h"
#include "diagram/plot_area.h"
#include "diagram/axes.h"
#include "diagram/text_fit.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace diagram {

namespace {

// Standard 1 places its labels by the diameters the decade grid of the abscissa meets: these ten
// slots, in this order. A slot the grid does not meet keeps position 0, the left edge.
constexpr std::array<double, 10> kRasterDurchmesser{0.002, 0.006, 0.02, 0.06, 0.2, 0.6, 2, 6, 20, 60};

int ganz(double v)
{
    return int(platform::roundHalfEven(v));
}

// Slot of the grid value d = j x F, or -1 when d names no label diameter. The tests go on whole
// numbers, so the drift of F from repeated single-precision multiplication does not matter.
int rasterSlot(int j, float dekade, float d)
{
    if (ganz(double(d) * 1000.0) == 2)
        return 0;
    if (ganz(double(d) * 1000.0) == 6)
        return 1;
    if (ganz(double(d) * 100.0) == 2)
        return 2;
    if (ganz(double(d) * 100.0) == 6)
        return 3;
    if (ganz(double(d) * 10.0) == 2)
        return 4;
    if (j == 6 && ganz(double(dekade) * 10.0) == 1)
        return 5;
    if (ganz(d) == 2)
        return 6;
    if (ganz(d) == 6)
        return 7;
    if (ganz(d) == 20)
        return 8;
    if (ganz(d) == 60)
        return 9;
    return -1;
}

// The band skips a failing step without a note: its texts are a decoration of the plot, and the
// data sheet, which calls it too, reports nothing from there on either.
class Band {
public:
    Band(Zeichenkontext& k, const Bandargumente& a) : k_(k), a_(a), z_(k.ziel())
    {
        // The plot as the logarithmic mapping sees it; the offset comes from SkalaMin alone.
        plot_.Links = a.Links;
        plot_.Oben = a.Oben;
        plot_.Breite = a.Breite;
        plot_.Dekaden = a.Dekaden;
        plot_.SkalaMin = a.SkalaMin;
        plot_.SkalaMax = a.SkalaMax;
    }

    void zeichnen(int16_t norm, const QString& benennungNorm)
    {
        quietly([&] { z_.setFontSize(k_.SchriftKopf); });
        const Fraktionierungstabelle* tabelle = fraktionierungstabelle(norm);
        if (tabelle == nullptr)
            return;
        bool versatz = false;
        quietly([&] {
            plot_.Versatz = alsSingle(std::log(1.0) / std::log(10.0) - log10Geprueft(a_.SkalaMin));
            versatz = true;
        });
        if (norm == 1 && versatz)
            rasterAbgehen();
        const bool iso = benennungNorm == QStringLiteral("DIN EN ISO 14688-1");
        const bool din = benennungNorm == QStringLiteral("DIN 4022-1");
        for (const Bandbeschriftung& b : tabelle->Beschriftungen) {
            if (!bedingungErfuellt(b.bedingung, a_.SkalaMin, a_.SkalaMax))
                continue;
            QString text;
            if (norm != 1 || b.zeile == 1)
                text = QString::fromUtf16(b.text);
            else if (a_.ZeigeBenennung == -1 && (din || iso))
                text = QString::fromUtf16(iso ? b.textIso : b.text);
            // An empty text leaves no mark.
            if (text.isEmpty())
                continue;
            quietly([&] { beschriften(norm, b, text); });
        }
        setzen();
    }

private:
    // Standard 1: walks the decade grid from the decade of SkalaMin and takes the label
    // positions it meets; at 100 mm, when the scale reaches it, it draws the line through the
    // whole band. 100 mm is matched on the whole number too: from 0.01 mm the decade value
    // drifts below the powers of ten and the grid's last value is 99.99999. The walk starts at
    // the decade that holds SkalaMin (rounded down), so that a scale from 0.005 mm still meets
    // the label diameters 0.002 and 0.006.
    void rasterAbgehen()
    {
        quietly([&] {
            const int k0 = int(std::floor(log10Geprueft(a_.SkalaMin)));
            const int k1 = int(std::floor(log10Geprueft(a_.SkalaMax) + 0.999999)) - 1;
            float dekade = float(std::pow(10.0, k0));
            for (int dek = k0; dek <= k1; ++dek) {
                for (int j = 1; j <= 10; ++j) {
                    const float d = dekade * float(j);
                    quietly([&] {
                        const int slot = rasterSlot(j, dekade, d);
                        if (slot >= 0) {
                            raster_[std::size_t(slot)] = xoffLog(plot_, d);
                        } else if (ganz(d) == 100) {
                            // Only inside the plot: a scale that ends below 100 mm has no line.
                            const float u = xoffLog(plot_, d);
                            const double x = double(a_.Links) + u;
                            if (u >= 0.0f && u <= a_.Breite + 0.5f)
                                z_.line(x, double(a_.Oben) - a_.Bandzeile[0], x, a_.Oben);
                        }
                    });
                }
                dekade = dekade * 10.0f;
            }
        });
    }

    // Position (twips right of Links) of a label end: the edges, a slot of the grid walk in
    // standard 1, the diameter's own position in the other standards; a diameter beyond the
    // scale counts at the edge it lies beyond, so its label stays over the plot.
    float position(int16_t norm, double d) const
    {
        if (d == kLinkerRand)
            return 0.0f;
        if (d == kRechterRand)
            return a_.Breite;
        if (norm == 1) {
            for (std::size_t i = 0; i < kRasterDurchmesser.size(); ++i)
                if (kRasterDurchmesser[i] == d)
                    return std::clamp(raster_[i], 0.0f, a_.Breite);
            return 0.0f;
        }
        return std::clamp(xoffLog(plot_, d), 0.0f, a_.Breite);
    }

    // A label of the band, before it is known whether it has room.
    struct Kandidat {
        QString text;
        double x = 0, y = 0, breite = 0;
        std::size_t zeile = 0;    // 0 ... 3
        bool inAbschnitt = false; // as narrow as its part of the band
    };

    void beschriften(int16_t norm, const Bandbeschriftung& b, const QString& text)
    {
        // The mid-point in twips: on the logarithmic axis a label stands over the geometric
        // mean of its two diameters.
        const float von = position(norm, b.von), bis = position(norm, b.bis);
        const float mitte = (von + bis) / 2.0f;
        const double breite = z_.textWidth(text);
        double x = double(a_.Links) + mitte - breite / 2.0;
        // A label whose part of the band lies wholly beyond the scale, or that is wider than the
        // band, is left out; one at an end of the band is moved inside it.
        if (!(bis > von) || breite > a_.Breite)
            return;
        x = std::clamp(x, double(a_.Links), double(a_.Links) + a_.Breite - breite);
        double y = 0.0;
        switch (b.zeile) {
        case 1:
            // 20 twips below the band's top line whatever the scale.
            y = double(a_.Oben) - a_.Bandzeile[0] + 20.0;
            break;
        case 2: y = double(a_.Oben) - 0.95 * double(a_.Bandzeile[1]); break;
        case 3: y = double(a_.Oben) - a_.Bandzeile[2]; break;
        default: y = double(a_.Oben) - a_.Bandzeile[3]; break;
        }
        kandidaten_.push_back(
            {text, x, y, breite, std::size_t(std::clamp(b.zeile, 1, 4) - 1), breite <= std::fabs(bis - von)});
    }

    // Prints the labels in the band's order, each row without the labels that would overlap a
    // neighbour: those that fit their own part of the band take their place first, then the
    // wider ones where they leave room.
    void setzen()
    {
        std::array<std::vector<Spanne>, 4> belegt;
        std::vector<bool> gesetzt(kandidaten_.size(), false);
        for (bool eng : {true, false})
            for (std::size_t i = 0; i < kandidaten_.size(); ++i) {
                const Kandidat& c = kandidaten_[i];
                if (c.inAbschnitt != eng)
                    continue;
                const Spanne spanne{c.x, c.x + c.breite};
                if (!frei(belegt[c.zeile], spanne, beschriftungsAbstand(k_)))
                    continue;
                belegt[c.zeile].push_back(spanne);
                gesetzt[i] = true;
            }
        for (std::size_t i = 0; i < kandidaten_.size(); ++i)
            if (gesetzt[i])
                quietly([&] { druckeBei(z_, kandidaten_[i].text, kandidaten_[i].x, kandidaten_[i].y); });
    }

    Zeichenkontext& k_;
    const Bandargumente& a_;
    platform::DrawingSurface& z_;
    DiagrammGeometrie plot_;
    std::array<float, kRasterDurchmesser.size()> raster_{};
    std::vector<Kandidat> kandidaten_;
};

} // namespace

Bandargumente bandUeberPlot(const Zeichenkontext& k, const DiagrammGeometrie& g, int16_t zeigeBenennung)
{
    Bandargumente a;
    a.Links = g.Links;
    a.Oben = g.Oben;
    a.Breite = g.Breite;
    a.Dekaden = g.Dekaden;
    a.SkalaMin = g.SkalaMin;
    a.SkalaMax = g.SkalaMax;
    a.ZeigeBenennung = zeigeBenennung;
    a.Bandzeile = {float(k.s(800)), float(k.s(600)), float(k.s(400)), float(k.s(200))};
    return a;
}

void FraktionierungZeichnen(Zeichenkontext& k, const Bandargumente& a)
{
    const settings::Einstellungen& e = settings::einstellungen();
    Band(k, a).zeichnen(e.FraktionierungNorm, e.BenennungNorm);
}

} // namespace diagram
