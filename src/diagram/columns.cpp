#include "diagram/columns.h"

#include "diagram/plot_area.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <algorithm>
#include <array>

namespace diagram {

namespace {

// Outline of the columns of the mm, µm and linear layouts, dark grey RGB(89, 89, 89).
constexpr platform::Farbe kUmriss = 0x595959;

// The nine classes from fine to coarse: column number = index + 1. `klasse` is the index of the
// class in the record (stones, gG, mG, fG, gS, mS, fS, U, T).
struct Klassensaeule {
    int klasse;
    double von; // mm
    double bis; // mm
};

constexpr std::array<Klassensaeule, 9> kKlassen{{
    {8, 0.001, 0.002}, // T
    {7, 0.002, 0.063}, // U
    {6, 0.063, 0.2},   // fS
    {5, 0.2, 0.63},    // mS
    {4, 0.63, 2.0},    // gS
    {3, 2.0, 6.3},     // fG
    {2, 6.3, 20.0},    // mG
    {1, 20.0, 63.0},   // gG
    {0, 63.0, 100.0},  // stones
}};

// The linear abscissa shows clay to medium gravel.
constexpr int kLineareSaeulen = 7;

// The 16 phi classes from coarse to fine (mm); their values stand in PhiKlassen 0 ... 15. Below
// 0.03125 mm the rounded boundaries, not the exact powers of two.
struct Phiklasse {
    double von;
    double bis;
};

// The least phi-class share (%) drawn as a share: below it a stored share is a residue.
constexpr float kKleinsterPhiAnteil = 1.0e-5f;

constexpr std::array<Phiklasse, 16> kPhiKlassen{{
    {64.0, 100.0},
    {32.0, 64.0},
    {16.0, 32.0},
    {8.0, 16.0},
    {4.0, 8.0},
    {2.0, 4.0},
    {1.0, 2.0},
    {0.5, 1.0},
    {0.25, 0.5},
    {0.125, 0.25},
    {0.0625, 0.125},
    {0.03125, 0.0625},
    {0.01562, 0.03125},
    {0.00781, 0.01562},
    {0.0039, 0.00781},
    {0.00195, 0.0039},
}};

class Saeulen {
public:
    Saeulen(Zeichenkontext& k, const DiagrammGeometrie& g, int16_t ordinateSkala)
        : g_(g), e_(settings::einstellungen()), z_(k.ziel()), basis_(double(g.Oben) + g.Hoehe),
          rechts_(double(g.Links) + g.Breite), ordinateSkala_(ordinateSkala), logOrdinate_(ordinateSkala == 2)
    {
    }

    // Columns 1 to 7 over 0 ... 10 mm; medium gravel ends at the right edge.
    void linear(const records::ProbenDatensatz& r)
    {
        struct Saeule {
            double x1, x2, oben;
            platform::Farbe farbe;
        };
        std::array<Saeule, kLineareSaeulen> saeulen{};
        std::array<bool, kLineareSaeulen> gezeigt{};
        for (int i = 0; i < kLineareSaeulen; ++i) {
            const float p = r.Anteil(kKlassen[std::size_t(i)].klasse, records::VarianteMittel);
            if (logOrdinate_ && !(p > 1.0f))
                continue;
            quietly([&] {
                const Klassensaeule& c = kKlassen[std::size_t(i)];
                Saeule s;
                s.x1 = double(g_.Links) + xoffLinear(g_, c.von);
                s.x2 = std::min(double(g_.Links) + xoffLinear(g_, c.bis), rechts_);
                s.oben = oben(p);
                s.farbe = fuellfarbe(i + 1);
                saeulen[std::size_t(i)] = s;
                gezeigt[std::size_t(i)] = true;
            });
        }
        // On the linear ordinate every fill comes first, then every outline; on the logarithmic
        // one each column gets its outline right after its fill.
        for (int i = 0; i < kLineareSaeulen; ++i) {
            if (!gezeigt[std::size_t(i)])
                continue;
            const Saeule& s = saeulen[std::size_t(i)];
            quietly([&] { z_.filledBox(s.x1, s.oben, s.x2, basis_, s.farbe); });
            if (logOrdinate_)
                quietly([&] { z_.box(s.x1, s.oben, s.x2, basis_, kUmriss); });
        }
        if (!logOrdinate_)
            for (int i = 0; i < kLineareSaeulen; ++i) {
                const Saeule& s = saeulen[std::size_t(i)];
                if (gezeigt[std::size_t(i)])
                    quietly([&] { z_.box(s.x1, s.oben, s.x2, basis_, kUmriss); });
            }
    }

    // Columns 1 to 9 over the logarithmic abscissa, each cut to SkalaMin ... SkalaMax and left
    // out when no part of it lies there; only classes above 1 %.
    void logarithmisch(const records::ProbenDatensatz& r)
    {
        for (int i = 0; i < int(kKlassen.size()); ++i) {
            const Klassensaeule& c = kKlassen[std::size_t(i)];
            const float p = r.Anteil(c.klasse, records::VarianteMittel);
            if (!(p > 1.0f) || !(c.bis > g_.SkalaMin) || !(c.von < g_.SkalaMax))
                continue;
            quietly([&] {
                const double x1 = c.von <= g_.SkalaMin ? double(g_.Links) : double(g_.Links) + xoffLog(g_, c.von);
                const double x2 = c.bis >= g_.SkalaMax ? rechts_ : double(g_.Links) + xoffLog(g_, c.bis);
                const double y = oben(p);
                const platform::Farbe farbe = fuellfarbe(i + 1);
                quietly([&] { z_.filledBox(x1, y, x2, basis_, farbe); });
                quietly([&] { z_.box(x1, y, x2, basis_, kUmriss); });
            });
        }
    }

    // The 16 phi classes, coarse to fine, each labelled with its percentage; no outline.
    void phi(const records::ProbenDatensatz& r)
    {
        for (int i = 1; i <= int(kPhiKlassen.size()); ++i) {
            const Phiklasse& c = kPhiKlassen[std::size_t(i - 1)];
            // A class whose lower boundary lies outside the scale is left out; the one that
            // reaches past SkalaMax is cut at the right edge.
            if (!(c.von > g_.SkalaMin) || !(c.von < g_.SkalaMax))
                continue;
            bool zahl = false;
            const float p = float(platform::parseNumber(r.PhiKlassen[std::size_t(i - 1)].clean(), &zahl));
            // A share below the float resolution of the curve's passings (about 1E-05 %), or a
            // negative one, is the rounding residue of an empty class that a record computed
            // before such shares were stored as 0 may hold ("-1,937151E-07", "8,940697E-08"):
            // the class is empty.
            const float wert = zahl && p >= kKleinsterPhiAnteil ? p : 0.0f;
            if (logOrdinate_ && !(wert > 1.0f))
                continue;
            // Counted from the fine end, the finest class (i = 16) is column 1.
            const platform::Farbe farbe = fuellfarbe(17 - i);
            quietly([&] {
                const double x1 = double(g_.Links) + xoffLog(g_, c.von);
                const double x2 = c.bis >= g_.SkalaMax ? rechts_ : double(g_.Links) + xoffLog(g_, c.bis);
                const double y = oben(wert);
                quietly([&] { z_.filledBox(x1, y, x2, basis_, farbe); });
                quietly([&] { z_.setForeColor(platform::kSchwarz); });
                if (wert != 0.0f)
                    quietly([&] {
                        // 100 twips right of the column's left edge and 250 twips above its top,
                        // whatever the scale; a share below 0.05 % with the places that show it.
                        const QString text = platform::formatPatternNonZero(wert, 1) + QStringLiteral(" %");
                        beschriftungImPlot(z_, g_, text, x1 + 100.0, y - 250.0, x1, y);
                    });
            });
        }
    }

private:
    platform::Farbe fuellfarbe(int spalte) const { return spalte % 2 == 1 ? e_.FarbeSaeule135 : e_.FarbeSaeule246; }

    // y of a column's top, kept between the base line and the top edge of the plot.
    double oben(float p) const
    {
        const double y = basis_ - yoff(g_, ordinateSkala_, p);
        return std::clamp(y, double(g_.Oben), basis_);
    }

    const DiagrammGeometrie& g_;
    const settings::Einstellungen& e_;
    platform::DrawingSurface& z_;
    double basis_;  // y of the base line, Oben + Hoehe
    double rechts_; // x of the right edge, Links + Breite
    int16_t ordinateSkala_;
    bool logOrdinate_;
};

} // namespace

void SaeulenZeichnen(Zeichenkontext& k, int16_t darstellungsVariante, const DiagrammGeometrie& g,
                     const records::ProbenDatensatz& r)
{
    const settings::Einstellungen& e = settings::einstellungen();
    if (darstellungsVariante != 1 || e.ZeigeSaeulen != -1)
        return;
    Saeulen saeulen(k, g, e.OrdinateSkala);
    if (e.AbszSkala == 2)
        saeulen.linear(r);
    else if (e.AbszSkala == 1 && (e.Absz1Einheit == 1 || e.Absz1Einheit == 2))
        saeulen.logarithmisch(r);
    else if (e.AbszSkala == 1 && e.Absz1Einheit == 3)
        saeulen.phi(r);
}

void KlassensaeulenLogarithmisch(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r)
{
    Saeulen(k, g, 1).logarithmisch(r);
}

} // namespace diagram
