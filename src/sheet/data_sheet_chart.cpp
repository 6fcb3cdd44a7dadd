#include "sheet/data_sheet_chart.h"

#include "diagram/axes.h"
#include "diagram/band.h"
#include "diagram/columns.h"
#include "diagram/composition.h"
#include "diagram/curves.h"
#include "diagram/fractionation_table.h"
#include "diagram/labels.h"
#include "settings/settings.h"

#include <cmath>

namespace sheet {

using diagram::DiagrammGeometrie;
using diagram::schriftgroesse;

namespace {

// The chart's envelopes are left out for a sample that is one class of clay, sand or gravel, or
// that holds none of them at all (silt and stones take no part: a sample of only silt and
// stones has no envelopes here).
bool ohneHuellkurven(const records::ProbenDatensatz& r)
{
    constexpr int kKlassen[] = {8, 6, 5, 4, 3, 2, 1}; // T, fS, mS, gS, fG, mG, gG
    float summe = 0.0f;
    for (int c : kKlassen) {
        const float p = r.Anteil(c, records::VarianteMittel);
        if (p == 100.0f)
            return true;
        summe += p;
    }
    return summe == 0.0f;
}

class Diagramm {
public:
    Diagramm(Zeichenkontext& k, const DiagrammGeometrie& c)
        : k_(k), c_(c), e_(settings::einstellungen()), z_(k.ziel()), unten_(double(c.Oben) + c.Hoehe),
          rechts_(double(c.Links) + c.Breite)
    {
    }

    void rahmen()
    {
        const double xc = c_.Links, yc = c_.Oben;
        const double band = yc - k_.s(800), teiler = yc - k_.s(600);
        const struct {
            double x1, y1, x2, y2;
        } linien[] = {
            {xc, yc, xc, unten_},          {rechts_, yc, rechts_, unten_},   {xc, yc, rechts_, yc},
            {xc, unten_, rechts_, unten_}, {xc, band, rechts_, band},        {xc, teiler, rechts_, teiler},
            {xc, band, xc, unten_},        {rechts_, band, rechts_, unten_},
        };
        for (const auto& l : linien)
            k_.Fehler.schritt([&] { z_.line(l.x1, l.y1, l.x2, l.y2); });
    }

    // The vertical lines of the band always follow the boundaries of the first standard; only
    // the first two standards reach through the upper rows at the sieve and group boundaries.
    void bandlinien()
    {
        schrift(k_.SchriftBasis);
        schwarz();
        const bool lang = e_.FraktionierungNorm == 1 || e_.FraktionierungNorm == 2;
        if (const diagram::Fraktionierungstabelle* norm1 = diagram::fraktionierungstabelle(1))
            diagram::BandgrenzenZeichnen(k_, c_, *norm1, lang);
    }

    // Grid lines, minor ticks and the labels at 1, 2, 6 and 10 of every decade, two points
    // smaller than the sheet's base font; then the abscissa's title.
    void abszisse()
    {
        const double klein = k_.SchriftBasis - 2.0;
        std::vector<diagram::Achsenbeschriftung> beschriftungen;
        k_.Fehler.schritt([&] {
            diagram::dekadenGitter(c_.SkalaMin, c_.SkalaMax, c_.ErsteDekade, [&](int j, float dekade, float d) {
                schrift(klein);
                if (!diagram::imSkalenbereich(d, c_))
                    return;
                diagram::LogAbszissenMarke(k_, c_, 1, true, j, dekade, d, &beschriftungen);
            });
        });
        schrift(klein);
        // The labels without those that would overlap a neighbour.
        diagram::beschriftungenSetzen(z_, beschriftungen, diagram::beschriftungsAbstand(k_),
                                      [&](auto&& f) { k_.Fehler.schritt(f); });
        schwarz();
        const QString titel = QStringLiteral("d [mm]");
        k_.Fehler.schritt([&] {
            diagram::druckeBei(z_, titel, double(c_.Links) + double(c_.Breite) / 2.0 + k_.s(200),
                               unten_ + 2.0 * z_.textHeight(titel));
        });
    }

    void band() { diagram::FraktionierungZeichnen(k_, diagram::bandUeberPlot(k_, c_, e_.ZeigeBenennung)); }

    // Grid lines every 10 % with a tick 150 s long left of the axis and the percentage
    // right-aligned at the tick's end, in the band's font size, all in black; the title
    // "< d in %" beside the band's second row: the diagram's ordinate in the chart's look.
    void ordinate()
    {
        schrift(k_.SchriftKopf);
        schwarz();
        diagram::Ordinatenbild bild;
        bild.tickLaenge = 150;
        bild.titel2 = QStringLiteral("< d in %");
        diagram::OrdinateLinksZeichnen(k_, c_, bild);
    }

    // The mean curve, and the envelopes unless the sample is a single class, the description
    // key 7 is chosen, or the envelopes are left out for the sample or by their show flags: the
    // diagram's drawing on the chart's plot, without residue curves, markers or support points.
    void kurven(const records::ProbenDatensatz& r, int16_t einzelwert)
    {
        diagram::Kurvenbild bild;
        bild.nurMittel = diagram::nurMittelkurve(einzelwert);
        bild.ohneHuellkurven = ohneHuellkurven(r);
        diagram::KurvenZeichnen(k_, c_, r, bild);
    }

private:
    void schrift(double punkte)
    {
        k_.Fehler.schritt([&] { z_.setFontSize(schriftgroesse(punkte)); });
    }

    void schwarz()
    {
        k_.Fehler.schritt([&] { z_.setForeColor(platform::kSchwarz); });
    }

    Zeichenkontext& k_;
    const DiagrammGeometrie& c_;
    const settings::Einstellungen& e_;
    platform::DrawingSurface& z_;
    double unten_;  // y of the bottom edge, yc + hc
    double rechts_; // x of the right edge, xc + wc
};

} // namespace

namespace {

// The y of the plot's top edge: 12.5 cm and a hundredth of the sheet height below the sheet's top.
double diagrammOben(const Zeichenkontext& k, const Datenblattgeometrie& g)
{
    return double(k.AnfangY) + k.cm(12.5) + g.H / 100.0;
}

} // namespace

double diagrammBandOben(const Zeichenkontext& k, const Datenblattgeometrie& g)
{
    return double(diagram::alsSingle(diagrammOben(k, g))) - k.s(800);
}

DiagrammGeometrie datenblattDiagramm(Zeichenkontext& k, const Datenblattgeometrie& g, const settings::Einstellungen& e)
{
    DiagrammGeometrie c;
    k.BlattDiagrammLinks = diagram::alsSingle(double(k.AnfangX) + k.cm(2.5));
    c.Links = k.BlattDiagrammLinks;
    c.Oben = diagram::alsSingle(diagrammOben(k, g));
    c.Breite = diagram::alsSingle(k.cm(0.6 * double(e.DiagBreite)));
    c.Hoehe = diagram::alsSingle(k.cm(0.45 * double(e.DiagHoehe)));
    diagram::skalaSetzen(c, e.SkalaMin, e.SkalaMax);
    return c;
}

void DatenblattDiagrammZeichnen(Zeichenkontext& k, const DiagrammGeometrie& c, const records::ProbenDatensatz& r,
                                int16_t einzelwert, bool berechnet)
{
    const settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();
    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });
    k.Fehler.schritt([&] { z.setFontSize(schriftgroesse(k.SchriftBasis)); });
    Diagramm diagramm(k, c);
    diagramm.rahmen();

    // From here on the chart skips its failures without a note.
    k.Fehler.stillSchalten();
    if (e.ZeigeSaeulen == -1 && e.DarstellungsVariante == 1)
        diagram::KlassensaeulenLogarithmisch(k, c, r);
    diagramm.bandlinien();
    diagramm.abszisse();
    diagramm.band();
    diagramm.ordinate();
    if (!berechnet && e.ZeigeKeineBerechnungBlatt == -1)
        diagram::KeineBerechnungZeichnen(k, c, e.FarbeKeineBerechnungBlatt);
    diagramm.kurven(r, einzelwert);
    k.Fehler.schritt([&] { z.setFontSize(schriftgroesse(k.SchriftBasis)); });
}

} // namespace sheet
