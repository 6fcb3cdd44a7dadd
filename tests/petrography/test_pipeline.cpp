// The four stages of a calculation command over a range of the work file: from the raw
// description (or the measured class fractions) to the computed record.
#include "calc/record_calculation.h"
#include "petrography/compute_pipeline.h"
#include "petrography/from_fractions.h"
#include "petrography/keys.h"
#include "petrography/pretreatment.h"
#include "petrography/recognition.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "support/computed_records.h"
#include "support/temp_program_folder.h"
#include "test_recognition_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace petrography {
namespace {

using records::ProbenDatensatz;
using Klassen = std::array<float, 9>; // stones, gG, mG, fG, gS, mS, fS, U, T (%)

ProbenDatensatz beschreibung(const QString& petrographie)
{
    ProbenDatensatz r;
    r.Datenart = 1;
    r.Name1.set(QStringLiteral("B1"));
    r.Petrographie.set(petrographie);
    // Results of an earlier calculation, which the run must replace.
    r.Bodengruppe.set(QStringLiteral("alt"));
    r.kf = 1.0f;
    r.Programmhinweis.set(QStringLiteral("alter Hinweis"));
    return r;
}

ProbenDatensatz kornverteilung(const Klassen& fraktionen)
{
    ProbenDatensatz r;
    r.Datenart = 2;
    r.Name1.set(QStringLiteral("Sieb"));
    r.Fraktionen = fraktionen;
    return r;
}

Klassen estimate(const ProbenDatensatz& r, int v)
{
    Klassen k{};
    for (int c = 0; c < 9; ++c)
        k[std::size_t(c)] = r.Anteil(c, v);
    return k;
}

void expectKlassen(const ProbenDatensatz& r, int v, const Klassen& expected)
{
    SCOPED_TRACE(::testing::Message() << "estimate " << v);
    const Klassen ist = estimate(r, v);
    for (std::size_t c = 0; c < 9; ++c)
        EXPECT_NEAR(ist[c], expected[c], 1e-4) << "class " << c;
}

class PipelineFile : public testing_support::WorkFileTest {
protected:
    std::vector<ProbenDatensatz> readAll()
    {
        std::vector<ProbenDatensatz> rs;
        for (std::int32_t i = 1; i <= records::Arbeitsdatei().count(); ++i)
            rs.push_back(read(i));
        return rs;
    }

    // What the calculation makes of records that the first three stages prepared: the three
    // stages are run one by one, then every record is computed in memory.
    std::vector<ProbenDatensatz> reference(std::int32_t first, std::int32_t last)
    {
        VorbehandlungPetrographie(first, last);
        KomponentenerkennungPetrographie(first, last);
        PetrographieAusKornverteilung(first, last);
        std::vector<ProbenDatensatz> rs = readAll();
        const calc::CalculationSettings cs = calc::CalculationSettings::fromSettings();
        for (std::int32_t i = first; i <= last; ++i)
            calc::computeRecord(rs[std::size_t(i - 1)], cs);
        return rs;
    }

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
};

struct Beispiel {
    int key;
    const char* petrographie;
    const char* vorbehandlung;
    const char* vorbehandlungHinweis; // remarks of the pre-treatment
    const char* erkannt;
    const char* din;
    Klassen ug, mittel, og;
};

// The worked examples of the pre-treatment (key 1, default settings) and of the recognition,
// from the raw description to the computed record.
const Beispiel kBeispiele[] = {
    {1,
     "mS-gS;fs4,fg2,u1",
     "mS,gS,fs4,fg2,u1",
     "",
     "gS,mS,fs4,fg2,u1",
     "sifgrfsaMSaCSa",
     {0, 0, 0, 7.5f, 40, 40, 12.5f, 0, 0},
     {0, 0, 0, 4.71f, 40, 40, 14.12f, 1.18f, 0},
     {0, 0, 0, 2.22f, 40, 40, 15.56f, 2.22f, 0}},
    {1,
     "mS,fs2;G:fl",
     "mS,fs2",
     "Information zur Genese entfernt",
     "mS,fs2",
     "fsaMSa",
     {0, 0, 0, 0, 0, 95, 5, 0, 0},
     {0, 0, 0, 0, 0, 90, 10, 0, 0},
     {0, 0, 0, 0, 0, 85, 15, 0, 0}},
    {1,
     "G,s2",
     "mG,fg4,gg2,gs2,ms1",
     "sandig differenziert, Kies differenziert",
     "mG,fg4,gg2,gs2,ms1",
     "msacsacgrfgrMGr",
     {0, 15, 55, 25, 5, 0, 0, 0, 0},
     {0, 10, 47.5f, 30, 10, 2.5f, 0, 0, 0},
     {0, 5, 40, 35, 15, 5, 0, 0, 0}},
    {1,
     "S;G2",
     "mS,gs4,fs2,fg2,mg1",
     "Sand differenziert, kiesig differenziert",
     "mS,gs4,fg2,fs2,mg1",
     "mgrfsafgrcsaMSa",
     {0, 0, 5, 15, 35, 40, 5, 0, 0},
     {0, 0, 2.5f, 10, 30, 47.5f, 10, 0, 0},
     {0, 0, 0, 5, 25, 55, 15, 0, 0}},
    {1,
     "mS,fs2,u",
     "mS,fs2,u",
     "",
     "mS,u3,fs2",
     "fsasiMSa",
     {0, 0, 0, 0, 0, 80, 5, 15, 0},
     {0, 0, 0, 0, 0, 70, 10, 20, 0},
     {0, 0, 0, 0, 0, 60, 15, 25, 0}},
    {1,
     "gS,fS,u1",
     "gS,fS,u1",
     "",
     "gS,fS,u1",
     "siFSaCSa",
     {0, 0, 0, 0, 40, 0, 60, 0, 0},
     {0, 0, 0, 0, 48.75f, 0, 48.75f, 2.5f, 0},
     {0, 0, 0, 0, 47.5f, 0, 47.5f, 5, 0}},
    {3,
     "gS,fs'",
     "gS,fs'",
     "",
     "gS,fs'",
     "fsaCSa",
     {0, 0, 0, 0, 100, 0, 0, 0, 0},
     {0, 0, 0, 0, 92.5f, 0, 7.5f, 0, 0},
     {0, 0, 0, 0, 85, 0, 15, 0, 0}},
    {1,
     "mS,ffs2,fs1",
     "mS,ffs2,fs1",
     "",
     "mS,ffs2,fs1",
     "fsaffsaMSa",
     {0, 0, 0, 0, 0, 95, 5, 0, 0},
     {0, 0, 0, 0, 0, 87.5f, 12.5f, 0, 0},
     {0, 0, 0, 0, 0, 80, 20, 0, 0}},
    {4,
     "KM,KF),KG(,SG!",
     "KM,KF),KG(,SG!",
     "",
     "KM,SG!,KG(,KF)",
     "fgrcgrcsaMGr",
     {0, 20, 60, 0, 20, 0, 0, 0, 0},
     {0, 15, 55, 3.75f, 26.25f, 0, 0, 0, 0},
     {0, 8.57f, 48.57f, 8.57f, 34.29f, 0, 0, 0, 0}},
    {7,
     "mS70,fs19,gs8",
     "mS70,fs19,gs8",
     "Komponentensumme < 100 %",
     "mS70,fs19,gs8",
     "MSa",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 8, 70, 19, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {7,
     "mS73,fs19,gs8",
     "mS73,fs19,gs8",
     "",
     "mS73,fs19,gs8",
     "MSa",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 8, 73, 19, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // The highest mark of silt wins.
    {1,
     "mS,u2,u4",
     "mS,u2,u4",
     "",
     "mS,u4",
     "siMSa",
     {0, 0, 0, 0, 0, 75, 0, 25, 0},
     {0, 0, 0, 0, 0, 70, 0, 30, 0},
     {0, 0, 0, 0, 0, 65, 0, 35, 0}},
    // A secondary coarser than the main component takes its upper limit in the lower estimate.
    {1,
     "fS,gs1",
     "fS,gs1",
     "",
     "fS,gs1",
     "csaFSa",
     {0, 0, 0, 0, 5, 0, 95, 0, 0},
     {0, 0, 0, 0, 2.5f, 0, 97.5f, 0, 0},
     {0, 0, 0, 0, 0, 0, 100, 0, 0}},
    // A secondary written like the main component counts in its class but is not listed.
    {1,
     "fS,fs2",
     "fS,fs2",
     "",
     "fS",
     "FSa",
     {0, 0, 0, 0, 0, 0, 100, 0, 0},
     {0, 0, 0, 0, 0, 0, 100, 0, 0},
     {0, 0, 0, 0, 0, 0, 100, 0, 0}},
    {3,
     "gS,fs*",
     "gS,fs*",
     "",
     "gS,fs*",
     "fsaCSa",
     {0, 0, 0, 0, 70, 0, 30, 0, 0},
     {0, 0, 0, 0, 65, 0, 35, 0, 0},
     {0, 0, 0, 0, 60, 0, 40, 0, 0}},
    {3,
     "gS,fs",
     "gS,fs",
     "",
     "gS,fs",
     "fsaCSa",
     {0, 0, 0, 0, 85, 0, 15, 0, 0},
     {0, 0, 0, 0, 77.5f, 0, 22.5f, 0, 0},
     {0, 0, 0, 0, 70, 0, 30, 0, 0}},
    {7,
     "mS80,fs19,gs8",
     "mS80,fs19,gs8",
     "Komponentensumme > 100 %",
     "mS80,fs19,gs8",
     "MSa",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 8, 80, 19, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // Undifferentiated gravel and sand are not read; there is no main component.
    {7,
     "G60,S30,u10",
     "G60,S30,u10",
     "Komponentensumme < 100 %",
     "G60,S30,u10",
     "",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 10, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // The first "fs" stands inside "ffs".
    {7,
     "ffs20,fS50",
     "ffs20,fS50",
     "Komponentensumme < 100 %",
     "ffs20,fS50",
     "FSa",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 20, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // The first "u" stands inside "gu".
    {7,
     "mS60,gu20,fs20",
     "mS60,gu20,fs20",
     "",
     "mS60,gu20,fs20",
     "MSa",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 60, 20, 20, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST_F(PipelineFile, WorkedExamplesFromDescriptionToComputedRecord)
{
    for (const Beispiel& b : kBeispiele) {
        SCOPED_TRACE(b.petrographie);
        settings::resetEinstellungen();
        zustandZuruecksetzen();
        chooseKey(b.key);
        write({beschreibung(QString::fromUtf8(b.petrographie))});
        const std::vector<ProbenDatensatz> expected = reference(1, 1);

        messages.messages.clear();
        DatensaetzeVollstaendigBerechnen(1, 1);
        const ProbenDatensatz out = read(1);

        EXPECT_EQ(out.Vorbehandlung.clean(), QString::fromUtf8(b.vorbehandlung));
        EXPECT_EQ(out.ErkanntePetrographie.clean(), QString::fromUtf8(b.erkannt));
        EXPECT_EQ(out.DIN14688.clean(), QString::fromUtf8(b.din));
        expectKlassen(out, records::VarianteUG, b.ug);
        expectKlassen(out, records::VarianteMittel, b.mittel);
        expectKlassen(out, records::VarianteOG, b.og);

        // The remarks of the pre-treatment are kept; the calculation may put its own in front.
        const QString hinweis = out.Programmhinweis.clean();
        EXPECT_TRUE(hinweis.endsWith(QString::fromUtf8(b.vorbehandlungHinweis))) << hinweis.toStdString();
        EXPECT_FALSE(hinweis.contains(QStringLiteral("alter Hinweis")));
        EXPECT_FALSE(hinweis.endsWith(QLatin1Char(','))) << hinweis.toStdString();

        // Computed: the results are those of the calculation on the recognised fractions, and
        // the earlier results are gone.
        EXPECT_EQ(out.Berechnet, -1);
        EXPECT_EQ(out, expected[0]);
        EXPECT_NE(out.Bodengruppe.clean(), QStringLiteral("alt"));
        float summe = 0.0f;
        for (float f : b.mittel)
            summe += f;
        if (summe >= 99.0f) { // key-7 percentages far below 100 % give no full curve
            EXPECT_TRUE(std::isfinite(out.kf) && out.kf > 0.0f) << out.kf;
            EXPECT_GT(out.D60, out.D10);
            EXPECT_GT(out.D10, 0.0f);
        }

        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("Berechnung abgeschlossen!")));
    }
}

// Rejected descriptions end to end: the rejection remark stands in front of the remarks of
// the pre-treatment (or alone, for a text without description letters), and the record keeps
// no fractions, no recognised description and no notation.
TEST_F(PipelineFile, RejectedDescriptionsEndToEnd)
{
    struct Fall {
        const char* petrographie;
        std::int16_t sandHK, schluff;
        const char* hinweis; // Programmhinweis afterwards
    };
    const Fall faelle[] = {
        {"S,u", 0, -1, "Ungültige Hauptkomponente (Sand - S)"},
        {"mS,S;G:fl", 0, -1, "Ungültige Hauptkomponente (Sand - S), Information zur Genese entfernt"},
        {"U,fs", -1, 0, "Ungültige Hauptkomponente (Schluff - U)"},
        {"T,u2", -1, -1, "Ungültige Hauptkomponente (Ton - T)"},
        {"gS,mS,fS", -1, -1, "Keine gültige Hauptkomponente"},
        {"L,H;G:fl", -1, -1, "Keine gültige Hauptkomponente"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.petrographie);
        settings::resetEinstellungen();
        settings::einstellungen().UmwandelnSandHK = f.sandHK;
        settings::einstellungen().BerechnungSchluff = f.schluff;
        chooseKey(1);
        write({beschreibung(QString::fromUtf8(f.petrographie))});
        const std::vector<ProbenDatensatz> expected = reference(1, 1);
        DatensaetzeVollstaendigBerechnen(1, 1);
        const ProbenDatensatz out = read(1);

        EXPECT_EQ(out, expected[0]);
        EXPECT_EQ(out.Programmhinweis.clean(), QString::fromUtf8(f.hinweis));
        EXPECT_EQ(out.ErkanntePetrographie.clean(), QString());
        EXPECT_EQ(out.DIN14688.clean(), QString());
        for (int v = records::VarianteUG; v <= records::VarianteOG; ++v)
            expectKlassen(out, v, {});
        EXPECT_EQ(out.kf, 0.0f);
    }
}

// One run over descriptions, measured fractions and a rejected description: each record
// takes its own road; the stages keep their order (a later pre-treatment would wipe the
// recognition, a recognition after the calculation would leave it uncomputed).
TEST_F(PipelineFile, MixedRangeAndCurrentRecord)
{
    chooseKey(1);
    write({beschreibung(QStringLiteral("mS-gS;fs4,fg2,u1")), kornverteilung({0, 50, 0, 0, 0, 30, 0, 15, 5}),
           beschreibung(QStringLiteral("T,u2")), kornverteilung({0, 0, 0, 0, 0, 30, 30, 30, 10}),
           beschreibung(QString())});
    const std::vector<ProbenDatensatz> vorher = readAll();

    // The current record alone: only record 2 changes.
    DatensaetzeVollstaendigBerechnen(2, 2);
    std::vector<ProbenDatensatz> rs = readAll();
    ASSERT_EQ(rs.size(), 5u);
    EXPECT_EQ(rs[0], vorher[0]);
    EXPECT_EQ(rs[2], vorher[2]);
    EXPECT_EQ(rs[1].Berechnet, -1);
    EXPECT_EQ(rs[1].ErkanntePetrographie.clean(), QStringLiteral("gG,ms4,u2,t1"));
    EXPECT_EQ(rs[1].Reduktionsregel, 1);
    expectKlassen(rs[1], records::VarianteMittel, {0, 50, 0, 0, 0, 30, 0, 15, 5});
    expectKlassen(rs[1], records::VarianteUG, {});
    expectKlassen(rs[1], records::VarianteOG, {});
    EXPECT_GT(rs[1].kf, 0.0f);

    // All records.
    const std::vector<ProbenDatensatz> expected = reference(1, 5);
    write(vorher);
    messages.messages.clear();
    DatensaetzeVollstaendigBerechnen(1, 5);
    rs = readAll();
    ASSERT_EQ(rs.size(), 5u);
    for (std::size_t i = 0; i < rs.size(); ++i) {
        EXPECT_EQ(rs[i], expected[i]) << "record " << i + 1;
        EXPECT_EQ(rs[i].Berechnet, -1) << "record " << i + 1;
    }
    EXPECT_EQ(rs[0].ErkanntePetrographie.clean(), QStringLiteral("gS,mS,fs4,fg2,u1"));
    // The rejected description has no fractions, so no results; only its remark.
    EXPECT_EQ(rs[2].Programmhinweis.clean(), QStringLiteral("Ungültige Hauptkomponente (Ton - T)"));
    EXPECT_EQ(rs[2].ErkanntePetrographie.clean(), QString());
    EXPECT_EQ(rs[2].kf, 0.0f);
    EXPECT_EQ(rs[2].D50, 0.0f);
    // Measured fractions without a main component keep their fractions and are computed from
    // them (the calculation may put its warnings in front of the remark).
    EXPECT_TRUE(rs[3].Programmhinweis.clean().endsWith(QStringLiteral("Keine gültige Hauptkomponente")))
        << rs[3].Programmhinweis.clean().toStdString();
    expectKlassen(rs[3], records::VarianteMittel, {0, 0, 0, 0, 0, 30, 30, 30, 10});
    // An empty description is pre-treated and computed as a record without data.
    EXPECT_EQ(rs[4].Vorbehandlung.clean(), QString());
    EXPECT_EQ(rs[4].Programmhinweis.clean(), QString());

    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Anzahl: 5 Datensätze")));

    // A second run starts again from the descriptions and gives the same records.
    DatensaetzeVollstaendigBerechnen(1, 5);
    EXPECT_EQ(readAll(), rs);
}

// The recognition and the description from class fractions share one pass over the records;
// the records are those the stages give one after the other, in every key, for descriptions
// that are recognised, rejected or empty and for measured fractions with one, none or too many
// main components, in any order.
TEST_F(PipelineFile, OnePassForRecognitionAndFractionsGivesWhatTheStagesGiveInTurn)
{
    struct Fall {
        int key;
        std::vector<const char*> beschreibungen;
    };
    const Fall faelle[] = {
        {1, {"mS-gS;fs4,fg2,u1", "T,u2", "mS,fs2,u", ""}},
        {2, {"fsa'MSa", "MSa", "xyz"}},
        {3, {"gS,fs'", "mS,u*"}},
        {4, {"KM,KF)", "SM,SF(", "U"}},
        {5, {"Ms,fs'", "Gki,ms"}},
        {7, {"mS70,fs20,u10", "mS50,fs20"}},
    };
    const Klassen fraktionen[] = {
        {0, 50, 0, 0, 0, 30, 0, 15, 5},  // one main component
        {0, 0, 0, 0, 0, 30, 30, 30, 10}, // none
        {0, 0, 0, 0, 45, 45, 10, 0, 0},  // two
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.key);
        settings::resetEinstellungen();
        chooseKey(f.key);
        std::vector<ProbenDatensatz> vorher;
        for (std::size_t i = 0; i < 3 * f.beschreibungen.size(); ++i) {
            if (i % 3 == 1)
                vorher.push_back(kornverteilung(fraktionen[(i / 3) % std::size(fraktionen)]));
            else
                vorher.push_back(
                    beschreibung(QString::fromUtf8(f.beschreibungen[(i / 3 + i % 3) % f.beschreibungen.size()])));
        }
        const auto last = static_cast<std::int32_t>(vorher.size());
        write(vorher);
        const std::vector<ProbenDatensatz> expected = reference(1, last);
        write(vorher);
        DatensaetzeVollstaendigBerechnen(1, last);
        const std::vector<ProbenDatensatz> rs = readAll();
        ASSERT_EQ(rs.size(), expected.size());
        for (std::size_t i = 0; i < rs.size(); ++i)
            EXPECT_EQ(rs[i], expected[i]) << "record " << i + 1 << ": " << rs[i].Petrographie.clean().toStdString();
    }
}

// Keys 2 and 4 end to end: the description is written in the key's own notation.
TEST_F(PipelineFile, OtherKeysEndToEnd)
{
    struct Fall {
        int key;
        const char* petrographie;
        const char* erkannt;
        Klassen mittel;
    };
    const Fall faelle[] = {
        {2, "fsa'MSa", "fsaMSa", {0, 0, 0, 0, 0, 92.5f, 7.5f, 0, 0}},
        {4, "KM,KF)", "KM,KF)", {0, 0, 95, 5, 0, 0, 0, 0, 0}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.petrographie);
        settings::resetEinstellungen();
        chooseKey(f.key);
        write({beschreibung(QString::fromUtf8(f.petrographie))});
        DatensaetzeVollstaendigBerechnen(1, 1);
        const ProbenDatensatz out = read(1);
        EXPECT_EQ(out.ErkanntePetrographie.clean(), QString::fromUtf8(f.erkannt))
            << out.Vorbehandlung.clean().toStdString() << " / " << out.Programmhinweis.clean().toStdString();
        expectKlassen(out, records::VarianteMittel, f.mittel);
        EXPECT_EQ(out.Berechnet, -1);
        EXPECT_GT(out.kf, 0.0f);
    }
}

// Fine soils: the D-values of one list lie on distinct, increasing grid points, so that a silt
// passing several percentages within one step of 0.001 mm keeps D20 above the first grid point
// and Bialas stays valid (D20 > 0.002 mm). Records built from descriptions through every stage;
// a clay of 100 % (measured fractions) sets D2 at the first grid point and ends there.
TEST_F(PipelineFile, DValuesOfFineSoilsLieOnDistinctGridPoints)
{
    struct Fall {
        const char* name;
        ProbenDatensatz datensatz;
        float D2, D10, D20, D60, U, kf;
        const char* verfahren;
        const char* klasse;
        float p, dp;
    };
    const Fall faelle[] = {
        {"«U, t»", beschreibung(QStringLiteral("U, t")), 0.002f, 0.005f, 0.007f, 0.010f, 2.0f, 3.98e-8f, "Bialas",
         "schwach durchlässig", 0.3423f, 0.302f},
        {"«U;t5,fs1»", beschreibung(QStringLiteral("U;t5,fs1")), 0.002f, 0.005f, 0.007f, 0.010f, 2.0f, 3.98e-8f,
         "Bialas / Bialas /", "schwach durchlässig", 0.3423f, 0.302f},
        // No kf for clay of 40 % and more; D10 to D60 are not reached, so no U and no porosity.
        {"100 % clay", kornverteilung({0, 0, 0, 0, 0, 0, 0, 0, 100}), 0.002f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, "", "",
         0.0f, 0.0f},
    };
    chooseKey(1);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        write({f.datensatz});
        DatensaetzeVollstaendigBerechnen(1, 1);
        const ProbenDatensatz out = read(1);
        ASSERT_EQ(out.Berechnet, -1);
        // Grid points are sums of 32-bit steps: within a millionth of a millimetre of the decimal.
        EXPECT_NEAR(out.D2, f.D2, 1e-6);
        EXPECT_NEAR(out.D10, f.D10, 1e-6);
        EXPECT_NEAR(out.D20, f.D20, 1e-6);
        EXPECT_NEAR(out.D60, f.D60, 1e-6);
        EXPECT_NEAR(out.U, f.U, 1e-4);
        EXPECT_NEAR(out.kf, f.kf, 0.005 * f.kf);
        EXPECT_EQ(out.Verfahren.clean(), QString::fromUtf8(f.verfahren));
        EXPECT_EQ(out.Wasserdurchlaessigkeit.clean(), QString::fromUtf8(f.klasse));
        EXPECT_NEAR(out.p, f.p, 1e-4);
        EXPECT_NEAR(out.DP, f.dp, 1e-4);
        // The entries of each list rise strictly up to the last one the march reached.
        const float erste[] = {out.D2, out.D3, out.D4, out.D10, out.D17, out.D20, out.D30, out.D50, out.D60, out.D80};
        for (std::size_t i = 1; i < std::size(erste) && erste[i] != 0.0f; ++i)
            EXPECT_LT(erste[i - 1], erste[i]) << i;
    }
}

// The described samples that the drawing and window tests show are what the four stages make of
// their descriptions: the same three estimates and texts, and so the same results.
TEST_F(PipelineFile, TheDescribedSamplesOfTheDrawingTestsAreWhatTheStagesMake)
{
    for (const diagram::testing_support::BeschriebeneProbe& p : diagram::testing_support::kBeschriebeneProben) {
        SCOPED_TRACE(p.beschreibung);
        chooseKey(p.schluessel);
        settings::Einstellungen& e = settings::einstellungen();
        const QString kfVerfahren = e.KfVerfahren;
        const int16_t beyer = e.BeyerInterpoliert;
        if (p.kfVerfahren != nullptr) {
            e.KfVerfahren = QString::fromUtf8(p.kfVerfahren);
            e.BeyerInterpoliert = int16_t(p.beyerInterpoliert);
        }
        write({beschreibung(QString::fromUtf8(p.beschreibung))});
        DatensaetzeVollstaendigBerechnen(1, 1);
        const ProbenDatensatz out = read(1);
        e.KfVerfahren = kfVerfahren;
        e.BeyerInterpoliert = beyer;
        expectKlassen(out, records::VarianteUG, p.unten);
        expectKlassen(out, records::VarianteMittel, p.mittel);
        expectKlassen(out, records::VarianteOG, p.oben);
        EXPECT_EQ(out.Vorbehandlung.clean(), QString::fromUtf8(p.vorbehandlung));
        EXPECT_EQ(out.ErkanntePetrographie.clean(), QString::fromUtf8(p.erkannt));
        EXPECT_EQ(out.Kornkennzahl.clean(), QString::fromUtf8(p.kornkennzahl));
        const ProbenDatensatz gezeichnet = diagram::testing_support::beschriebenerDatensatz(p.beschreibung);
        for (const auto feld :
             {&ProbenDatensatz::kf, &ProbenDatensatz::kfMin, &ProbenDatensatz::kfMax, &ProbenDatensatz::U,
              &ProbenDatensatz::UMin, &ProbenDatensatz::UMax, &ProbenDatensatz::D10, &ProbenDatensatz::D60,
              &ProbenDatensatz::p, &ProbenDatensatz::DGMin, &ProbenDatensatz::DGMax, &ProbenDatensatz::MedianTRASKMax,
              &ProbenDatensatz::KennkornDk, &ProbenDatensatz::DX})
            EXPECT_EQ(out.*feld, gezeichnet.*feld);
    }
}

} // namespace
} // namespace petrography
