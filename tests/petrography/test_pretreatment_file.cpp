// Pre-treatment over a range of records of the work file: what it writes into each record,
// what it resets, which records it touches.
#include "petrography/keys.h"
#include "petrography/pretreatment.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "work_file_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace petrography {
namespace {

using records::ProbenDatensatz;

// A record as an earlier calculation left it: description, old results and old remarks.
// A description of nullptr leaves the field as never written (NUL bytes).
ProbenDatensatz computedRecord(std::int32_t nr, const char* description)
{
    ProbenDatensatz r;
    r.Nr = nr;
    r.Datenart = 1;
    // The run has to carry this flag, the number and the two names through unchanged, while the
    // fields set from Vorbehandlung onwards hold old contents that it must replace or reset.
    r.Berechnet = -1;
    r.Name1.set(QStringLiteral("B%1").arg(nr));
    r.Name2.set(QStringLiteral("2,0 - 3,5 m"));
    // A field left unset must read as 255 NUL characters, otherwise the row with nullptr would not
    // test such a field. EXPECT is used here because ASSERT needs a function returning void.
    if (description)
        r.Petrographie.set(QString::fromUtf8(description));
    else
        EXPECT_EQ(r.Petrographie.raw(), QString(255, QChar(0)));
    r.Vorbehandlung.set(QStringLiteral("alt"));
    r.Programmhinweis.set(QStringLiteral("alter Hinweis"));
    r.Bodengruppe.set(QStringLiteral("SE"));
    r.kf = 1.5e-4f;
    r.D50 = 0.4f;
    // Three different numbers show where a share comes from after the run: the VarianteMittel
    // share must go from 58 to the 60 held here, and the VarianteUG share from 55 to 0.
    r.Fraktionen[5] = 60.0f;
    r.Anteil(5, records::VarianteUG) = 55.0f;
    r.Anteil(5, records::VarianteMittel) = 58.0f;
    return r;
}

// Tests that do not call chooseKey rely on the settings the fixture starts with and expect the
// results of key 1 with the subdivisions on.
class PretreatmentFile : public testing_support::WorkFileTest { };

TEST_F(PretreatmentFile, WorkedExamplesAndEdgeCasesThroughTheWorkFile)
{
    struct Row {
        const char* description; // nullptr: a field never written (NUL bytes)
        const char* text;
        const char* remarks;
    } rows[] = {
        {"mS-gS;fs4,fg2,u1", "mS,gS,fs4,fg2,u1", ""},
        {"mS,fs2;G:fl", "mS,fs2", "Information zur Genese entfernt"},
        {"G,s2", "mG,fg4,gg2,gs2,ms1", "sandig differenziert, Kies differenziert"},
        {"S;G2", "mS,gs4,fs2,fg2,mg1", "Sand differenziert, kiesig differenziert"},
        {nullptr, "", ""},
        {"", "", ""},
        {"lag(U)", "", ""},
        {"fX", "", "Information zur Genese entfernt"},
        {"mS(fs2)", "mS,fs2", ""},
        {"  mS, gS  ", "mS,gS", ""},
        {"T;X1", "T,x1", ""},
        {"x,T", "X,T", ""},
    };
    std::vector<ProbenDatensatz> rs;
    for (const Row& row : rows) {
        // Records count from 1 and the vector from 0, so rows[i] belongs to record i + 1 when the
        // results are read back.
        const auto nr = std::int32_t(rs.size() + 1);
        rs.push_back(computedRecord(nr, row.description));
    }
    write(rs);

    // One run covers the whole table, so remarks must not carry over between records: "S;G2"
    // leaves two remarks, and the never-written record right after it must end with none.
    VorbehandlungPetrographie(1, std::int32_t(rs.size()));

    // Stops the test before the loop reads records that might not be there.
    ASSERT_EQ(records::Arbeitsdatei().count(), std::int32_t(rs.size()));
    for (std::size_t i = 0; i < rs.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.description ? row.description : "(never written)");
        const ProbenDatensatz r = read(std::int32_t(i + 1));
        EXPECT_EQ(r.Vorbehandlung.clean(), QString::fromUtf8(row.text));
        EXPECT_EQ(r.Programmhinweis.clean(), QString::fromUtf8(row.remarks));
        // Written texts are blank-padded, the description is stored cleaned.
        EXPECT_EQ(r.Vorbehandlung.raw(), QString::fromUtf8(row.text).leftJustified(255, QLatin1Char(' ')));
        // Trimming affects the ends alone: "  mS, gS  " is stored as "mS, gS" with its inner
        // blank, though the pre-treated text loses it. The NUL field comes back as 255 blanks.
        EXPECT_EQ(
            r.Petrographie.raw(),
            QString::fromUtf8(row.description ? row.description : "").trimmed().leftJustified(255, QLatin1Char(' ')));
        // Identity kept, old results reset.
        EXPECT_EQ(r.Nr, std::int32_t(i + 1));
        EXPECT_EQ(r.Name1.clean(), QStringLiteral("B%1").arg(i + 1));
        EXPECT_EQ(r.Name2.clean(), QStringLiteral("2,0 - 3,5 m"));
        EXPECT_EQ(r.Berechnet, -1);
        EXPECT_EQ(r.Datenart, 1);
        EXPECT_EQ(r.Bodengruppe.clean(), QString());
        EXPECT_EQ(r.kf, 0.0f);
        EXPECT_EQ(r.D50, 0.0f);
        EXPECT_EQ(r.Anteil(5, records::VarianteMittel), 60.0f);
        EXPECT_EQ(r.Anteil(5, records::VarianteUG), 0.0f);
    }
}

// Edge cases that need another key or other switches: each run reads them from the settings.
TEST_F(PretreatmentFile, EdgeCasesOfOtherKeysAndSwitchesThroughTheWorkFile)
{
    struct Row {
        int key;
        std::int16_t semikolon;
        std::int16_t subdivisions; // all four subdivision switches
        std::int16_t grobSchluff;
        const char* description;
        const char* text;
        const char* remarks;
    } rows[] = {
        {1, 0, -1, 0, "mS;G2", "mS,G2", ""},
        {1, -1, -1, 0, "mS;G2", "mS,fg2,mg1", "kiesig differenziert"},
        {1, -1, -1, 0, "mS;T2", "mS,T2", ""},
        {1, -1, -1, 0, "mS--gS", "mS,gS", ""},
        {1, -1, -1, 0, "(mS),fs2", "mS,fs2", ""},
        {1, -1, -1, -1, "mS,gu2,gu3", "mS,u2,gu3", "grobschluffig zu schluffig"},
        {2, -1, -1, 0, "sifsamsaCsa", ",sifsamsa,Csa", ""},
        {4, -1, 0, 0, "KS,SF)", "S,SF)", ""},
        {4, -1, 0, 0, "KM,KF)", "KM,KF)", ""},
        {7, -1, -1, 0, "mS73,fs19,gs8", "mS73,fs19,gs8", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "key " << row.key << " " << row.description);
        // The reset has to come before the key and switches are set, since it would undo them; it
        // also keeps one row's settings out of the next.
        settings::resetEinstellungen();
        auto& e = settings::einstellungen();
        chooseKey(row.key);
        e.SemikolonEndeHauptkomponenten = row.semikolon;
        // The rows of key 4 need 0 here: with the subdivisions on, "KS,SF)" would become
        // "SM,SF(,SG(,SF)" instead of merely losing its leading K.
        e.UmwandelnKies = e.UmwandelnKiesHK = e.UmwandelnSand = e.UmwandelnSandHK = row.subdivisions;
        e.UmwandelnGrobSchluff = row.grobSchluff;
        // Record 1 is written afresh with old results for each row, so a run that did nothing
        // would leave "alt" and fail.
        write({computedRecord(1, row.description)});

        VorbehandlungPetrographie(1, 1);

        const ProbenDatensatz r = read(1);
        EXPECT_EQ(r.Vorbehandlung.clean(), QString::fromUtf8(row.text));
        EXPECT_EQ(r.Programmhinweis.clean(), QString::fromUtf8(row.remarks));
    }
}

TEST_F(PretreatmentFile, KeySevenCopiesTheDescriptionAndLeavesNoRemarks)
{
    chooseKey(7);
    write({computedRecord(1, " mS73,fs19,gs8 "), computedRecord(2, "mS,G:fl")});

    VorbehandlungPetrographie(1, 2);

    const ProbenDatensatz r1 = read(1);
    EXPECT_EQ(r1.Vorbehandlung.clean(), QStringLiteral("mS73,fs19,gs8"));
    EXPECT_EQ(r1.Petrographie.clean(), QStringLiteral("mS73,fs19,gs8"));
    // Compared raw, because clean() alone would not tell a blank-padded field from one filled with
    // NUL characters.
    EXPECT_EQ(r1.Programmhinweis.raw(), QString(255, QLatin1Char(' '))); // old remarks gone
    // Key 1 would cut "G:fl" and leave a remark about it; key 7 keeps the text and stays silent.
    EXPECT_EQ(read(2).Vorbehandlung.clean(), QStringLiteral("mS,G:fl"));
    EXPECT_EQ(read(2).Programmhinweis.clean(), QString());
}

TEST_F(PretreatmentFile, OnlyTheRangeIsTouched)
{
    // Four equal descriptions, so records 1 and 4 would change visibly if either end of the
    // inclusive range 2 to 3 were off by one.
    write({computedRecord(1, "G,s2"), computedRecord(2, "G,s2"), computedRecord(3, "G,s2"), computedRecord(4, "G,s2")});
    // The reference copies are read back from the file before the run, so both sides of the later
    // comparison have gone through the same storage.
    const ProbenDatensatz before1 = read(1);
    const ProbenDatensatz before4 = read(4);

    VorbehandlungPetrographie(2, 3);

    EXPECT_EQ(read(1), before1);
    EXPECT_EQ(read(4), before4);
    EXPECT_EQ(read(2).Vorbehandlung.clean(), QStringLiteral("mG,fg4,gg2,gs2,ms1"));
    EXPECT_EQ(read(3).Vorbehandlung.clean(), QStringLiteral("mG,fg4,gg2,gs2,ms1"));
}

TEST_F(PretreatmentFile, CurrentRecordAlone)
{
    write({computedRecord(1, "G,s2"), computedRecord(2, "S;G2")});
    const ProbenDatensatz before1 = read(1);

    // Equal bounds mean one record, not an empty range.
    VorbehandlungPetrographie(2, 2);

    EXPECT_EQ(read(1), before1);
    EXPECT_EQ(read(2).Vorbehandlung.clean(), QStringLiteral("mS,gs4,fs2,fg2,mg1"));
}

TEST_F(PretreatmentFile, FirstAfterLastChangesNoRecord)
{
    write({computedRecord(1, "G,s2"), computedRecord(2, "S;G2")});
    const ProbenDatensatz before1 = read(1);
    const ProbenDatensatz before2 = read(2);

    // Reversed bounds are an empty range and are not swapped; swapping them would pre-treat both
    // records.
    VorbehandlungPetrographie(2, 1);

    EXPECT_EQ(read(1), before1);
    EXPECT_EQ(read(2), before2);
}

TEST_F(PretreatmentFile, RangeBeyondTheFileAddsNoRecords)
{
    write({computedRecord(1, "G,s2"), computedRecord(2, "mS--gS")});

    // The range overshoots at both ends: there is no record 0, and writing records 3 to 10 would
    // make the file grow. Records 1 and 2 must still be pre-treated.
    VorbehandlungPetrographie(0, 10);

    EXPECT_EQ(records::Arbeitsdatei().count(), 2);
    EXPECT_EQ(read(1).Vorbehandlung.clean(), QStringLiteral("mG,fg4,gg2,gs2,ms1"));
    EXPECT_EQ(read(2).Vorbehandlung.clean(), QStringLiteral("mS,gS"));
}

TEST_F(PretreatmentFile, ClosedWorkFileIsLeftAlone)
{
    write({computedRecord(1, "G,s2")});
    // Read while the file is still open; after the run it has to be opened again before the record
    // can be compared.
    const ProbenDatensatz before = read(1);
    records::ArbeitsdateiSchliessen();

    VorbehandlungPetrographie(1, 1);

    ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    EXPECT_EQ(read(1), before);
}

TEST_F(PretreatmentFile, RunLoadsTheChosenKey)
{
    // No key load before the run: the run itself loads key 3 (no separator rebuild,
    // a leading secondary is upper-cased) and its remark on the faulty conversion.
    chooseKey(3);
    settings::einstellungen().KonvertierungBeruecksichtigen = -1;
    // One description shows both traits of key 3: "fs" becomes "fS", and the hyphen stays where
    // key 1 would put a comma.
    write({computedRecord(1, "fs,mS-gS")});

    VorbehandlungPetrographie(1, 1);

    const ProbenDatensatz r = read(1);
    EXPECT_EQ(r.Vorbehandlung.clean(), QStringLiteral("fS,mS-gS"));
    EXPECT_EQ(r.Programmhinweis.clean(),
              QString::fromUtf8("Fehlerhafte Konvertierung von DIN 4022-1 zu Symbolschlüssel berücksichtigt"));
    // What the key load set up can still be read after the run, both through symbol() and in the
    // settings.
    EXPECT_EQ(symbol(SlotSand), QStringLiteral("S"));
    EXPECT_EQ(settings::einstellungen().ZusatzzeichenKuerzel[2], QStringLiteral("'"));
}

TEST_F(PretreatmentFile, SecondRunGivesTheSameRecords)
{
    write({computedRecord(1, "S;G2"), computedRecord(2, "mS,fs2;G:fl"), computedRecord(3, "lag(U)")});
    VorbehandlungPetrographie(1, 3);
    // The second run must start again from the stored description, which still reads "S;G2".
    // Starting from the pre-treated text would lose the remarks, and appending to the old remarks
    // would double them.
    const std::vector<ProbenDatensatz> once = {read(1), read(2), read(3)};

    VorbehandlungPetrographie(1, 3);

    for (std::int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(read(n), once[std::size_t(n - 1)]) << "record " << n;
}

TEST_F(PretreatmentFile, LongPretreatedTextIsCutAt255)
{
    chooseKey(2);
    // The temporary byte array lives until the end of this full expression, long enough for
    // computedRecord to copy the text out of the pointer.
    write({computedRecord(1, QStringLiteral("CSa").repeated(85).toLatin1().constData())});

    VorbehandlungPetrographie(1, 1);

    const ProbenDatensatz r = read(1);
    // 85 times "CSa" fills the field exactly, and a comma before each group makes 340 characters.
    // The cut at 255 keeps 63 whole groups, 252 characters, and then ",CS", which leaves no room
    // for padding.
    EXPECT_EQ(r.Vorbehandlung.raw(), QStringLiteral(",CSa").repeated(85).left(255));
    EXPECT_EQ(r.Petrographie.raw(), QStringLiteral("CSa").repeated(85));
}

} // namespace
} // namespace petrography
