#include "diagram/legend.h"

#include "diagram/composition.h"
#include "diagram/labels.h"
#include "diagram/result_texts.h"
#include "diagram/text_fit.h"
#include "settings/settings.h"

namespace diagram {

namespace {

const QString kColourMarker = QStringLiteral("$$Farbe_");

// The places of the statistics table's values ("0.000").
constexpr int kPlacesStatistics = 3;

// What a cell of a result with a range shows: single values where the curves show the mean
// only; else the range where both ends were computed or where the value was not, or the value
// (result_texts.h).
ResultDisplay display(int16_t nurEinzelwerte, float value, float min, float max)
{
    return resultDisplay(showSingleValues(nurEinzelwerte), value, min, max);
}

// The label of a value cell: the first text for the value alone, the second for its range.
QString singleOrRangeLabel(bool range, const char16_t* single, const char16_t* withRange)
{
    return QString::fromUtf16(range ? withRange : single);
}

QString reductionText(int16_t regel)
{
    if (regel < 1)
        return QStringLiteral("Reduktion: keine");
    switch (regel) {
    case 1: return QStringLiteral("Reduktion: Nur Nebenkomponenten");
    case 2: return QStringLiteral("Reduktion: Nur Hauptkomponenten");
    case 3: return QStringLiteral("Reduktion: Alle Komponenten");
    default: return QStringLiteral("Reduktion:");
    }
}

struct MethodSuffix {
    const char16_t* verfahren;
    const char16_t* text;
};

// The method a porosity was estimated by, after its value.
constexpr MethodSuffix kTotalPorositySuffixes[] = {
    {u"Beims & Luckner (1999)", u" (Beims & Luckner, 1999)"},
    {u"Balke et al. (2000)", u" (Balke et al., 2000)"},
    {u"Istomina (1957)", u" Istomina (1957)"},
    {u"Helmbold", u" Helmbold"},
};

constexpr MethodSuffix kDrainablePorositySuffixes[] = {
    {u"Hennig (1966)", u" (Hennig, 1966)"}, {u"Beyer & Schweiger (1969)", u" (Beyer & Schweiger, 1969)"},
    {u"Seiler (1975)", u" (Seiler, 1975)"}, {u"Helmbold (1988)", u" (Helmbold, 1988)"},
    {u"Marotz (1968)", u" (Marotz, 1968)"}, {u"Golf (1966)", u" (Golf, 1966)"},
};

template <std::size_t N>
QString methodSuffix(const MethodSuffix (&tabelle)[N], const QString& verfahren)
{
    for (const MethodSuffix& z : tabelle)
        if (verfahren == QString::fromUtf16(z.verfahren))
            return QString::fromUtf16(z.text);
    return QString();
}

// A porosity (fraction of 1) in percent: "25,0 %" or "20,0 - 30,0 %", with the method after it;
// "–" alone where it was not computed.
QString porosityText(const ResultDisplay& percent, const QString& method)
{
    const QString number = numberText(percent, 1, QStringLiteral(" %"));
    return number == notComputed() ? number : number + method;
}

// "D80:   1,401 [mm]"; "D80:   –" where the curve did not reach it.
QString dValueText(const char* name, float d)
{
    return QLatin1String(name) + QStringLiteral(":   ")
           + numberText(resultDisplay(true, d, 0.0f, 0.0f), kPlacesDValue, QStringLiteral(" [mm]"));
}

QString withColourKey(const QString& text, int n)
{
    return text + kColourMarker + QString::number(n);
}

// The colour of a key N of "$$Farbe_N"; black for any other N.
platform::Farbe keyColour(int n, const settings::Einstellungen& e)
{
    switch (n) {
    case 1: return e.FarbeSaeule135;
    case 2: return e.FarbeSaeule246;
    case 3: return e.FarbeKornsumme;
    case 4: return e.FarbeHuellkurven;
    case 5: return e.FarbeBieske;
    case 6: return e.FarbeSchnittpunkte;
    case 7: return e.FarbeRueckstand;
    case 8: return e.FarbeKornverteilung;
    default: return platform::kSchwarz;
    }
}

// The number after the colour marker, read up to the first character that is not a digit.
int keyNumber(const QString& rest)
{
    int n = 0;
    for (QChar c : rest) {
        if (!c.isDigit() || n > 1000)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

} // namespace

QString statisticsRow(int i, const records::ProbenDatensatz& r, int16_t nurEinzelwerte)
{
    // The value rows begin with six blanks.
    QString indent = QStringLiteral("      ");
    const auto wert = [&](float einzel, float min, float max) {
        return indent + numberText(display(nurEinzelwerte, einzel, min, max), kPlacesStatistics);
    };
    switch (i) {
    case 1: return QStringLiteral("Median");
    case 2: return wert(r.MdTRASK, r.MedianTRASKMin, r.MedianTRASKMax);
    case 4: return QStringLiteral("Mittlere Korngröße");
    case 5: return wert(r.MTRASK, r.MeanTRASKMin, r.MeanTRASKMax);
    case 7: return QStringLiteral("Sortierung");
    case 8: return wert(r.SoTRASK, r.SortTRASKMin, r.SortTRASKMax);
    case 10: return QStringLiteral("Schiefe");
    case 11: return wert(r.SkTRASK, r.SchiTRASKMin, r.SchiTRASKMax);
    case 12: return indent;
    case 13: return QStringLiteral("Kurtosis");
    case 14: return wert(r.KTRASK, r.KurtTRASKMin, r.KurtTRASKMax);
    default: return QString();
    }
}

QString legendCell(int spalte, int zeile, const records::ProbenDatensatz& r, int16_t nurEinzelwerte,
                   const settings::Einstellungen& e)
{
    const ResultDisplay kf = display(nurEinzelwerte, r.kf, r.kfMin, r.kfMax);
    const ResultDisplay u = display(nurEinzelwerte, r.U, r.UMin, r.UMax);
    // The porosities (fractions of 1) in percent.
    const ResultDisplay p = display(nurEinzelwerte, 100.0f * r.p, 100.0f * r.pMin, 100.0f * r.pMax);
    const ResultDisplay np = display(nurEinzelwerte, 100.0f * r.NP, 100.0f * r.NPMin, 100.0f * r.NPMax);
    const ResultDisplay poreNumber = display(nurEinzelwerte, r.e, r.eMin, r.eMax);
    const ResultDisplay c = display(nurEinzelwerte, r.c, r.cMin, r.cMax);
    const ResultDisplay dk = display(nurEinzelwerte, r.KennkornDk, r.KennkornDkMin, r.KennkornDkMax);
    switch (spalte * 10 + zeile) {
    case 11: return QStringLiteral("Bezeichnung:");
    case 12: return QStringLiteral("Bohrgutansprache:");
    case 13: return QStringLiteral("Bodenklassifikation DIN 14688-1: ");
    case 14: return QStringLiteral("Bodengruppe nach DIN 18196: ");
    case 15: return singleOrRangeLabel(kf.range, u"kf-Wert: ", u"kf-Wert (Spannweite): ");
    case 16: return QStringLiteral("kf-Wert-Verfahren: ");
    case 17: return singleOrRangeLabel(u.range, u"Ungleichförmigkeit U: ", u"Ungleichförmigkeit U (Spannweite): ");
    case 18: return reductionText(r.Reduktionsregel);

    case 21: {
        // The names joined by ", "; no separator where a name is missing.
        const QString name1 = r.Name1.clean();
        const QString name2 = r.Name2.clean();
        if (name1.isEmpty() || name2.isEmpty())
            return name1 + name2;
        return name1 + QStringLiteral(", ") + name2;
    }
    case 22: return r.ErkanntePetrographie.clean();
    case 23: return r.DIN14688.clean();
    case 24: return r.Bodengruppe.clean();
    case 25:
        // The stored kf is in the unit the settings name; the unit follows the value, or the
        // range where the value was not computed ("– (– - 1,04E+00 m/s)").
        return valueWithRangeScientific(kf, QLatin1Char(' ') + e.KfEinheit);
    case 26: return r.Verfahren.clean().toUpper();
    case 27: return numberText(u, 2);
    case 28: return e.ZeigeRueckstandskurve == -1 ? withColourKey(QStringLiteral("Rückstandskurve"), 7) : QString();

    case 31: return singleOrRangeLabel(p.range, u"Porosität n:", u"Porosität n (Spannweite):");
    case 32: return singleOrRangeLabel(np.range, u"Nutzporosität np:", u"Nutzporosität np (Spannweite):");
    case 33: return singleOrRangeLabel(poreNumber.range, u"Porenzahl e:", u"Porenzahl e (Spannweite):");
    case 34: return singleOrRangeLabel(c.range, u"Krümmungszahl C:", u"Krümmungszahl C (Spannweite):");
    case 35: return QStringLiteral("Kornkennzahl (T, U, S, G):");
    case 36: return singleOrRangeLabel(dk.range, u"Kennkorn nach Bieske:", u"Kennkorn nach Bieske (Spannweite):");
    case 37: return withColourKey(QStringLiteral("wahrscheinl. Kornverteilung"), 3);
    case 38: return withColourKey(QStringLiteral("min. / max. Kornverteilung"), 4);

    case 41: return porosityText(p, methodSuffix(kTotalPorositySuffixes, e.GesamtporositaetVerfahren));
    case 42: return porosityText(np, methodSuffix(kDrainablePorositySuffixes, e.NutzporositaetVerfahren));
    case 43: return numberText(poreNumber, 2);
    case 44: return numberText(c, 2);
    case 45: return r.Kornkennzahl.clean();
    case 46:
        if (e.ZeigeBieske != -1)
            return QString();
        // dk lies on a grid of 0.0001 mm: four decimals, as on the sheet.
        return withColourKey(numberText(dk, kPlacesFineGrid, QStringLiteral(" [mm]")), 5);
    case 47: return e.ZeigeSchnittpunktlinien == -1 ? withColourKey(QStringLiteral("Schnittpunkte"), 6) : QString();
    case 48:
        // The odd columns of the class list: clay, fS, gS, mG and stones.
        return e.ZeigeSaeulen == -1 ? withColourKey(QStringLiteral("Säulen 1,3,5,7,9"), 1) : QString();

    case 51: return dValueText("D80", r.D80);
    case 52: return dValueText("D60", r.D60);
    case 53: return dValueText("D50", r.D50) + QStringLiteral(" (Median, Q2)");
    case 54: return dValueText("D30", r.D30);
    case 55: return dValueText("D20", r.D20);
    case 56: return dValueText("D17", r.D17);
    case 57: return dValueText("D10", r.D10);
    case 58: return e.ZeigeSaeulen == -1 ? withColourKey(QStringLiteral("Säulen 2,4,6,8"), 2) : QString();
    default: return QString();
    }
}

void StatistiktabelleZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                              int16_t nurEinzelwerte)
{
    auto& z = k.ziel();
    // The left line of the box, W / 60 right of the plot.
    const double x1 = double(g.Links) + g.Breite + (double(g.Breite) / 30.0) / 2.0;
    for (int i = 1; i <= 14; ++i) {
        k.Fehler.schritt([&] { z.setFontBold(false); });
        k.Fehler.schritt([&] { z.setFontSize(k.SchriftLegende); });
        if (i == 1 || i == 6 || i == 12)
            k.Fehler.schritt([&] { z.setFontBold(true); });
        const QString text = statisticsRow(i, r, nurEinzelwerte);
        if (!text.isEmpty())
            k.Fehler.schritt([&] { druckeBei(z, text, x1 + k.s(100), double(g.Oben) + k.s(i * 170)); });
    }
    k.Fehler.schritt([&] { z.setFontBold(false); });
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
}

void LegendeZeichnen(Zeichenkontext& k, const DiagrammGeometrie& g, const records::ProbenDatensatz& r,
                     int16_t nurEinzelwerte)
{
    settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();
    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });

    const int spalten = 5;
    const int zeilen = e.ZeigeRueckstandskurve == -1 || e.ZeigeSaeulen == -1 ? 8 : 7;
    e.LegendeSpalten = int16_t(spalten);
    e.LegendeZeilen = int16_t(zeilen);

    // The legend starts (DiagHoehe + 5.5) cm below the origin, whatever the band above.
    const double oben = double(k.AnfangY) + k.cm(double(e.DiagHoehe) + 5.5);
    const double h = k.cm(0.45);
    const double rand = k.cm(0.1);
    const double links = g.Links;
    const double cw = double(g.Breite) / spalten;
    const double rechts = links + g.Breite;

    for (int zeile = 0; zeile <= zeilen; ++zeile)
        k.Fehler.schritt([&] { z.line(links, oben + zeile * h, rechts, oben + zeile * h); });
    for (int spalte = 0; spalte <= spalten; ++spalte)
        k.Fehler.schritt([&] { z.line(links + spalte * cw, oben, links + spalte * cw, oben + zeilen * h); });

    k.Fehler.schritt([&] { z.setFontSize(k.SchriftBasis); });
    if (e.ZeigeLegendeUeberschrift == -1 && e.ZeigeSekAbszisse == 0)
        k.Fehler.schritt([&] {
            // Shortened to the legend's width when it is wider.
            druckeBei(z, gekuerzt(z, e.LegendeUeberschrift, g.Breite), links,
                      oben - 1.5 * z.textHeight(e.LegendeUeberschrift));
        });
    k.Fehler.schritt([&] { z.setFontSize(k.SchriftLegende); });

    for (int spalte = 1; spalte <= spalten; ++spalte) {
        const double zellLinks = links + (spalte - 1) * cw;
        for (int zeile = 1; zeile <= zeilen; ++zeile) {
            QString text = legendCell(spalte, zeile, r, nurEinzelwerte, e);
            if (text.isEmpty())
                continue;
            const double unten = oben + zeile * h;
            const qsizetype marke = text.indexOf(kColourMarker);
            if (marke >= 0) {
                const int n = keyNumber(text.mid(marke + kColourMarker.size()));
                // A key alone stands at the cell's left; after a label at four fifths of the
                // column width. The box is W / 35 wide and 40 s high, its lower edge on the
                // middle of the row.
                const double bx = marke == 0 ? zellLinks + rand : zellLinks + rand + 4.0 / 5.0 * cw;
                text = text.left(marke);
                k.Fehler.schritt([&] { z.setForeColor(keyColour(n, e)); });
                k.Fehler.schritt([&] {
                    const double ym = unten - h / 2.0;
                    z.filledBox(bx, ym, bx + cw / 7.0, ym - k.s(40));
                });
                k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });
            }
            if (!text.isEmpty())
                k.Fehler.schritt([&] {
                    // A text wider than its cell (up to the colour key behind it) is broken at word
                    // boundaries into the lines the row holds, centred on the row, and its last
                    // line shortened with "…" when text remains.
                    const double ende = marke > 0 ? zellLinks + 4.0 / 5.0 * cw : zellLinks + cw - rand;
                    const double zeile = z.textHeight(text);
                    const int platz = std::max(1, int(h / std::max(zeile, 1.0)));
                    const QStringList teile = umbrochen(z, text, ende - zellLinks - rand, platz);
                    double y =
                        teile.size() > 1 ? unten - h / 2.0 - double(teile.size()) * zeile / 2.0 : unten - 1.3 * zeile;
                    for (const QString& teil : teile) {
                        druckeBei(z, teil, zellLinks + rand, y);
                        y += zeile;
                    }
                });
        }
    }
}

} // namespace diagram
