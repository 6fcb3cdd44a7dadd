#include "sheet/data_sheet_tables.h"

#include "diagram/labels.h"
#include "diagram/result_texts.h"
#include "diagram/text_fit.h"
#include "platform/numbers.h"
#include "sheet/data_sheet_chart.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace sheet {

namespace {

using diagram::kPlacesDValue;
using diagram::kPlacesFineGrid;
using diagram::resultText;

// The places of the pattern "0.00" of most values and "0.0" of the class fractions. Diameters
// show the resolution of the grid that found them (diagram/result_texts.h); dg (0.02 mm) keeps
// two places. A result that was not computed reads "–".
constexpr int kPlacesValue = 2;
constexpr int kPlacesFraction = 1;

// The smallest size a value is set in to fit its rows: 60 % of the list font, not below 1 point.
double wertUntergrenze(double punkte)
{
    return std::max(1.0, 0.6 * punkte);
}

QString text(const records::Text255& t)
{
    return t.clean();
}

// The floor of a number that does not fit its place even at the floor of a text: 1 point, the
// smallest size any text is set in, so that it stands whole rather than cut.
constexpr double kZahlUntergrenze = 1.0;

// Tables 2 and 3 start this many grid rows below table 1.
constexpr int kVersatzRechts = 3;

} // namespace

std::vector<TableRow> table1(const records::ProbenDatensatz& r, bool einzelwerte)
{
    // U and kf show their value with the range in parentheses, dg its range alone, where
    // diagram::resultDisplay chooses a range; an end or value not computed reads "–".
    const QString uniformity =
        diagram::valueWithRange(diagram::resultDisplay(einzelwerte, r.U, r.UMin, r.UMax), kPlacesValue);
    const QString dg = diagram::numberText(diagram::resultDisplay(einzelwerte, r.DG, r.DGMin, r.DGMax), kPlacesValue);
    const QString kf = diagram::valueWithRangeScientific(diagram::resultDisplay(einzelwerte, r.kf, r.kfMin, r.kfMax));
    return {
        {QStringLiteral("Probe:"), text(r.Name1)},
        {QStringLiteral("Bezeichnung:"), text(r.Name2)},
        {},
        {QStringLiteral("Petrographie:"), text(r.Petrographie)},
        {QStringLiteral("Vorbehandlung:"), text(r.Vorbehandlung)},
        {QStringLiteral("Erkannte Petrographie:"), text(r.ErkanntePetrographie)},
        {},
        {QStringLiteral("Bodenklassifikation (DIN 18196):"), text(r.Bodengruppe)},
        {QStringLiteral("Petrographie (DIN 14688):"), text(r.DIN14688)},
        {QStringLiteral("Kornkennzahl (DIN 4022):"), text(r.Kornkennzahl)},
        {QStringLiteral("Ungleichförmigkeit:"), uniformity, true},
        {QStringLiteral("Wasserdurchlässigkeit:"), text(r.Wasserdurchlaessigkeit)},
        // The threshold diameter has no range.
        {QStringLiteral("Schrankenwert:"), resultText(r.DX, kPlacesFineGrid), true},
        {QStringLiteral("Maßgebl. Korndurchm. dg:"), dg, true},
        {},
        {QStringLiteral("kf-Wert:"), kf, true},
        {QStringLiteral("Verfahren:"), text(r.Verfahren)},
        // The remarks whole: they are broken at word boundaries into this row and the three
        // empty rows below it where the table is drawn.
        {QStringLiteral("Fehlerausgabe:"), text(r.Programmhinweis)},
        {},
        {},
        {},
    };
}

std::vector<TableRow> table2(const records::ProbenDatensatz& r, bool einzelwerte)
{
    struct Value {
        const char16_t* label;
        float single, min, max;
        int places;
    };
    const Value values[] = {
        {u"Porosität:", r.p, r.pMin, r.pMax, kPlacesValue},
        {u"Nutzporosität:", r.NP, r.NPMin, r.NPMax, kPlacesValue},
        {u"Porenzahl:", r.e, r.eMin, r.eMax, kPlacesValue},
        {u"Krümmungszahl:", r.c, r.cMin, r.cMax, kPlacesValue},
        {nullptr, 0, 0, 0, 0},
        {u"Median (TRASK):", r.MdTRASK, r.MedianTRASKMin, r.MedianTRASKMax, kPlacesDValue},
        {u"Mittlere Korngröße (TRASK):", r.MTRASK, r.MeanTRASKMin, r.MeanTRASKMax, kPlacesDValue},
        {u"Sortierung (TRASK):", r.SoTRASK, r.SortTRASKMin, r.SortTRASKMax, kPlacesValue},
        {u"Schiefe (TRASK):", r.SkTRASK, r.SchiTRASKMin, r.SchiTRASKMax, kPlacesValue},
        {u"Kurtosis (nach KELLEY):", r.KTRASK, r.KurtTRASKMin, r.KurtTRASKMax, kPlacesValue},
        {u"Kennkorn Bieske:", r.KennkornDk, r.KennkornDkMin, r.KennkornDkMax, kPlacesFineGrid},
    };
    std::vector<TableRow> rows;
    for (const Value& v : values) {
        if (v.label == nullptr) {
            rows.push_back({});
            continue;
        }
        rows.push_back({QString::fromUtf16(v.label),
                        diagram::numberText(diagram::resultDisplay(einzelwerte, v.single, v.min, v.max), v.places),
                        true});
    }
    return rows;
}

std::vector<TableRow> table3(const records::ProbenDatensatz& r)
{
    // The class fractions of the mean estimate, whether the other tables show ranges or not. A
    // fraction of 0 is a share the sample does not hold and reads "0,0 %"; where the mean
    // estimate holds no fraction at all (no grain-size data, as a description whose main
    // component was not recognised) nothing was computed and every row reads "–", as one that
    // is no number.
    bool anyFraction = false;
    for (int klasse = 0; klasse < records::kClassCount; ++klasse)
        anyFraction = anyFraction || r.Anteil(klasse, records::VarianteMittel) != 0.0f;
    const auto fraction = [&](int klasse) {
        const float value = r.Anteil(klasse, records::VarianteMittel);
        return anyFraction && std::isfinite(value)
                   ? platform::formatPatternNonZero(value, kPlacesFraction) + QStringLiteral(" %")
                   : diagram::notComputed();
    };
    // A D-value of 0 was not reached by the curve: "–" without its unit.
    const auto d = [](float value) {
        return diagram::numberText(diagram::resultDisplay(true, value, 0.0f, 0.0f), kPlacesDValue,
                                   QStringLiteral(" mm"));
    };
    return {
        {QStringLiteral("> 63 mm (Stein):"), fraction(0), true},
        {},
        {QStringLiteral("> 20 mm (Grobkies):"), fraction(1), true},
        {QStringLiteral("> 6.3 mm (Mittelkies):"), fraction(2), true},
        {QStringLiteral("> 2 mm (Feinkies):"), fraction(3), true},
        {},
        {QStringLiteral("> 0.63 mm (Grobsand):"), fraction(4), true},
        {QStringLiteral("> 0.2 mm (Mittelsand):"), fraction(5), true},
        {QStringLiteral("> 0.063 mm (Feinsand):"), fraction(6), true},
        {},
        {QStringLiteral("> 0.002 mm (Schluff):"), fraction(7), true},
        {QStringLiteral("< 0.002 mm (Ton):"), fraction(8), true},
        {},
        {QStringLiteral("D95:"), d(r.D95), true},
        {QStringLiteral("D90:"), d(r.D90), true},
        {QStringLiteral("D84:"), d(r.D84), true},
        {QStringLiteral("D80:"), d(r.D80), true},
        {},
        {QStringLiteral("D75 (Q3):"), d(r.D75), true},
        {QStringLiteral("D60:"), d(r.D60), true},
        {QStringLiteral("D50 (Q2):"), d(r.D50), true},
        {QStringLiteral("D30:"), d(r.D30), true},
        {},
        {QStringLiteral("D25 (Q1):"), d(r.D25), true},
        {QStringLiteral("D20:"), d(r.D20), true},
        {QStringLiteral("D17:"), d(r.D17), true},
        {QStringLiteral("D16:"), d(r.D16), true},
        {},
        {QStringLiteral("D10:"), d(r.D10), true},
        {QStringLiteral("D5:"), d(r.D5), true},
        {QStringLiteral("D4:"), d(r.D4), true},
        {QStringLiteral("D3:"), d(r.D3), true},
        {QStringLiteral("D2:"), d(r.D2), true},
    };
}

Tabellenraster tabellenraster(const Zeichenkontext& k, const Datenblattgeometrie& g, double zeilenhoehe)
{
    Tabellenraster t;
    // A tenth of the sheet's distance from the page's top edge lies between the header block and
    // the first row. It is measured from the page's edge, not from the target's origin, so the
    // rows stay where they are on the sheet when the screen page is panned or zoomed.
    const double seitenOben = k.BlattOben;
    t.T0 = seitenOben + 1.1 * (g.y0 - seitenOben) + g.K + zeilenhoehe;
    // Whole twips, halves to even; kept wide, so that no zoom makes a row offset overflow.
    t.R = platform::roundHalfEven(g.H / 50.0);
    t.Label = {g.x0 + k.s(400), g.x0 + 1.15 * g.W / 3.0, g.x0 + 2.1 * g.W / 3.0};
    t.Wert = g.W / 5.0;
    return t;
}

void TabellenZeichnen(Zeichenkontext& k, const Datenblattgeometrie& g, const records::ProbenDatensatz& r,
                      bool einzelwerte)
{
    auto& z = k.ziel();
    const double listenschrift = diagram::schriftgroesse(k.SchriftLegende);
    k.Fehler.schritt([&] { z.setFontSize(listenschrift); });
    double h = 0;
    k.Fehler.schritt([&] { h = z.textHeight(QStringLiteral("X")); });
    const Tabellenraster t = tabellenraster(k, g, h);

    // Table 1 starts on grid row 1, tables 2 and 3 three rows further down.
    struct Tabelle {
        std::vector<TableRow> zeilen;
        double x;
        int ersteZeile;
        bool belegt(int rasterzeile) const
        {
            const int i = rasterzeile - ersteZeile;
            return i >= 0 && i < int(zeilen.size())
                   && !(zeilen[std::size_t(i)].label.isEmpty() && zeilen[std::size_t(i)].value.isEmpty());
        }
    };
    const std::array<Tabelle, 3> tabellen{{{table1(r, einzelwerte), t.Label[0], 1},
                                           {table2(r, einzelwerte), t.Label[1], 1 + kVersatzRechts},
                                           {table3(r), t.Label[2], 1 + kVersatzRechts}}};
    // A text keeps this gap from the next column or divider; tables 1 and 2 end above the chart.
    const double luecke = k.s(100);
    const double diagrammOben = diagrammBandOben(k, g);
    // Where a value of table n ends on a grid row: before the next table's labels where that
    // table has a text on the row, else before the full-height divider or the sheet's edge.
    const auto rechtsEnde = [&](std::size_t n, int rasterzeile) {
        if (n == 0 && tabellen[1].belegt(rasterzeile))
            return tabellen[1].x - luecke;
        return (n == 2 ? g.x0 + g.W : g.x0 + 2.0 * g.W / 3.0) - luecke;
    };
    for (std::size_t n = 0; n < tabellen.size(); ++n) {
        const Tabelle& tab = tabellen[n];
        const std::vector<TableRow>& zeilen = tab.zeilen;
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            if (zeilen[i].label.isEmpty())
                continue;
            const double oben = t.zeile(tab.ersteZeile + int(i));
            // A label wider than its column is set smaller (its numbers, such as a standard's,
            // stay whole) and only below the floor shortened.
            k.Fehler.schritt([&] {
                const QString label = diagram::titelEinpassen(z, zeilen[i].label, t.Wert - luecke, listenschrift,
                                                              wertUntergrenze(listenschrift));
                diagram::druckeBei(z, label, tab.x, oben);
            });
            k.Fehler.schritt([&] { z.setFontSize(listenschrift); });
        }
        // A value that is wider than its column is broken at word boundaries into the empty rows
        // below it; what does not fit there is shortened with "…".
        for (std::size_t i = 0; i < zeilen.size(); ++i) {
            if (zeilen[i].value.isEmpty())
                continue;
            const int zeile = tab.ersteZeile + int(i);
            const double links = tab.x + t.Wert;
            double breite = rechtsEnde(n, zeile) - links;
            int verfuegbar = 1;
            while (i + std::size_t(verfuegbar) < zeilen.size() && !tab.belegt(zeile + verfuegbar)
                   && (n == 2 || t.zeile(zeile + verfuegbar) + h <= diagrammOben)) {
                breite = std::min(breite, rechtsEnde(n, zeile + verfuegbar) - links);
                ++verfuegbar;
            }
            // A value that does not fit even so is set smaller, down to the floor; only a text
            // too long for that is shortened. A number is set smaller still where it must, so
            // that it always stands whole.
            QStringList teile;
            k.Fehler.schritt([&] {
                teile = diagram::umbrochenEingepasst(z, zeilen[i].value, breite, verfuegbar, listenschrift,
                                                     zeilen[i].isNumber ? kZahlUntergrenze
                                                                        : wertUntergrenze(listenschrift));
            });
            for (qsizetype m = 0; m < teile.size(); ++m)
                k.Fehler.schritt([&] { diagram::druckeBei(z, teile[m], links, t.zeile(zeile + int(m))); });
            k.Fehler.schritt([&] { z.setFontSize(listenschrift); });
        }
    }
}

} // namespace sheet
