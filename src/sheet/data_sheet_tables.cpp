#include "sheet/data_sheet_tables.h"

#include "diagram/labels.h"
#include "platform/numbers.h"

#include <cmath>
#include <initializer_list>

namespace sheet {

namespace {

QString fest2(float v)
{
    return platform::formatPattern(v, 2);
}

QString wissenschaftlich(float v)
{
    return platform::formatScientific(v, 2);
}

// A D-value (mm) in the pattern "0.00"; one below 0.01 mm (silt and clay) with three significant
// digits ("0,00120"), so that it does not read "0,00".
QString durchmesser(float v)
{
    const double wert = v;
    if (wert > 0.0 && wert < 0.01) {
        const int stellen = 2 - static_cast<int>(std::floor(std::log10(wert)));
        if (platform::roundDecimals(wert, stellen) < 0.01)
            return platform::formatPattern(wert, stellen);
    }
    return fest2(v);
}

// "min - max" in the pattern "0.00".
QString spanne(float min, float max)
{
    return fest2(min) + QStringLiteral(" - ") + fest2(max);
}

QString text(const records::Text255& t)
{
    return t.clean();
}

// Tables 2 and 3 start this many grid rows below table 1.
constexpr int kVersatzRechts = 3;

} // namespace

std::array<QString, 4> hinweiszeilen(const QString& programmhinweis)
{
    std::array<QString, 4> zeilen;
    for (int i = 0; i < 4; ++i)
        zeilen[std::size_t(i)] = programmhinweis.mid(60 * i, 60);
    return zeilen;
}

std::vector<Tabellenzeile> tabelle1(const records::ProbenDatensatz& r, bool einzelwerte)
{
    const QString ungleich = einzelwerte ? fest2(r.U)
                                         : fest2(r.U) + QStringLiteral(" (") + spanne(r.UMin, r.UMax) + QStringLiteral(")");
    const QString dg = einzelwerte ? fest2(r.DG) : spanne(r.DGMin, r.DGMax);
    QString kf = wissenschaftlich(r.kf);
    if (!einzelwerte)
        kf += QStringLiteral(" (") + wissenschaftlich(r.kfMin) + QStringLiteral(" - ") + wissenschaftlich(r.kfMax) +
              QStringLiteral(")");
    const std::array<QString, 4> hinweis = hinweiszeilen(text(r.Programmhinweis));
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
        {QStringLiteral("Ungleichförmigkeit:"), ungleich},
        {QStringLiteral("Wasserdurchlässigkeit:"), text(r.Wasserdurchlaessigkeit)},
        // The threshold diameter has no range.
        {QStringLiteral("Schrankenwert:"), fest2(r.DX)},
        {QStringLiteral("Maßgebl. Korndurchm. dg:"), dg},
        {},
        {QStringLiteral("kf-Wert:"), kf},
        {QStringLiteral("Verfahren:"), text(r.Verfahren)},
        {QStringLiteral("Fehlerausgabe:"), hinweis[0]},
        {QString(), hinweis[1]},
        {QString(), hinweis[2]},
        {QString(), hinweis[3]},
    };
}

std::vector<Tabellenzeile> tabelle2(const records::ProbenDatensatz& r, bool einzelwerte)
{
    struct Wert {
        const char16_t* label;
        float einzel, min, max;
    };
    const Wert werte[] = {
        {u"Porosität:", r.p, r.pMin, r.pMax},
        {u"Nutzporosität:", r.NP, r.NPMin, r.NPMax},
        {u"Porenzahl:", r.e, r.eMin, r.eMax},
        {u"Krümmungszahl:", r.c, r.cMin, r.cMax},
        {nullptr, 0, 0, 0},
        {u"Median (TRASK):", r.MdTRASK, r.MedianTRASKMin, r.MedianTRASKMax},
        {u"Mittlere Korngröße (TRASK):", r.MTRASK, r.MeanTRASKMin, r.MeanTRASKMax},
        {u"Sortierung (TRASK):", r.SoTRASK, r.SortTRASKMin, r.SortTRASKMax},
        {u"Schiefe (TRASK):", r.SkTRASK, r.SchiTRASKMin, r.SchiTRASKMax},
        {u"Kurtosis (nach KELLEY):", r.KTRASK, r.KurtTRASKMin, r.KurtTRASKMax},
        {u"Kennkorn Bieske:", r.KennkornDk, r.KennkornDkMin, r.KennkornDkMax},
    };
    std::vector<Tabellenzeile> zeilen;
    for (const Wert& w : werte) {
        if (w.label == nullptr)
            zeilen.push_back({});
        else
            zeilen.push_back({QString::fromUtf16(w.label), einzelwerte ? fest2(w.einzel) : spanne(w.min, w.max)});
    }
    return zeilen;
}

std::vector<Tabellenzeile> tabelle3(const records::ProbenDatensatz& r)
{
    // The class fractions of the mean estimate, whether the other tables show ranges or not.
    const auto anteil = [&](int klasse) {
        return platform::formatPattern(r.Anteil(klasse, records::VarianteMittel), 1) + QStringLiteral(" %");
    };
    const auto d = [](float wert) { return durchmesser(wert) + QStringLiteral(" mm"); };
    return {
        {QStringLiteral("> 63 mm (Stein):"), anteil(0)},
        {},
        {QStringLiteral("> 20 mm (Grobkies):"), anteil(1)},
        {QStringLiteral("> 6.3 mm (Mittelkies):"), anteil(2)},
        {QStringLiteral("> 2 mm (Feinkies):"), anteil(3)},
        {},
        {QStringLiteral("> 0.63 mm (Grobsand):"), anteil(4)},
        {QStringLiteral("> 0.2 mm (Mittelsand):"), anteil(5)},
        {QStringLiteral("> 0.063 mm (Feinsand):"), anteil(6)},
        {},
        {QStringLiteral("> 0.002 mm (Schluff):"), anteil(7)},
        {QStringLiteral("< 0.002 mm (Ton):"), anteil(8)},
        {},
        {QStringLiteral("D95:"), d(r.D95)},
        {QStringLiteral("D90:"), d(r.D90)},
        {QStringLiteral("D84:"), d(r.D84)},
        {QStringLiteral("D80:"), d(r.D80)},
        {},
        {QStringLiteral("D75 (Q3):"), d(r.D75)},
        {QStringLiteral("D60:"), d(r.D60)},
        {QStringLiteral("D50 (Q2):"), d(r.D50)},
        {QStringLiteral("D30:"), d(r.D30)},
        {},
        {QStringLiteral("D25 (Q1):"), d(r.D25)},
        {QStringLiteral("D20:"), d(r.D20)},
        {QStringLiteral("D17:"), d(r.D17)},
        {QStringLiteral("D16:"), d(r.D16)},
        {},
        {QStringLiteral("D10:"), d(r.D10)},
        {QStringLiteral("D5:"), d(r.D5)},
        {QStringLiteral("D4:"), d(r.D4)},
        {QStringLiteral("D3:"), d(r.D3)},
        {QStringLiteral("D2:"), d(r.D2)},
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
    k.Fehler.schritt([&] { z.setFontSize(diagram::schriftgroesse(k.SchriftLegende)); });
    double h = 0;
    k.Fehler.schritt([&] { h = z.textHeight(QStringLiteral("X")); });
    const Tabellenraster t = tabellenraster(k, g, h);

    // Table 1 starts on grid row 1, tables 2 and 3 three rows further down.
    const auto zeichnen = [&](const std::vector<Tabellenzeile>& zeilen, double x, int ersteZeile) {
        for (bool werte : {false, true})
            for (std::size_t i = 0; i < zeilen.size(); ++i) {
                const QString& text = werte ? zeilen[i].wert : zeilen[i].label;
                if (text.isEmpty())
                    continue;
                const double oben = t.zeile(ersteZeile + int(i));
                k.Fehler.schritt([&] { diagram::druckeBei(z, text, werte ? x + t.Wert : x, oben); });
            }
    };
    zeichnen(tabelle1(r, einzelwerte), t.Label[0], 1);
    zeichnen(tabelle2(r, einzelwerte), t.Label[1], 1 + kVersatzRechts);
    zeichnen(tabelle3(r), t.Label[2], 1 + kVersatzRechts);
}

} // namespace sheet
