#include "sheet/data_sheet.h"

#include "diagram/composition.h"
#include "diagram/curves.h"
#include "diagram/header_block.h"
#include "diagram/labels.h"
#include "diagram/result_texts.h"
#include "diagram/text_fit.h"
#include "records/program_state.h"
#include "records/sample_record.h"
#include "records/text_helpers.h"
#include "settings/settings.h"
#include "sheet/data_sheet_chart.h"
#include "sheet/data_sheet_tables.h"

#include <array>

namespace sheet {

namespace {

using diagram::schriftgroesse;

// A header text as the sheet shows it; the setting itself is left as it is.
QString bereinigt(QString text)
{
    return records::TextBereinigen(text);
}

class Blatt {
public:
    Blatt(Zeichenkontext& k, const Datenblattgeometrie& g) : k_(k), g_(g), e_(settings::einstellungen()), z_(k.ziel())
    {
    }

    // Nine lines: the top edge, the divider between heading and title, the bottom of the header
    // block, the bottom edge, both side edges, the two header dividers and the full-height
    // divider in front of the right-hand table.
    void rahmen()
    {
        const double x0 = g_.x0, y0 = g_.y0, W = g_.W, H = g_.H, K = g_.K;
        const double viertel = x0 + W / 4.0, zweiDrittel = x0 + 2.0 * W / 3.0;
        const struct {
            double x1, y1, x2, y2;
        } linien[] = {
            {x0, y0, x0 + W, y0},
            {viertel, y0 + K / 2.0, zweiDrittel, y0 + K / 2.0},
            {x0, y0 + K, x0 + W, y0 + K},
            {x0, y0 + H, x0 + W, y0 + H},
            {x0, y0, x0, y0 + H},
            {x0 + W, y0, x0 + W, y0 + H},
            {viertel, y0, viertel, y0 + K},
            {zweiDrittel, y0, zweiDrittel, y0 + K},
            {zweiDrittel, y0, zweiDrittel, y0 + H},
        };
        for (const auto& l : linien)
            k_.Fehler.schritt([&] { z_.line(l.x1, l.y1, l.x2, l.y2, platform::kSchwarz); });
    }

    // Left column: the sample's name and designation and, as the settings show them, sampler,
    // sampling date and kind of sampling, each label at the indent and its value in one column
    // behind the widest label. Right column: company name, two address lines, date of issue.
    void kopfblock(const records::ProbenDatensatz& r)
    {
        schrift(k_.SchriftBasis);
        const double a = k_.s(200);
        double v = a;
        k_.Fehler.schritt([&] { v = a + z_.textWidth(QStringLiteral("Art der Entnahme:x")); });

        // Each text ends short of its cell's right edge by the indent; a longer one is shortened.
        const double linksEnde = g_.x0 + g_.W / 4.0 - a / 2.0;
        for (const diagram::Kopfdatum& d : diagram::kopfdatenLinks(r.Name1.clean(), r.Name2.clean())) {
            mittigAufZeile(d.label, g_.x0 + a, d.zeile, linksEnde);
            if (!d.wert.isEmpty())
                mittigAufZeile(d.wert, g_.x0 + v, d.zeile, linksEnde);
        }
        for (const diagram::Kopfdatum& d : diagram::kopfdatenRechts(4))
            mittigAufZeile(d.wert, g_.x0 + 2.0 * g_.W / 3.0 + a, d.zeile, g_.x0 + g_.W - a / 2.0);
    }

    // In the middle column, when the settings show it: "Datenblatt - " with the recognised
    // description in the heading font above the divider, the user's title below it.
    void ueberschrift(const records::ProbenDatensatz& r)
    {
        if (e_.ZeigeBlattUeberschrift != -1)
            return;
        // Both are set smaller, down to a floor, when they are wider than the middle cell less
        // the indent on each side, and then shortened.
        const double mitte = g_.x0 + 11.0 * g_.W / 24.0;
        const double breite = 5.0 * g_.W / 12.0 - 2.0 * k_.s(200);
        mittig(QStringLiteral("Datenblatt - ") + r.ErkanntePetrographie.clean(), mitte, g_.y0 + g_.K / 4.0,
               k_.SchriftUeberschrift, breite);
        const QString titel = bereinigt(e_.KopfUeberschrift);
        if (!titel.isEmpty())
            mittig(titel, mitte, g_.y0 + 3.0 * g_.K / 4.0, k_.SchriftBasis, breite);
        schrift(k_.SchriftBasis);
    }

private:
    void schrift(double punkte)
    {
        k_.Fehler.schritt([&] { z_.setFontSize(schriftgroesse(punkte)); });
    }

    // A text starting at x, centred vertically on the header row 1 ... 5 (centres at 0.1, 0.3,
    // 0.5, 0.7 and 0.9 of the header's height), shortened to end at `rechts` at the latest.
    void mittigAufZeile(const QString& text, double x, int zeile, double rechts)
    {
        const double mitte = g_.y0 + g_.K - (11 - 2 * zeile) * g_.K / 10.0;
        k_.Fehler.schritt([&] {
            const QString passend = diagram::gekuerzt(z_, text, rechts - x);
            diagram::druckeBei(z_, passend, x, mitte - z_.textHeight(passend) / 2.0);
        });
    }

    // A title centred on (x, y) in the font size `punkte`, or smaller to fit into `breite`.
    void mittig(const QString& text, double x, double y, double punkte, double breite)
    {
        k_.Fehler.schritt([&] {
            const double groesse = schriftgroesse(punkte);
            const QString passend =
                diagram::titelEinpassen(z_, text, breite, groesse, diagram::titelUntergrenze(groesse));
            diagram::druckeZentriert(z_, passend, x, y - z_.textHeight(passend) / 2.0);
        });
    }

    Zeichenkontext& k_;
    const Datenblattgeometrie& g_;
    const settings::Einstellungen& e_;
    platform::DrawingSurface& z_;
};

} // namespace

Datenblattgeometrie datenblattGeometrie(const Zeichenkontext& k, const settings::Einstellungen& e)
{
    Datenblattgeometrie g;
    g.x0 = k.AnfangX;
    g.y0 = k.AnfangY;
    g.W = k.cm(e.BlattBreite);
    g.H = k.cm(e.BlattHoehe);
    g.K = k.cm(3.0);
    return g;
}

void DatenblattZeichnen(Zeichenkontext& k)
{
    const settings::Einstellungen& e = settings::einstellungen();
    auto& z = k.ziel();

    // One read of the current record serves the header, the tables and the chart.
    diagram::AktuellenDatensatzLesen(k);
    const bool aktuell = records::zustand().AktuellerDatensatz != 0;
    const records::ProbenDatensatz r = aktuell ? records::ProbenPuffer() : records::ProbenDatensatz{};
    const bool berechnet = aktuell && r.Berechnet != 0;
    // A single-class sample has no ranges; with key 7 the percentages have none either. The
    // tables show single values where the chart shows the mean curve only, by the rule the
    // diagram's legend follows too (diagram/result_texts.h).
    const int16_t einzelwert = diagram::NurEinzelwerte(r);
    const bool einzelwerte = diagram::showSingleValues(einzelwert);

    k.Fehler.schritt([&] { z.setForeColor(platform::kSchwarz); });
    k.Fehler.schritt([&] { z.setFontSize(schriftgroesse(k.SchriftBasis)); });
    const Datenblattgeometrie g = datenblattGeometrie(k, e);
    diagram::DiagrammGeometrie c;
    bool diagramm = false;
    k.Fehler.schritt([&] {
        c = datenblattDiagramm(k, g, e);
        diagramm = true;
    });

    Blatt blatt(k, g);
    blatt.rahmen();
    blatt.kopfblock(r);
    blatt.ueberschrift(r);
    TabellenZeichnen(k, g, r, einzelwerte);
    // Without a scale the chart cannot be placed; the failure has been noted.
    if (diagramm)
        DatenblattDiagrammZeichnen(k, c, r, einzelwert, berechnet);
    else
        k.Fehler.schritt([&] { z.setFontSize(schriftgroesse(k.SchriftBasis)); });
}

} // namespace sheet
