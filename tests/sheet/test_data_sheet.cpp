// The data sheet as a whole, recorded on the printer and on the screen: its geometry on
// A4 landscape at scale 1, the frame, the header block and the heading, the one read of the
// current record, the rows on a panned and a strongly zoomed screen page, the font sizes at a
// small scale and the one message of a drawing whose target refuses.
#include "sheet/data_sheet.h"
#include "sheet/data_sheet_test_support.h"

#include "platform/date_text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sheet;
using namespace sheet::testing_support;
using diagram::testing_support::gedruckteTexte;
using diagram::testing_support::linienZwischen;
using platform::Primitive;
using platform::RecordingSurface;

namespace {

// The default sheet on the printer, twips: 2 cm from the page's left and top edges, 26 x 18 cm,
// the header block 3 cm high.
const double kX0 = cm(2);
const double kY0 = cm(2);
const double kBreite = cm(26);
const double kHoehe = cm(18);
const double kKopf = cm(3);

class Datenblatt : public DatenblattTest {
protected:
    void drucken(const records::ProbenDatensatz& r)
    {
        aktuell(r);
        papier.reset();
        ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
    }

    // The texts printed before the first label of the tables: those of the header block.
    QStringList kopftexte() const
    {
        const QStringList alle = gedruckteTexte(papier);
        return alle.mid(0, alle.indexOf(QStringLiteral("Probe:")));
    }

    const Primitive& text(const QString& t) const
    {
        const Primitive* p = papier.findText(t);
        EXPECT_NE(p, nullptr) << t.toStdString();
        static const Primitive leer;
        return p ? *p : leer;
    }

    RecordingSurface papier;
};

} // namespace

TEST_F(Datenblatt, TheDefaultSheetOnA4LandscapeAtScaleOne)
{
    drucken(beschrifteterDatensatz());
    EXPECT_TRUE(meldungen.messages.isEmpty());
    const Zeichenkontext& k = kontext();
    EXPECT_FLOAT_EQ(k.Massstab, 1.0f);
    EXPECT_NEAR(k.AnfangX, kX0, 0.01);
    EXPECT_NEAR(k.AnfangY, kY0, 0.01);

    // The frame comes first, nine lines in black.
    const double x0 = kX0, y0 = kY0, W = kBreite, H = kHoehe, K = kKopf;
    const struct {
        double x1, y1, x2, y2;
    } rahmen[] = {
        {x0, y0, x0 + W, y0},
        {x0 + W / 4, y0 + K / 2, x0 + 2 * W / 3, y0 + K / 2},
        {x0, y0 + K, x0 + W, y0 + K},
        {x0, y0 + H, x0 + W, y0 + H},
        {x0, y0, x0, y0 + H},
        {x0 + W, y0, x0 + W, y0 + H},
        {x0 + W / 4, y0, x0 + W / 4, y0 + K},
        {x0 + 2 * W / 3, y0, x0 + 2 * W / 3, y0 + K},
        {x0 + 2 * W / 3, y0, x0 + 2 * W / 3, y0 + H},
    };
    ASSERT_GE(papier.primitives.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const Primitive& p = papier.primitives[i];
        EXPECT_EQ(p.art, Primitive::Art::Line);
        EXPECT_EQ(p.farbe, platform::kSchwarz);
        EXPECT_NEAR(p.x1, rahmen[i].x1, 0.5);
        EXPECT_NEAR(p.y1, rahmen[i].y1, 0.5);
        EXPECT_NEAR(p.x2, rahmen[i].x2, 0.5);
        EXPECT_NEAR(p.y2, rahmen[i].y2, 0.5);
    }
    // 26 x 18 cm on paper, whatever the screen shows.
    EXPECT_NEAR(rahmen[0].x2 - rahmen[0].x1, 14740.16, 0.5);
    EXPECT_NEAR(rahmen[4].y2 - rahmen[4].y1, 10204.72, 0.5);

    // Header columns: labels 200 twips in, values behind "Art der Entnahme:x" (18 characters of
    // 10 points), the right column 200 twips right of its divider; each text centred on its row.
    const double zeile[] = {y0 + 0.1 * K, y0 + 0.3 * K, y0 + 0.5 * K, y0 + 0.7 * K, y0 + 0.9 * K};
    const double halbeZeile = kZeile * 10 / 2;
    const struct {
        const char* text;
        double x;
        int zeile;
    } kopf[] = {
        {"Probenname:", x0 + 200, 0},
        {"B 12/3", x0 + 2000, 0},
        {"Bezeichnung:", x0 + 200, 1},
        {"4,50 - 6,20 m", x0 + 2000, 1},
        {"Probennehmer:", x0 + 200, 2},
        {"M. Bergmann", x0 + 2000, 2},
        {"Entnommen am:", x0 + 200, 3},
        {"Art der Entnahme:", x0 + 200, 4},
        {"Gestört", x0 + 2000, 4},
        {"NRV GmbH", x0 + 2 * W / 3 + 200, 0},
        {"Brunnenweg 12", x0 + 2 * W / 3 + 200, 1},
        {"04109 Leipzig", x0 + 2 * W / 3 + 200, 2},
    };
    for (const auto& c : kopf) {
        SCOPED_TRACE(c.text);
        const Primitive& p = text(QString::fromUtf8(c.text));
        EXPECT_NEAR(p.x1, c.x, 0.5);
        EXPECT_NEAR(p.y1, zeile[c.zeile] - halbeZeile, 0.5);
        EXPECT_NEAR(p.schriftgroesse, 10, 1e-4);
    }

    // The three tables in the list font of 9 points: label columns 400 twips in, at 1.15 W / 3
    // and at 2.1 W / 3, values W / 5 further right. The row pitch is 204 twips; table 1 starts one
    // pitch below the base, tables 2 and 3 four pitches below it.
    const double h = kZeile * 9;
    const double t0 = 1.1 * y0 + K + h;
    const struct {
        const char* label;
        const char* wert;
        double x;
        int rasterzeile;
    } tabellen[] = {
        {"Probe:", "B 12/3", x0 + 400, 1},
        {"Fehlerausgabe:", nullptr, x0 + 400, 18},
        {"Porosität:", nullptr, x0 + 1.15 * W / 3, 4},
        {"Kennkorn Bieske:", nullptr, x0 + 1.15 * W / 3, 14},
        {"> 63 mm (Stein):", "0,0 %", x0 + 2.1 * W / 3, 4},
        {"D2:", nullptr, x0 + 2.1 * W / 3, 36},
    };
    for (const auto& c : tabellen) {
        SCOPED_TRACE(c.label);
        const Primitive& p = text(QString::fromUtf8(c.label));
        EXPECT_NEAR(p.x1, c.x, 0.5);
        EXPECT_NEAR(p.y1, t0 + c.rasterzeile * 204.0, 0.5);
        EXPECT_NEAR(p.schriftgroesse, 9, 1e-4);
    }
    // The values of a table follow its labels, W / 5 to the right, on the same rows.
    const QStringList texte = gedruckteTexte(papier);
    const qsizetype probe = texte.indexOf("Probe:");
    const qsizetype wert = texte.indexOf("B 12/3", probe);
    ASSERT_GT(wert, texte.indexOf("Fehlerausgabe:"));
    const Primitive probenwert = papier.texts()[wert];
    EXPECT_NEAR(probenwert.x1, x0 + 400 + W / 5, 0.5);
    EXPECT_NEAR(probenwert.y1, t0 + 204, 0.5);

    // The chart: 2.5 cm right of the sheet's left edge, 12.5 cm and H / 100 below its top,
    // 10.8 x 4.05 cm, framed with the band 800 twips above it.
    const double xc = x0 + cm(2.5), yc = y0 + cm(12.5) + H / 100, wc = cm(10.8), hc = cm(4.05);
    EXPECT_NEAR(k.BlattDiagrammLinks, xc, 0.5);
    EXPECT_NEAR(wc, 6122.83, 0.01);
    EXPECT_NEAR(hc, 2296.06, 0.01);
    EXPECT_EQ(linienZwischen(papier, xc, yc, xc, yc + hc).size(), 1);
    EXPECT_EQ(linienZwischen(papier, xc + wc, yc, xc + wc, yc + hc).size(), 1);
    EXPECT_EQ(linienZwischen(papier, xc, yc - 800, xc + wc, yc - 800).size(), 1);
    EXPECT_EQ(linienZwischen(papier, xc, yc - 800, xc, yc + hc).size(), 1);

    // The x of the class boundaries on the chart: the sides of the class columns (mS 35 %,
    // fS 20 %, gS 20 %, fG 10 %, mG 5 %, U 7 %, T 3 %).
    const auto x = [&](double d) { return xc + (std::log10(d) + 3) * wc / 5; };
    const QList<Primitive> saeulen = papier.of(Primitive::Art::FilledBox);
    const struct {
        double von, bis, prozent;
    } klassen[] = {{0.001, 0.002, 3}, {0.002, 0.063, 7}, {0.063, 0.2, 20}, {0.2, 0.63, 35},
                   {0.63, 2, 20},     {2, 6.3, 10},      {6.3, 20, 5}};
    ASSERT_EQ(saeulen.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(saeulen[i].x1, x(klassen[i].von), 0.5);
        EXPECT_NEAR(saeulen[i].x2, x(klassen[i].bis), 0.5);
        EXPECT_NEAR(saeulen[i].y1, yc + hc - klassen[i].prozent * hc / 100, 0.5);
        EXPECT_NEAR(saeulen[i].y2, yc + hc, 0.5);
    }
}

TEST_F(Datenblatt, WhichHeaderRowsAndHeadingsAreShown)
{
    const QString heute = platform::formatDateValue(settings::einstellungen().KopfDatumProbe);
    const QString ueberschrift = QStringLiteral("Datenblatt - Mittelsand, feinsandig, schwach grobsandig");
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&, records::ProbenDatensatz&)> aendern;
        QStringList erwartet;
    };
    const QStringList links{"Probenname:", "B 12/3", "Bezeichnung:", "4,50 - 6,20 m"};
    const QStringList rest{"Probennehmer:", "M. Bergmann", "Entnommen am:", heute,           "Art der Entnahme:",
                           "Gestört",       "NRV GmbH",    "Brunnenweg 12", "04109 Leipzig", heute};
    const Case cases[] = {
        // A first start: no heading and no title in the middle column.
        {"defaults", [](auto&, auto&) {}, links + rest},
        {"heading and title", [](settings::Einstellungen& s, auto&) { s.ZeigeBlattUeberschrift = -1; },
         links + rest + QStringList{ueberschrift, "Trinkwassergewinnungsanlage Lindenau"}},
        {"no recognised description, no title",
         [](settings::Einstellungen& s, records::ProbenDatensatz& r) {
             s.ZeigeBlattUeberschrift = -1;
             s.KopfUeberschrift = QStringLiteral("   ");
             r.ErkanntePetrographie.setEmpty();
         },
         links + rest + QStringList{"Datenblatt - "}},
        {"all show flags off",
         [](settings::Einstellungen& s, auto&) {
             s.ZeigeProbenehmer = s.ZeigeDatumProbe = s.ZeigeArtProbe = 0;
             s.ZeigeFirmenname = s.ZeigeFirmenadresse = s.ZeigeDatumAusf = 0;
         },
         links},
        {"show flags of +1 hide their rows",
         [](settings::Einstellungen& s, auto&) {
             s.ZeigeProbenehmer = s.ZeigeDatumProbe = s.ZeigeArtProbe = 1;
             s.ZeigeFirmenname = s.ZeigeFirmenadresse = s.ZeigeDatumAusf = 1;
         },
         links},
        {"a record without a name",
         [](auto&, records::ProbenDatensatz& r) {
             r.Name1 = records::Text255{};
             r.Name2.setEmpty();
         },
         QStringList{"Probenname:", "Bezeichnung:"} + rest},
        {"dates on day 0: the sampling date leaves its label alone, the date of issue is printed",
         [](settings::Einstellungen& s, auto&) { s.KopfDatumProbe = s.KopfDatumAusf = 0.0; },
         links
             + QStringList{"Probennehmer:", "M. Bergmann", "Entnommen am:", "Art der Entnahme:", "Gestört", "NRV GmbH",
                           "Brunnenweg 12", "04109 Leipzig", platform::formatDateValue(0.0)}},
        {"blanks around header texts are not shown",
         [](settings::Einstellungen& s, auto&) {
             s.KopfProbenehmer = QStringLiteral("  M. Bergmann ");
             s.ZeigeFirmenadresse = 0;
         },
         links
             + QStringList{"Probennehmer:", "M. Bergmann", "Entnommen am:", heute, "Art der Entnahme:", "Gestört",
                           "NRV GmbH", heute}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::resetEinstellungen();
        e().Ansicht = 2;
        records::ProbenDatensatz r = beschrifteterDatensatz();
        c.aendern(e(), r);
        const settings::Einstellungen vorher = e();
        drucken(r);
        EXPECT_EQ(kopftexte(), c.erwartet);
        // Drawing changes no setting.
        EXPECT_EQ(e().KopfProbenehmer, vorher.KopfProbenehmer);
    }
}

TEST_F(Datenblatt, TheHeadingIsCentredInTheMiddleColumn)
{
    e().ZeigeBlattUeberschrift = -1;
    drucken(beschrifteterDatensatz());
    const double mitte = kX0 + 11 * kBreite / 24;
    const QString ueberschrift = QStringLiteral("Datenblatt - Mittelsand, feinsandig, schwach grobsandig");
    const Primitive& u = text(ueberschrift);
    // At 14 points its 55 characters would be wider than the middle column less 200 twips on
    // either side; it is set at the largest half-point size that fits, 10 points.
    EXPECT_GT(ueberschrift.size() * kZeichen * 14, 5 * kBreite / 12 - 400);
    EXPECT_LE(ueberschrift.size() * kZeichen * 10, 5 * kBreite / 12 - 400);
    EXPECT_GT(ueberschrift.size() * kZeichen * 10.5, 5 * kBreite / 12 - 400);
    EXPECT_NEAR(u.schriftgroesse, 10, 1e-4);
    EXPECT_NEAR(u.x1, mitte - ueberschrift.size() * kZeichen * 10 / 2, 0.5);
    EXPECT_NEAR(u.y1, kY0 + kKopf / 4 - kZeile * 10 / 2, 0.5);
    // A heading that fits keeps the heading size.
    records::ProbenDatensatz kurz = beschrifteterDatensatz();
    kurz.ErkanntePetrographie.set(QStringLiteral("Mittelsand"));
    drucken(kurz);
    EXPECT_NEAR(text(QStringLiteral("Datenblatt - Mittelsand")).schriftgroesse, 14, 1e-4);
    const QString titel = QStringLiteral("Trinkwassergewinnungsanlage Lindenau");
    const Primitive& t = text(titel);
    EXPECT_NEAR(t.schriftgroesse, 10, 1e-4);
    EXPECT_NEAR(t.x1, mitte - titel.size() * kZeichen * 10 / 2, 0.5);
    EXPECT_NEAR(t.y1, kY0 + 3 * kKopf / 4 - kZeile * 10 / 2, 0.5);
}

TEST_F(Datenblatt, HeaderTablesAndChartShowTheOneRecordReadFromTheWorkFile)
{
    // The buffer still holds another record (a row change that has not reached it, say); the
    // sheet shows the current record of the work file everywhere.
    records::ProbenDatensatz alt = beschrifteterDatensatz();
    alt.Name1.set(QStringLiteral("Alt"));
    alt.Berechnet = records::kFalse;
    records::ProbenDatensatz neu = beschrifteterDatensatz();
    neu.Name1.set(QStringLiteral("Neu"));
    aktuell(neu);
    records::ProbenPuffer() = alt;
    ASSERT_TRUE(BlattZeichnen(kZielDrucker, papier));
    const QStringList texte = gedruckteTexte(papier);
    EXPECT_EQ(texte.count("Neu"), 2);
    EXPECT_FALSE(texte.contains("Alt"));
    EXPECT_FALSE(texte.contains("Keine Berechnung"));

    // Without a current record the sheet is empty, whatever the buffer holds: labels, "–" for
    // every result (nothing was computed) and the notice.
    records::zustand().AktuellerDatensatz = 0;
    records::ProbenPuffer() = neu;
    papier.reset();
    BlattZeichnen(kZielDrucker, papier);
    const QStringList leer = gedruckteTexte(papier);
    EXPECT_FALSE(leer.contains("Neu"));
    EXPECT_TRUE(leer.contains("Probenname:"));
    EXPECT_TRUE(leer.contains(QStringLiteral("–")));
    EXPECT_FALSE(leer.contains("0,00E+00"));
    EXPECT_TRUE(leer.contains("Keine Berechnung"));
    EXPECT_TRUE(papier.of(Primitive::Art::FilledBox).isEmpty());
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Datenblatt, RowsKeepTheirPlaceOnThePageWhenTheScreenPageIsPanned)
{
    aktuell(beschrifteterDatensatz());
    RecordingSurface bildschirm(24000.0, 15000.0);
    BlattZeichnen(kZielBildschirm, bildschirm);
    const auto abstand = [&] {
        // The first row of table 1, from the page's top edge.
        const Primitive* probe = bildschirm.findText("Probe:");
        EXPECT_NE(probe, nullptr);
        return probe ? probe->y1 - kontext().BlattOben : 0.0;
    };
    const double vorher = abstand();
    const double s = kontext().Massstab;
    EXPECT_NEAR(vorher, (1.1 * cm(2) + cm(3) + kZeile * 9) * s + std::round(cm(18) * s / 50), 1.0);

    for (const double dy : {-3000.0, 4000.0}) {
        SCOPED_TRACE(dy);
        ZoomZustand& z = zoomZustand();
        z.ZoomVerschieben = -1;
        z.MausYStart = 0;
        z.MausYEnde = float(dy);
        bildschirm.reset();
        BlattZeichnen(kZielBildschirm, bildschirm);
        EXPECT_NEAR(abstand(), vorher, 0.01);
    }
}

TEST_F(Datenblatt, NoRowOverflowsAtStrongZoom)
{
    aktuell(beschrifteterDatensatz());
    RecordingSurface bildschirm(24000.0, 15000.0);
    BlattZeichnen(kZielBildschirm, bildschirm);
    // Zoom in until a row offset of table 3 lies beyond 32767 twips, then redraw in place.
    for (int i = 0; i < 40 && 36.0 * std::round(kHoehe * kontext().Massstab / 50) <= 40000.0; ++i)
        hineinzoomen(bildschirm);
    MauspunkteLoeschen();
    bildschirm.reset();
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm, bildschirm));
    const Zeichenkontext& k = kontext();
    const double r = std::round(kHoehe * k.Massstab / 50);
    ASSERT_GT(36 * r, 32767);
    EXPECT_TRUE(meldungen.messages.isEmpty());
    // The last D-value row lies on grid row 36, the remarks' label on row 18.
    const double t0 = k.BlattOben + 1.1 * (k.AnfangY - k.BlattOben) + kKopf * k.Massstab + kZeile * 9 * k.Massstab;
    const Primitive* d2 = bildschirm.findText("D2:");
    ASSERT_NE(d2, nullptr);
    EXPECT_NEAR(d2->y1, t0 + 36 * r, 1.0);
    const Primitive* fehler = bildschirm.findText("Fehlerausgabe:");
    ASSERT_NE(fehler, nullptr);
    EXPECT_NEAR(fehler->y1, t0 + 18 * r, 1.0);
}

TEST_F(Datenblatt, EveryTextIsAtLeastOnePointAtASmallScale)
{
    aktuell(beschrifteterDatensatz());
    e().ZeigeBlattUeberschrift = -1;
    // A small picture: scale about 0.06, where the heading and the band's font come out 0 and
    // the abscissa's labels below 0.
    RecordingSurface klein(3000.0, 1200.0);
    ASSERT_TRUE(BlattZeichnen(kZielBildschirm, klein));
    ASSERT_LT(kontext().Massstab, 0.07f);
    const QList<Primitive> texte = klein.texts();
    ASSERT_GT(texte.size(), 100);
    for (const Primitive& p : texte)
        EXPECT_GE(p.schriftgroesse, 1.0) << p.text.toStdString();
    EXPECT_TRUE(meldungen.messages.isEmpty());
}

TEST_F(Datenblatt, ARefusingTargetGivesOneMessageForTheWholeDrawing)
{
    aktuell(beschrifteterDatensatz());
    // Every text and every line of the header and tables fails.
    papier.verweigern = [](const Primitive& p) {
        return p.art == Primitive::Art::Text || p.art == Primitive::Art::Line;
    };
    BlattZeichnen(kZielDrucker, papier);
    ASSERT_EQ(meldungen.messages.size(), 1);
    EXPECT_EQ(meldungen.messages[0].icon, platform::MessageIcon::Exclamation);
    // The chart's own failures pass silently; its columns are still drawn.
    EXPECT_FALSE(papier.of(Primitive::Art::FilledBox).isEmpty());
}
