// The header data block: its rules, the sample and sampling rows on the left, the centred title
// and heading in the middle, the company and the date of issue on the right, each by its show
// setting. At scale 1 the block's base line lies 4 cm below the origin and its rows are measured
// up from there in units of 600 twips (the bottom rule in units of 900).
#include "diagram/composition.h"
#include "diagram/diagram_test_support.h"
#include "diagram/header_block.h"

#include <gtest/gtest.h>

using namespace diagram;
using namespace diagram::testing_support;
using platform::Primitive;

namespace {

constexpr double kZeichen8 = 80;   // width of one character at 8 points
constexpr double kZeichen12 = 120; // at 12 points, the heading size

class Kopfdaten : public DiagrammTest {
protected:
    void SetUp() override
    {
        DiagrammTest::SetUp();
        vorbereiten();
    }

    // Default settings with fixed dates, a record with names and description, an empty surface.
    void vorbereiten()
    {
        settings::resetEinstellungen();
        flaeche.reset();
        r = records::ProbenDatensatz{};
        e().KopfDatumProbe = 45740.0; // 24.03.2025
        e().KopfDatumAusf = 45747.75; // 31.03.2025 18:00
        r.Name1.set(QStringLiteral("B 12"));
        r.Name2.set(QStringLiteral("3,0 - 4,5 m"));
        r.ErkanntePetrographie.set(QStringLiteral("Mittelsand"));
    }

    double basis() const { return double(k.AnfangY) + k.cm(4.0); }
    double zeile(int n) const { return basis() - (3.7 - 0.4 * (n - 1)) * 600; }

    // The block alone, over the default plot, with the record current or not.
    void zeichnen(bool aktuell = true)
    {
        records::ProbenPuffer() = r;
        records::zustand().AktuellerDatensatz = aktuell ? 1 : 0;
        KopfdatenZeichnen(k, float(kX0), float(basis()), float(kW), float(kH), 900.0f, 600.0f);
    }

    // The texts printed, each with its place: (x, y) of its top-left corner.
    struct Text {
        QString text;
        double x, y;
    };
    void erwarteTexte(const std::vector<Text>& erwartet)
    {
        const QList<Primitive> texte = flaeche.texts();
        ASSERT_EQ(texte.size(), int(erwartet.size()));
        for (std::size_t i = 0; i < erwartet.size(); ++i) {
            SCOPED_TRACE(erwartet[i].text.toStdString());
            EXPECT_EQ(texte[int(i)].text, erwartet[i].text);
            EXPECT_NEAR(texte[int(i)].x1, erwartet[i].x, 0.05);
            EXPECT_NEAR(texte[int(i)].y1, erwartet[i].y, 0.05);
        }
    }

    double links() const { return kX0 + 100; }
    double werte() const { return kX0 + 1500; }
    double rechts() const { return kX0 + 2 * kW / 3 + 100; }
    // x of a text centred in the middle cell.
    double mitte(const QString& text, double zeichen) const
    {
        return kX0 + 11 * kW / 24 - static_cast<double>(text.size()) * zeichen / 2;
    }

    records::ProbenDatensatz r;
};

} // namespace

TEST_F(Kopfdaten, RulesAndCentredTitleInTheDiagram)
{
    records::ProbenDatensatz d = sandMitSpanne();
    d.ErkanntePetrographie.set(QStringLiteral("Sand, schluffig"));
    aktuell(d);
    KoernungslinieZeichnen(k);
    const double b = basis();
    const double rechtsInnen = kX0 + kW - 10;
    // Top rule, the middle cell's divider under the title, bottom rule, and four verticals that
    // stop 7.5 twips short of the bottom rule; the right one 10 twips inside the rules.
    EXPECT_EQ(linienZwischen(flaeche, kX0, b - 2280, kX0 + kW, b - 2280).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0 + kW / 4, b - 1860, kX0 + 2 * kW / 3, b - 1860).size(), 1);
    EXPECT_EQ(linienZwischen(flaeche, kX0, b - 1012.5, kX0 + kW, b - 1012.5).size(), 1);
    for (double x : {kX0, rechtsInnen, kX0 + kW / 4, kX0 + 2 * kW / 3})
        EXPECT_EQ(linienZwischen(flaeche, x, b - 2280, x, b - 1020).size(), 1) << x;

    const QString titel = QStringLiteral("Körnungslinie - Sand, schluffig");
    const Primitive* p = flaeche.findText(titel);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR((p->x1 + p->x2) / 2, kX0 + 11 * kW / 24, 0.05);
    EXPECT_NEAR(p->y1, b - 2220, 0.05);
    EXPECT_EQ(p->schriftgroesse, k.SchriftUeberschrift);
    const Primitive* u = flaeche.findText(e().KopfUeberschrift);
    ASSERT_NE(u, nullptr);
    EXPECT_NEAR((u->x1 + u->x2) / 2, kX0 + 11 * kW / 24, 0.05);
    EXPECT_NEAR(u->y1, b - 1500, 0.05);
    EXPECT_EQ(u->schriftgroesse, k.SchriftBasis);
}

TEST_F(Kopfdaten, EveryRowOfTheDefaultSettings)
{
    flaeche.setForeColor(0x00FF00);
    zeichnen();
    const QString titel = QStringLiteral("Körnungslinie - Mittelsand");
    erwarteTexte({
        {"Probenname:", links(), zeile(1)},
        {"B 12", werte(), zeile(1)},
        {"Bezeichnung:", links(), zeile(2)},
        {"3,0 - 4,5 m", werte(), zeile(2)},
        {"Probennehmer:", links(), zeile(3)},
        {e().KopfProbenehmer, werte(), zeile(3)},
        {"Entnommen am:", links(), zeile(4)},
        {"24.03.2025", werte(), zeile(4)},
        {"Art der Entnahme:", links(), zeile(5)},
        {QStringLiteral("Gestört"), werte(), zeile(5)},
        {"NRV GmbH", rechts(), zeile(1)},
        {e().KopfAdresse1, rechts(), zeile(2)},
        {e().KopfAdresse2, rechts(), zeile(3)},
        {"31.03.2025 18:00:00", rechts(), zeile(5)},
        {titel, mitte(titel, kZeichen12), zeile(1)},
        {e().KopfUeberschrift, mitte(e().KopfUeberschrift, kZeichen8), zeile(4)},
    });
    // The rules and texts in black; the base size afterwards.
    for (const Primitive& p : flaeche.primitives)
        EXPECT_EQ(p.farbe, platform::kSchwarz);
    EXPECT_EQ(flaeche.of(Primitive::Art::Line).size(), 7);
    EXPECT_EQ(flaeche.foreColor(), platform::kSchwarz);
    EXPECT_EQ(flaeche.fontSize(), k.SchriftBasis);
    EXPECT_FALSE(k.Fehler.hatFehler());
}

TEST_F(Kopfdaten, ShowSettingsAndEmptyValues)
{
    struct Case {
        const char* name;
        std::function<void(settings::Einstellungen&, records::ProbenDatensatz&)> einstellen;
        bool aktuell;
        QStringList texte;
    };
    const auto nurLinks = [](settings::Einstellungen& s) {
        s.ZeigeProbenehmer = s.ZeigeDatumProbe = s.ZeigeArtProbe = 0;
        s.ZeigeFirmenname = s.ZeigeFirmenadresse = s.ZeigeDatumAusf = 0;
    };
    const Case cases[] = {
        // No current record: the record rows show their labels alone and the bare title.
        {"no record",
         [&](settings::Einstellungen& s, records::ProbenDatensatz&) { nurLinks(s); },
         false,
         {"Probenname:", "Bezeichnung:", "Körnungslinie - ", "Trinkwassergewinnungsanlage Lindenau"}},
        // A new record with empty names and description; every other row off, no heading.
        {"empty record",
         [&](settings::Einstellungen& s, records::ProbenDatensatz& d) {
             nurLinks(s);
             s.KopfUeberschrift.clear();
             d = records::ProbenDatensatz{};
         },
         true,
         {"Probenname:", "Bezeichnung:", "Körnungslinie - "}},
        // The sampler on, the kind of sampling off: row 5 of the left cell empty, the date of
        // issue still on row 5 of the right cell.
        {"no kind of sampling",
         [&](settings::Einstellungen& s, records::ProbenDatensatz&) {
             nurLinks(s);
             s.ZeigeProbenehmer = -1;
             s.ZeigeDatumAusf = -1;
             s.KopfUeberschrift.clear();
         },
         true,
         {"Probenname:", "B 12", "Bezeichnung:", "3,0 - 4,5 m", "Probennehmer:", "M. Bergmann", "31.03.2025 18:00:00",
          "Körnungslinie - Mittelsand"}},
        // The empty sampling date (day 0, shown as a bare time) and one before it: the label alone.
        {"sampling date 0",
         [&](settings::Einstellungen& s, records::ProbenDatensatz&) {
             nurLinks(s);
             s.ZeigeDatumProbe = -1;
             s.KopfDatumProbe = 0.4;
             s.KopfUeberschrift.clear();
         },
         true,
         {"Probenname:", "B 12", "Bezeichnung:", "3,0 - 4,5 m", "Entnommen am:", "Körnungslinie - Mittelsand"}},
        // An empty first address line: row 2 of the right cell stays empty, row 3 is printed;
        // texts of the settings are shown trimmed, an empty sampler leaves its label alone.
        {"empty first address line",
         [&](settings::Einstellungen& s, records::ProbenDatensatz&) {
             nurLinks(s);
             s.ZeigeFirmenadresse = -1;
             s.ZeigeProbenehmer = -1;
             s.KopfAdresse1 = QStringLiteral("   ");
             s.KopfAdresse2 = QStringLiteral(" 04109 Leipzig  ");
             s.KopfProbenehmer.clear();
             s.KopfUeberschrift.clear();
         },
         true,
         {"Probenname:", "B 12", "Bezeichnung:", "3,0 - 4,5 m", "Probennehmer:", "04109 Leipzig",
          "Körnungslinie - Mittelsand"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorbereiten();
        c.einstellen(e(), r);
        zeichnen(c.aktuell);
        QStringList texte;
        for (const Primitive& p : flaeche.texts())
            texte << p.text;
        EXPECT_EQ(texte, c.texte);
        EXPECT_EQ(flaeche.of(Primitive::Art::Line).size(), 7);
    }
    // The address line 2 of the last case stands on row 3.
    const Primitive* adresse = flaeche.findText("04109 Leipzig");
    ASSERT_NE(adresse, nullptr);
    EXPECT_NEAR(adresse->y1, zeile(3), 0.05);
}

TEST_F(Kopfdaten, NothingWhenSwitchedOff)
{
    e().ZeigeDiagUeberschrift = 0;
    flaeche.setForeColor(0x00FF00);
    flaeche.setFontSize(3);
    zeichnen();
    EXPECT_TRUE(flaeche.primitives.isEmpty());
    EXPECT_EQ(flaeche.foreColor(), 0x00FF00);
    EXPECT_EQ(flaeche.fontSize(), 3);
}

TEST_F(Kopfdaten, AFailingRuleIsNotedAndTheBlockGoesOn)
{
    flaeche.verweigern = [](const Primitive& p) { return p.art == Primitive::Art::Line; };
    zeichnen();
    EXPECT_TRUE(k.Fehler.hatFehler());
    EXPECT_EQ(flaeche.texts().size(), 16);
}
