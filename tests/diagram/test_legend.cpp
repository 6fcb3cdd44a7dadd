// The legend below the plot (cells, grid, colour keys, heading, rows written to the settings)
// and the statistics table right of the plot, with single values and with ranges. Legend and
// table texts at 5 points on the recording surface: 50 twips per character, 115 twips per line.
#include "diagram/composition.h"
#include "diagram/diagram_test_support.h"
#include "diagram/legend.h"

#include <gtest/gtest.h>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

constexpr double kZeile5 = 115; // line height at 5 points
constexpr double kZeile8 = 184; // line height at 8 points

// A record whose every shown field has a value: single values and ranges differ.
records::ProbenDatensatz beispiel()
{
    records::ProbenDatensatz r;
    r.Name1.set(QStringLiteral("B 12"));
    r.Name2.set(QStringLiteral("3,0 - 4,5 m"));
    r.ErkanntePetrographie.set(QStringLiteral("Mittelsand, schwach schluffig"));
    r.DIN14688.set(QStringLiteral("siMSa"));
    r.Bodengruppe.set(QStringLiteral("SU"));
    r.Kornkennzahl.set(QStringLiteral("( 3 / 7 / 75 / 15 )"));
    r.Verfahren.set(QStringLiteral("Beyer / Hazen"));
    r.kf = 1.234e-4f;
    r.kfMin = 5e-5f;
    r.kfMax = 2.5e-4f;
    r.U = 2.5f;
    r.UMin = 2.0f;
    r.UMax = 3.25f;
    r.p = 0.3125f;
    r.pMin = 0.25f;
    r.pMax = 0.35f;
    r.NP = 0.15f;
    r.NPMin = 0.1f;
    r.NPMax = 0.2f;
    r.e = 0.45f;
    r.eMin = 0.4f;
    r.eMax = 0.5f;
    r.c = 1.05f;
    r.cMin = 0.9f;
    r.cMax = 1.2f;
    r.KennkornDk = 0.5f;
    r.KennkornDkMin = 0.4f;
    r.KennkornDkMax = 0.6f;
    r.D80 = 1.4014f;
    r.D60 = 0.5226f;
    r.D50 = 0.3834f;
    r.D30 = 0.2f;
    r.D20 = 0.1294f;
    r.D17 = 0.11f;
    r.D10 = 0.0635f;
    r.MdTRASK = 0.383f;
    r.MedianTRASKMin = 0.27f;
    r.MedianTRASKMax = 0.778f;
    r.MTRASK = 1.2f;
    r.MeanTRASKMin = 1.0f;
    r.MeanTRASKMax = 1.5f;
    r.SoTRASK = 2.5f;
    r.SortTRASKMin = 2.0f;
    r.SortTRASKMax = 3.0f;
    r.SkTRASK = 1.1f;
    r.SchiTRASKMin = 0.8f;
    r.SchiTRASKMax = 1.4f;
    r.KTRASK = 0.12f;
    r.KurtTRASKMin = 0.118f;
    r.KurtTRASKMax = 0.141f;
    return r;
}

class Legende : public DiagrammTest {
protected:
    // T, h, m and cw of the default plot at scale 1.
    double oben() const { return double(k.AnfangY) + k.cm(double(settings::einstellungen().DiagHoehe) + 5.5); }
    double h() const { return k.cm(0.45); }
    double rand() const { return k.cm(0.1); }
    double cw() const { return kW / 5; }

    DiagrammGeometrie legende(const records::ProbenDatensatz& r, int16_t nurEinzelwerte)
    {
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        LegendeZeichnen(k, g, r, nurEinzelwerte);
        EXPECT_FALSE(k.Fehler.hatFehler());
        return g;
    }

    QString zelle(int spalte, int zeile, const records::ProbenDatensatz& r, int16_t nurEinzelwerte)
    {
        return legendCell(spalte, zeile, r, nurEinzelwerte, e());
    }
};

} // namespace

TEST_F(Legende, CellsWithSingleValuesAndWithRanges)
{
    const records::ProbenDatensatz r = beispiel();
    e().ZeigeBieske = -1;
    struct Case {
        int schluessel;
        const char* einzeln;
        const char* spanne;
    };
    const Case cases[] = {
        {11, "Bezeichnung:", "Bezeichnung:"},
        {12, "Bohrgutansprache:", "Bohrgutansprache:"},
        {13, "Bodenklassifikation DIN 14688-1: ", "Bodenklassifikation DIN 14688-1: "},
        {14, "Bodengruppe nach DIN 18196: ", "Bodengruppe nach DIN 18196: "},
        {15, "kf-Wert: ", "kf-Wert (Spannweite): "},
        {16, "kf-Wert-Verfahren: ", "kf-Wert-Verfahren: "},
        {17, "Ungleichförmigkeit U: ", "Ungleichförmigkeit U (Spannweite): "},
        {18, "Reduktion: keine", "Reduktion: keine"},
        {21, "B 12, 3,0 - 4,5 m", "B 12, 3,0 - 4,5 m"},
        {22, "Mittelsand, schwach schluffig", "Mittelsand, schwach schluffig"},
        {23, "siMSa", "siMSa"},
        {24, "SU", "SU"},
        {25, "1,23E-04 m/s", "1,23E-04 m/s (5,00E-05 - 2,50E-04)"},
        {26, "BEYER / HAZEN", "BEYER / HAZEN"},
        {27, "2,50", "2,00 - 3,25"},
        {28, "Rückstandskurve$$Farbe_7", "Rückstandskurve$$Farbe_7"},
        {31, "Porosität n:", "Porosität n (Spannweite):"},
        {32, "Nutzporosität np:", "Nutzporosität np (Spannweite):"},
        {33, "Porenzahl e:", "Porenzahl e (Spannweite):"},
        {34, "Krümmungszahl C:", "Krümmungszahl C (Spannweite):"},
        {35, "Kornkennzahl (T, U, S, G):", "Kornkennzahl (T, U, S, G):"},
        {36, "Kennkorn nach Bieske:", "Kennkorn nach Bieske (Spannweite):"},
        {37, "wahrscheinl. Kornverteilung$$Farbe_3", "wahrscheinl. Kornverteilung$$Farbe_3"},
        {38, "min. / max. Kornverteilung$$Farbe_4", "min. / max. Kornverteilung$$Farbe_4"},
        // 31.25 % rounds half away from zero.
        {41, "31,3 % (Balke et al., 2000)", "25,0 - 35,0 % (Balke et al., 2000)"},
        {42, "15,0 % (Hennig, 1966)", "10,0 - 20,0 % (Hennig, 1966)"},
        {43, "0,45", "0,40 - 0,50"},
        {44, "1,05", "0,90 - 1,20"},
        {45, "( 3 / 7 / 75 / 15 )", "( 3 / 7 / 75 / 15 )"},
        // dk lies on a grid of 0.0001 mm: four decimals.
        {46, "0,5000 [mm]$$Farbe_5", "0,4000 - 0,6000 [mm]$$Farbe_5"},
        {47, "Schnittpunkte$$Farbe_6", "Schnittpunkte$$Farbe_6"},
        // The odd columns of the class list, which the columns layer colours with
        // FarbeSaeule135: clay, fS, gS, mG and stones.
        {48, "Säulen 1,3,5,7,9$$Farbe_1", "Säulen 1,3,5,7,9$$Farbe_1"},
        {51, "D80:   1,401 [mm]", "D80:   1,401 [mm]"},
        {52, "D60:   0,523 [mm]", "D60:   0,523 [mm]"},
        {53, "D50:   0,383 [mm] (Median, Q2)", "D50:   0,383 [mm] (Median, Q2)"},
        {54, "D30:   0,200 [mm]", "D30:   0,200 [mm]"},
        {55, "D20:   0,129 [mm]", "D20:   0,129 [mm]"},
        {56, "D17:   0,110 [mm]", "D17:   0,110 [mm]"},
        {57, "D10:   0,064 [mm]", "D10:   0,064 [mm]"},
        {58, "Säulen 2,4,6,8$$Farbe_2", "Säulen 2,4,6,8$$Farbe_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schluessel);
        EXPECT_EQ(zelle(c.schluessel / 10, c.schluessel % 10, r, -1), QString::fromUtf8(c.einzeln));
        EXPECT_EQ(zelle(c.schluessel / 10, c.schluessel % 10, r, 0), QString::fromUtf8(c.spanne));
    }
}

TEST_F(Legende, CellsThatFollowTheSettings)
{
    records::ProbenDatensatz r = beispiel();
    // The kf value carries the unit it is stored in.
    e().KfEinheit = QStringLiteral("m/Tag");
    EXPECT_EQ(zelle(2, 5, r, -1), QStringLiteral("1,23E-04 m/Tag"));
    e().KfEinheit = QStringLiteral("cm/s");
    EXPECT_EQ(zelle(2, 5, r, 0), QStringLiteral("1,23E-04 cm/s (5,00E-05 - 2,50E-04)"));

    // Switched-off keys leave their cells blank.
    e().ZeigeBieske = 0;
    e().ZeigeRueckstandskurve = 0;
    e().ZeigeSchnittpunktlinien = 0;
    e().ZeigeSaeulen = 0;
    for (int schluessel : {46, 28, 47, 48, 58})
        EXPECT_TRUE(zelle(schluessel / 10, schluessel % 10, r, 0).isEmpty()) << schluessel;

    struct Regel {
        int16_t regel;
        const char* text;
    };
    for (const Regel& c : {Regel{-1, "Reduktion: keine"}, Regel{0, "Reduktion: keine"},
                           Regel{1, "Reduktion: Nur Nebenkomponenten"}, Regel{2, "Reduktion: Nur Hauptkomponenten"},
                           Regel{3, "Reduktion: Alle Komponenten"}, Regel{4, "Reduktion:"}}) {
        r.Reduktionsregel = c.regel;
        EXPECT_EQ(zelle(1, 8, r, 0), QString::fromUtf8(c.text)) << c.regel;
    }

    struct Verfahren {
        bool gesamt;
        const char* verfahren;
        const char* zusatz;
    };
    const Verfahren verfahren[] = {
        {true, "Beims & Luckner (1999)", " (Beims & Luckner, 1999)"},
        {true, "Balke et al. (2000)", " (Balke et al., 2000)"},
        // With a leading blank and no comma, unlike the others.
        {true, "Istomina (1957)", " Istomina (1957)"},
        {true, "Helmbold", " Helmbold"},
        {true, "Hennig (1966)", ""},
        {false, "Hennig (1966)", " (Hennig, 1966)"},
        {false, "Beyer & Schweiger (1969)", " (Beyer & Schweiger, 1969)"},
        {false, "Seiler (1975)", " (Seiler, 1975)"},
        {false, "Helmbold (1988)", " (Helmbold, 1988)"},
        {false, "Marotz (1968)", " (Marotz, 1968)"},
        {false, "Golf (1966)", " (Golf, 1966)"},
        {false, "Helmbold", ""},
    };
    for (const Verfahren& v : verfahren) {
        SCOPED_TRACE(v.verfahren);
        settings::resetEinstellungen();
        if (v.gesamt)
            e().GesamtporositaetVerfahren = QString::fromUtf8(v.verfahren);
        else
            e().NutzporositaetVerfahren = QString::fromUtf8(v.verfahren);
        const QString zelle4 = zelle(4, v.gesamt ? 1 : 2, r, -1);
        EXPECT_EQ(zelle4,
                  (v.gesamt ? QStringLiteral("31,3 %") : QStringLiteral("15,0 %")) + QString::fromUtf8(v.zusatz));
    }
}

TEST_F(Legende, ARecordWhoseValuesWereNeverWritten)
{
    // Nothing was computed: every result reads "–", without its unit, range or method; the
    // labels are those of single values.
    const records::ProbenDatensatz leer;
    e().ZeigeBieske = -1;
    EXPECT_EQ(zelle(1, 5, leer, 0), QStringLiteral("kf-Wert: "));
    EXPECT_EQ(zelle(2, 5, leer, 0), QStringLiteral("–"));
    EXPECT_EQ(zelle(2, 7, leer, 0), QStringLiteral("–"));
    EXPECT_EQ(zelle(5, 1, leer, 0), QStringLiteral("D80:   –"));
    EXPECT_EQ(zelle(5, 3, leer, 0), QStringLiteral("D50:   – (Median, Q2)"));
    EXPECT_EQ(zelle(2, 1, leer, 0), QString()); // no separator without names
    EXPECT_EQ(zelle(4, 1, leer, -1), QStringLiteral("–"));
    EXPECT_EQ(zelle(4, 6, leer, 0), QStringLiteral("–$$Farbe_5"));
    EXPECT_EQ(statisticsRow(2, leer, 0), QStringLiteral("      –"));
}

TEST_F(Legende, NoRangeWhereAnEndWasNotComputedOrAnEstimateHoldsNothing)
{
    // Samples computed from their descriptions. «U;t5,fs1»: the upper estimate has 40 % clay, so
    // it gives no kf, U or porosity (0); those cells show the value alone, under labels without
    // "(Spannweite)". «U80,T20» (key 7): the lower and upper estimates
    // hold no fractions, so the record shows single values only, also in the statistics table.
    const records::ProbenDatensatz schluff = beschriebenerDatensatz("U;t5,fs1");
    ASSERT_EQ(schluff.kfMax, 0.0f);
    ASSERT_EQ(schluff.UMin, 0.0f);
    const int16_t nurSchluff = NurEinzelwerte(schluff);
    EXPECT_EQ(nurSchluff, 0);
    EXPECT_EQ(zelle(1, 5, schluff, nurSchluff), QStringLiteral("kf-Wert: "));
    EXPECT_EQ(zelle(2, 5, schluff, nurSchluff), QStringLiteral("3,98E-08 m/s"));
    EXPECT_EQ(zelle(1, 7, schluff, nurSchluff), QStringLiteral("Ungleichförmigkeit U: "));
    EXPECT_EQ(zelle(2, 7, schluff, nurSchluff), QStringLiteral("2,00"));
    EXPECT_EQ(zelle(3, 1, schluff, nurSchluff), QStringLiteral("Porosität n:"));
    EXPECT_EQ(zelle(4, 1, schluff, nurSchluff), QStringLiteral("34,2 % (Balke et al., 2000)"));
    // The median's range was computed from both estimates.
    EXPECT_EQ(statisticsRow(2, schluff, nurSchluff), QStringLiteral("      0,009 - 0,009"));

    e().ZeigeBieske = -1;
    const records::ProbenDatensatz key7 = beschriebenerDatensatz("U80,T20");
    const int16_t nurKey7 = NurEinzelwerte(key7);
    EXPECT_EQ(nurKey7, -1);
    EXPECT_EQ(statisticsRow(2, key7, nurKey7), QStringLiteral("      0,009"));
    EXPECT_EQ(zelle(3, 6, key7, nurKey7), QStringLiteral("Kennkorn nach Bieske:"));
    EXPECT_EQ(zelle(4, 6, key7, nurKey7), QStringLiteral("0,0251 [mm]$$Farbe_5"));
    EXPECT_EQ(zelle(4, 1, key7, nurKey7), QStringLiteral("34,2 % (Balke et al., 2000)"));
    // The fields stay as the calculation wrote them.
    EXPECT_NE(key7.MedianTRASKMax, key7.MedianTRASKMin);

    // Drawn in the diagram: no envelope curves for the estimates that hold nothing.
    aktuell(key7);
    KoernungslinieZeichnen(k);
    EXPECT_TRUE(flaeche.of(Primitive::Art::Line, e().FarbeHuellkurven).isEmpty());
    for (const Primitive& p : flaeche.texts())
        EXPECT_FALSE(p.text.contains(QStringLiteral(" - 8"))) << p.text.toStdString();
}

TEST_F(Legende, GridCellsAndColourKeysOfTheDefaultLegend)
{
    e().ZeigeBieske = -1;
    e().LegendeSpalten = 0;
    e().LegendeZeilen = 0;
    flaeche.setForeColor(0x123456);
    legende(beispiel(), 0);
    EXPECT_EQ(e().LegendeSpalten, 5);
    EXPECT_EQ(e().LegendeZeilen, 8);

    const double t = oben();
    // Nine row lines across the plot's width, then six column lines over the eight rows.
    const QList<Primitive> linien = flaeche.of(Primitive::Art::Line);
    ASSERT_EQ(linien.size(), 15);
    for (int zeile = 0; zeile <= 8; ++zeile) {
        SCOPED_TRACE(zeile);
        EXPECT_NEAR(linien[zeile].x1, kX0, 0.05);
        EXPECT_NEAR(linien[zeile].x2, kX0 + kW, 0.05);
        EXPECT_NEAR(linien[zeile].y1, t + zeile * h(), 0.05);
        EXPECT_NEAR(linien[zeile].y2, t + zeile * h(), 0.05);
        EXPECT_EQ(linien[zeile].farbe, platform::kSchwarz);
    }
    for (int spalte = 0; spalte <= 5; ++spalte) {
        SCOPED_TRACE(spalte);
        const Primitive& l = linien[9 + spalte];
        EXPECT_NEAR(l.x1, kX0 + spalte * cw(), 0.05);
        EXPECT_NEAR(l.x2, kX0 + spalte * cw(), 0.05);
        EXPECT_NEAR(l.y1, t, 0.05);
        EXPECT_NEAR(l.y2, t + 8 * h(), 0.05);
    }

    // Labels at the left of their cell, their top 1.3 lines above the row's lower line.
    struct Zelle {
        const char* text;
        int spalte, zeile;
    };
    for (const Zelle& z :
         {Zelle{"Bezeichnung:", 1, 1}, Zelle{"Reduktion: keine", 1, 8}, Zelle{"Rückstandskurve", 2, 8},
          Zelle{"0,4000 - 0,6000 [mm]", 4, 6}, Zelle{"D10:   0,064 [mm]", 5, 7}, Zelle{"Säulen 2,4,6,8", 5, 8}}) {
        SCOPED_TRACE(z.text);
        const Primitive* p = flaeche.findText(QString::fromUtf8(z.text));
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->x1, kX0 + (z.spalte - 1) * cw() + rand(), 0.05);
        EXPECT_NEAR(p->y1, t + z.zeile * h() - 1.3 * kZeile5, 0.05);
        EXPECT_EQ(p->schriftgroesse, k.SchriftLegende);
        EXPECT_EQ(p->farbe, platform::kSchwarz);
    }
    // No text carries the marker of its key.
    for (const Primitive& p : flaeche.texts())
        EXPECT_FALSE(p.text.contains("$$")) << p.text.toStdString();

    // The keys: a box W / 35 wide and 40 s high at four fifths of the column, its lower edge on
    // the middle of the row, in the colour of its number.
    struct Schluessel {
        int spalte, zeile;
        platform::Farbe farbe;
    };
    const Schluessel schluessel[] = {
        {2, 8, e().FarbeRueckstand}, {3, 7, e().FarbeKornsumme},     {3, 8, e().FarbeHuellkurven},
        {4, 6, e().FarbeBieske},     {4, 7, e().FarbeSchnittpunkte}, {4, 8, e().FarbeSaeule135},
        {5, 8, e().FarbeSaeule246},
    };
    const QList<Primitive> kaesten = flaeche.of(Primitive::Art::FilledBox);
    ASSERT_EQ(kaesten.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Schluessel& s = schluessel[i];
        const double bx = kX0 + (s.spalte - 1) * cw() + rand() + 0.8 * cw();
        const double ym = t + s.zeile * h() - h() / 2;
        EXPECT_EQ(kaesten[i].farbe, s.farbe);
        EXPECT_NEAR(kaesten[i].x1, bx, 0.05);
        EXPECT_NEAR(kaesten[i].x2, bx + cw() / 7, 0.05);
        EXPECT_NEAR(kaesten[i].y1, ym, 0.05);
        EXPECT_NEAR(kaesten[i].y2, ym - 40, 0.05);
    }
    EXPECT_EQ(flaeche.foreColor(), platform::kSchwarz);
    EXPECT_EQ(flaeche.fontSize(), k.SchriftLegende);
    // No heading by default.
    EXPECT_EQ(flaeche.findText(e().LegendeUeberschrift), nullptr);
}

TEST_F(Legende, RowsByResidueCurveAndColumns)
{
    struct Case {
        int16_t rueckstand, saeulen;
        int zeilen;
    };
    for (const Case& c : {Case{-1, -1, 8}, Case{0, -1, 8}, Case{-1, 0, 8}, Case{0, 0, 7}}) {
        SCOPED_TRACE(testing::Message() << c.rueckstand << " " << c.saeulen);
        flaeche.reset();
        e().ZeigeRueckstandskurve = c.rueckstand;
        e().ZeigeSaeulen = c.saeulen;
        legende(beispiel(), 0);
        EXPECT_EQ(e().LegendeZeilen, c.zeilen);
        EXPECT_EQ(flaeche.of(Primitive::Art::Line).size(), c.zeilen + 1 + 6);
        // Row 8 with the reduction cell is drawn only when there are 8 rows.
        EXPECT_EQ(flaeche.findText("Reduktion: keine") != nullptr, c.zeilen == 8);
        EXPECT_EQ(flaeche.findText("Rückstandskurve") != nullptr, c.rueckstand == -1);
        EXPECT_EQ(flaeche.findText("Säulen 2,4,6,8") != nullptr, c.saeulen == -1);
    }
}

TEST_F(Legende, HeadingOnlyWithoutTheSecondaryAbscissa)
{
    e().ZeigeLegendeUeberschrift = -1;
    legende(beispiel(), 0);
    EXPECT_EQ(flaeche.findText(e().LegendeUeberschrift), nullptr);

    flaeche.reset();
    e().ZeigeSekAbszisse = 0;
    legende(beispiel(), 0);
    const Primitive* p = flaeche.findText(QStringLiteral("Legende und Parameter"));
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x1, kX0, 0.05);
    EXPECT_NEAR(p->y1, oben() - 1.5 * kZeile8, 0.05);
    EXPECT_EQ(p->schriftgroesse, k.SchriftBasis);
}

TEST_F(Legende, StatisticsTableRightOfThePlot)
{
    const records::ProbenDatensatz r = beispiel();
    const QStringList einzeln{"Median",      "      0,383", "Mittlere Korngröße", "      1,200", "Sortierung",
                              "      2,500", "Schiefe",     "      1,100",        "      ",      "Kurtosis",
                              "      0,120"};
    const QStringList spanne{"Median",
                             "      0,270 - 0,778",
                             "Mittlere Korngröße",
                             "      1,000 - 1,500",
                             "Sortierung",
                             "      2,000 - 3,000",
                             "Schiefe",
                             "      0,800 - 1,400",
                             "      ",
                             "Kurtosis",
                             "      0,118 - 0,141"};
    const int zeilen[] = {1, 2, 4, 5, 7, 8, 10, 11, 12, 13, 14};
    for (int16_t nurEinzelwerte : {int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(nurEinzelwerte);
        flaeche.reset();
        const DiagrammGeometrie g = berechneGeometrie(k, e());
        StatistiktabelleZeichnen(k, g, r, nurEinzelwerte);
        const QList<Primitive> texte = flaeche.texts();
        const QStringList& erwartet = nurEinzelwerte == -1 ? einzeln : spanne;
        ASSERT_EQ(texte.size(), erwartet.size());
        for (int i = 0; i < texte.size(); ++i) {
            SCOPED_TRACE(zeilen[i]);
            EXPECT_EQ(texte[i].text, erwartet[i]);
            // 100 s right of the box's left line (W / 60 right of the plot), rows 170 s apart.
            EXPECT_NEAR(texte[i].x1, kX0 + kW + kW / 60 + 100, 0.05);
            EXPECT_NEAR(texte[i].y1, kY0 + zeilen[i] * 170, 0.05);
            EXPECT_EQ(texte[i].schriftgroesse, k.SchriftLegende);
            EXPECT_EQ(texte[i].fett, zeilen[i] == 1 || zeilen[i] == 12);
        }
        EXPECT_FALSE(flaeche.fontBold());
        EXPECT_EQ(flaeche.fontSize(), k.SchriftBasis);
    }
}

TEST_F(Legende, InTheDiagramForAPureSandAndForARecordNotComputed)
{
    // A pure medium sand: single values in the legend and in the statistics table.
    e().StatistikRechts = -1;
    aktuell(mittelsand());
    KoernungslinieZeichnen(k);
    EXPECT_NE(flaeche.findText("kf-Wert: "), nullptr);
    EXPECT_EQ(flaeche.findText("kf-Wert (Spannweite): "), nullptr);
    EXPECT_NE(flaeche.findText("Median"), nullptr);
    // The legend is the last layer; the composition restores the base size after it.
    const QList<Primitive> texte = flaeche.texts();
    EXPECT_EQ(texte.last().text, QStringLiteral("Säulen 2,4,6,8"));
    EXPECT_EQ(flaeche.fontSize(), k.SchriftBasis);
    EXPECT_EQ(e().LegendeZeilen, 8);

    // Not computed: the legend says so for every result ("–"); the record keeps its zeros.
    flaeche.reset();
    e().LegendeZeilen = 0;
    aktuell(records::ProbenDatensatz{});
    KoernungslinieZeichnen(k);
    EXPECT_NE(flaeche.findText("Keine Berechnung"), nullptr);
    EXPECT_NE(flaeche.findText("D50:   – (Median, Q2)"), nullptr);
    EXPECT_EQ(flaeche.findText("0,00E+00 m/s"), nullptr);
    EXPECT_EQ(e().LegendeZeilen, 8);
}

TEST_F(Legende, NamesAreJoinedWithoutASeparatorWhereANameIsMissing)
{
    struct Case {
        const char* name1;
        const char* name2;
        const char* zelle;
    };
    const Case cases[] = {
        {"B 12", "3,0 - 4,5 m", "B 12, 3,0 - 4,5 m"},
        {"", "", ""},
        {"B 12", "", "B 12"},
        {"", "3,0 - 4,5 m", "3,0 - 4,5 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zelle);
        records::ProbenDatensatz r = diagram::testing_support::mittelsand();
        r.Name1.set(QString::fromUtf8(c.name1));
        r.Name2.set(QString::fromUtf8(c.name2));
        EXPECT_EQ(zelle(2, 1, r, 0), QString::fromUtf8(c.zelle));
    }
}
