// Component recognition through the work file: main components, rejections and their remarks,
// the rewriting of keys 2 and 4, and what a recognised record carries afterwards.
#include "test_recognition_support.h"

#include "petrography/components.h"

#include <optional>
#include <utility>

namespace petrography::recognition_test {
namespace {

// Switches as the settings hold them: -1 is on, 0 is off. The defaults leave everything on, so a
// row names a switch set only when it turns something off.
struct Schalter {
    std::int16_t sandHK = -1;
    std::int16_t kiesHK = -1;
    std::int16_t schluff = -1;
    std::int16_t din14688 = -1;
};

struct Fall {
    const char* name;
    int key;
    const char* text;    // Vorbehandlung as the pre-treatment left it
    const char* frueher; // earlier remarks
    Schalter schalter;
    std::int16_t datenart;
    bool verarbeitet;
    bool abgelehnt;
    // The component numbers are not the positions of enum Klasse: mS is 6 here but 5 there, U is 9
    // here but 7 there. Unused places are 0. When three main components are found, as in
    // "gS,mS,fS", zweite holds the last one (7), not the second.
    std::int16_t n, erste, zweite;
    // The commas tell the number of finds: one main gives "mS,", a second is added behind another
    // comma as in "gS,,fS", and a third follows a single comma as in "gS,,mS,fS".
    const char* haupt;       // HauptkomponentenListe as found
    const char* hinweis;     // Programmhinweis afterwards
    // Compared only for accepted records. In rows that are rejected or skipped the test leaves the
    // loop body earlier, so the empty strings there are placeholders and the whole record is
    // compared instead.
    const char* erkannt;     // ErkanntePetrographie (nullptr: not checked)
    const char* din;         // DIN14688 (nullptr: not checked)
    // Checked for rejected rows too, which is how the rows of key 2 show the split text "grSa" as
    // ",gr,Sa," although no component is accepted.
    const char* arbeitstext; // working text the secondaries were read from (nullptr: not checked)
    std::vector<std::pair<int, Drei>> klassen;
};

// The four sets below each differ from the defaults in at most one switch, so a changed result can
// be traced to that switch.
const Schalter standard{};
constexpr Schalter sandAus{0, -1, -1, -1};
constexpr Schalter kiesAus{-1, 0, -1, -1};
constexpr Schalter schluffAus{-1, -1, 0, -1};
constexpr Schalter dinAus{-1, -1, -1, 0};

// In the first row fs2 has the range 5 to 15 and gives 5, 10, 15; u without a digit counts as
// grade 3 and gives 15, 20, 25; mS takes the rest, 80, 70, 60. A secondary coarser than the main
// runs the other way: "U,fs" expects 25, 20, 15 for fS. With two mains the rest is shared:
// gS,fS,u1 leaves 97.5 in the mean, 48.75 for each, but the lower estimate splits 100 into 40 and
// 60.
const Fall kFaelle[] = {
    {"key 1, one main component",
     1,
     "mS,fs2,u",
     "",
     standard,
     1,
     true,
     false,
     1,
     6,
     0,
     "mS,",
     "",
     "mS,u3,fs2",
     "fsasiMSa",
     ",mS,fs2,u,",
     {{mS, {80, 70, 60}}, {fS, {5, 10, 15}}, {U, {15, 20, 25}}, {gS, {0, 0, 0}}}},
    {"key 1, two main components, coarser first",
     1,
     "gS,fS,u1",
     "",
     standard,
     1,
     true,
     false,
     2,
     5,
     7,
     "gS,,fS",
     "",
     "gS,fS,u1",
     "siFSaCSa",
     nullptr,
     {{gS, {40, 48.75f, 47.5f}}, {fS, {60, 48.75f, 47.5f}}, {U, {0, 2.5f, 5}}}},
    {"undifferentiated sand while its subdivision is off",
     1,
     "S,u",
     "alter Hinweis",
     sandAus,
     1,
     true,
     true,
     0,
     0,
     0,
     "",
     "Ungültige Hauptkomponente (Sand - S), alter Hinweis",
     "",
     "",
     nullptr,
     {}},
    {"undifferentiated gravel while its subdivision is off, no earlier remarks",
     1,
     "G,s2",
     "",
     kiesAus,
     1,
     true,
     true,
     0,
     0,
     0,
     "",
     "Ungültige Hauptkomponente (Kies - G)",
     "",
     "",
     nullptr,
     {}},
    {"silt as main component while silt is not calculated",
     1,
     "U,fs",
     "",
     schluffAus,
     1,
     true,
     true,
     1,
     9,
     0,
     "U,",
     "Ungültige Hauptkomponente (Schluff - U)",
     "",
     "",
     nullptr,
     {}},
    {"silt as main component",
     1,
     "U,fs",
     "",
     standard,
     1,
     true,
     false,
     1,
     9,
     0,
     "U,",
     "",
     "U,fs3",
     "fsaSi",
     nullptr,
     {{U, {75, 80, 85}}, {fS, {25, 20, 15}}}},
    {"undifferentiated stones",
     1,
     "X,mS",
     "",
     standard,
     1,
     true,
     true,
     1,
     6,
     0,
     "mS,",
     "Ungültige Hauptkomponente (Steine - X)",
     "",
     "",
     nullptr,
     {}},
    {"stones of 63 to 100 mm",
     1,
     "fX,mS",
     "",
     standard,
     1,
     true,
     true,
     2,
     1,
     6,
     "fX,,mS",
     "Ungültige Hauptkomponente (fX)",
     "",
     "",
     nullptr,
     {}},
    {"clay is always rejected",
     1,
     "T,u2",
     "alt",
     standard,
     1,
     true,
     true,
     1,
     10,
     0,
     "T,",
     "Ungültige Hauptkomponente (Ton - T), alt",
     "",
     "",
     nullptr,
     {}},
    {"three main components",
     1,
     "gS,mS,fS",
     "",
     standard,
     1,
     true,
     true,
     3,
     5,
     7,
     "gS,,mS,fS",
     "Keine gültige Hauptkomponente",
     "",
     "",
     nullptr,
     {}},
    {"no description letters: the remark replaces the earlier remarks",
     1,
     "L,H",
     "alter Hinweis",
     standard,
     1,
     true,
     true,
     0,
     0,
     0,
     "",
     "Keine gültige Hauptkomponente",
     "",
     "",
     nullptr,
     {}},
    {"description letters without a main component keep the earlier remarks",
     1,
     "fs2,u",
     "alter Hinweis",
     standard,
     1,
     true,
     true,
     0,
     0,
     0,
     "",
     "Keine gültige Hauptkomponente, alter Hinweis",
     "",
     "",
     nullptr,
     {}},
    {"silt sub-fraction and gravel left as main symbols are ignored",
     1,
     "mS,fU,G",
     "",
     standard,
     1,
     true,
     false,
     1,
     6,
     0,
     "mS,",
     "",
     "mS",
     "MSa",
     nullptr,
     {{mS, {100, 100, 100}}}},
    {"key 7 with percentages",
     7,
     "mS73,fs19,gs8",
     "",
     standard,
     1,
     true,
     false,
     1,
     6,
     0,
     "mS,",
     "",
     "mS73,fs19,gs8",
     "MSa",
     nullptr,
     {{mS, {0, 73, 0}}, {fS, {0, 19, 0}}, {gS, {0, 8, 0}}, {U, {0, 0, 0}}}},
    {"key 7 without a main-component symbol",
     7,
     "G60,S30,u10",
     "",
     standard,
     1,
     true,
     false,
     0,
     0,
     0,
     "",
     "Komponentensumme < 100 %",
     "G60,S30,u10",
     "",
     nullptr,
     {{U, {0, 10, 0}}}},
    {"key 2: an empty text becomes a comma and is rejected",
     2,
     "",
     "alter Hinweis",
     standard,
     1,
     true,
     true,
     0,
     0,
     0,
     "",
     "Keine gültige Hauptkomponente",
     "",
     "",
     ",",
     {}},
    {"key 1: an empty text is left alone",
     1,
     "",
     "alter Hinweis",
     standard,
     1,
     false,
     false,
     0,
     0,
     0,
     "",
     "alter Hinweis",
     "",
     "",
     nullptr,
     {}},
    {"key 2: run-together text split, no main component",
     2,
     "grSa",
     "",
     standard,
     1,
     true,
     true,
     0,
     0,
     0,
     "",
     "Keine gültige Hauptkomponente",
     "",
     "",
     ",gr,Sa,",
     {}},
    {"key 2: main symbol moved to the front",
     2,
     "saFGr",
     "",
     standard,
     1,
     true,
     false,
     1,
     4,
     0,
     "FGr,",
     "",
     nullptr,
     nullptr,
     "FGr,sa,",
     {{fG, {100, 100, 100}}}},
    {"key 2: two main symbols moved, the last moved first",
     2,
     "FSaMSa",
     "",
     standard,
     1,
     true,
     false,
     2,
     6,
     7,
     "MSa,,FSa",
     "",
     nullptr,
     nullptr,
     "MSaFSa,",
     {{mS, {40, 50, 60}}, {fS, {60, 50, 40}}}},
    {"key 2: whatever followed a main symbol follows the component before",
     2,
     "fsaCl2",
     "",
     standard,
     1,
     true,
     false,
     1,
     10,
     0,
     "Cl,",
     "",
     "fsaCl",
     "fsaCl",
     "Cl,fsa2,",
     {{T, {85, 92.5f, 100}}, {fS, {15, 7.5f, 0}}}},
    {"key 2: silt sub-fraction found as silt, not rejected",
     2,
     "FSi,fsa",
     "",
     schluffAus,
     1,
     true,
     false,
     1,
     9,
     0,
     "Si,",
     "",
     "fsaSi",
     "fsaSi",
     "FSi,fsa,",
     {{U, {70, 77.5f, 85}}, {fS, {30, 22.5f, 15}}}},
    {"key 4: bracket in front of a secondary moved behind it, ignoring case",
     4,
     "KM,(kg)",
     "",
     standard,
     1,
     true,
     false,
     1,
     3,
     0,
     "KM,",
     "",
     "KM,KG(",
     nullptr,
     ",KM,KG(),",
     {{mG, {70, 80, 90}}, {gG, {30, 20, 10}}}},
    {"data kind 2 is skipped", 1, "mS,fs2", "alt", standard, 2, false, false, 0, 0, 0, "", "alt", "", "", nullptr, {}},
    {"DIN EN ISO 14688 notation switched off",
     1,
     "mS,fs2,u",
     "",
     dinAus,
     1,
     true,
     false,
     1,
     6,
     0,
     "mS,",
     "",
     "mS,u3,fs2",
     "0",
     nullptr,
     {{mS, {80, 70, 60}}}},
};

TEST_F(RecognitionFile, CasesThroughTheWorkFile)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        // Settings are global and outlive a row. The reset has to come before the switches and the
        // key are set, or it would undo them.
        settings::resetEinstellungen();
        auto& e = settings::einstellungen();
        e.UmwandelnSandHK = f.schalter.sandHK;
        e.UmwandelnKiesHK = f.schalter.kiesHK;
        e.BerechnungSchluff = f.schalter.schluff;
        e.SysCalcPetro14688 = f.schalter.din14688;
        // The symbols must be loaded before the record is recognised, because the recognition run
        // itself is only given record numbers and takes the key and its symbols from global state.
        chooseKeyWithSymbols(f.key);

        const ProbenDatensatz input = vorbehandelt(QString::fromUtf8(f.text), QString::fromUtf8(f.frueher), f.datenart);
        Erkennungsergebnis erg;
        // This recognises the record twice, once through the work file and once in memory, and
        // fails if the two records differ. out comes from the file, erg from the run in memory.
        const ProbenDatensatz out = recognise(input, &erg);

        EXPECT_EQ(erg.verarbeitet, f.verarbeitet);
        EXPECT_EQ(erg.abgelehnt, f.abgelehnt);
        // The finds are compared before the rejection is looked at, since a rejected record still
        // reports them: "T,u2" is rejected with one main component, number 10, and the list "T,".
        EXPECT_EQ(erg.n, f.n);
        EXPECT_EQ(erg.erste, f.erste);
        EXPECT_EQ(erg.zweite, f.zweite);
        EXPECT_EQ(erg.hauptkomponenten, QString::fromUtf8(f.haupt));
        EXPECT_EQ(out.Programmhinweis.clean(), QString::fromUtf8(f.hinweis));
        // A null pointer means that the row makes no statement; an empty string would be a real
        // expectation.
        if (f.arbeitstext) {
            EXPECT_EQ(erg.text, QString::fromUtf8(f.arbeitstext));
        }

        if (!f.verarbeitet || f.abgelehnt) {
            // Only the remarks may change: no fractions, description or notation.
            ProbenDatensatz expected = input;
            // Taking over the new remarks makes them the one field allowed to differ. They were
            // compared with the row above, so the comparison of the whole record catches a change
            // in every other field.
            expected.Programmhinweis = out.Programmhinweis;
            EXPECT_EQ(out, expected);
            continue;
        }
        if (f.erkannt) {
            EXPECT_EQ(out.ErkanntePetrographie.clean(), QString::fromUtf8(f.erkannt));
        }
        if (f.din) {
            EXPECT_EQ(out.DIN14688.clean(), QString::fromUtf8(f.din));
        }
        // Only the classes named in the row are compared; a class the row leaves out may hold
        // anything without failing the test. A row that wants a class to be empty has to say so,
        // as the first one does for gS.
        for (const auto& [k, werte] : f.klassen) {
            SCOPED_TRACE(k);
            const Drei ist = klasse(out, k);
            // The index runs over the lower, mean and upper estimate in the order klasse() returns
            // them; the message counts from 1, as the record does for its estimates.
            for (int v = 0; v < 3; ++v)
                EXPECT_NEAR(ist[std::size_t(v)], werte[std::size_t(v)], 1e-4) << "estimate " << v + 1;
        }
    }
}

// A rejection remark put in front of empty remarks stands alone: no ", " and no padding
// between it and the end of the field.
TEST_F(RecognitionFile, RemarkInFrontOfEmptyRemarksHasNoSeparator)
{
    chooseKeyWithSymbols(1);
    const ProbenDatensatz out = recognise(vorbehandelt(QStringLiteral("gS,mS,fS")));
    const QString remark = QStringLiteral("Keine gültige Hauptkomponente");
    // The raw field is compared because clean() would not show stray characters behind the remark.
    // The remark has 29 characters, so 226 blanks must follow.
    EXPECT_EQ(out.Programmhinweis.raw(), remark + QString(255 - remark.size(), QLatin1Char(' ')));
}

// Earlier remarks that fill the field: the newest remark stands first and the end is lost.
TEST_F(RecognitionFile, LongRemarksAreCutAt255)
{
    chooseKeyWithSymbols(1);
    const QString frueher(255, QLatin1Char('x'));
    const ProbenDatensatz out = recognise(vorbehandelt(QStringLiteral("T,u2"), frueher));
    const QString remark = QStringLiteral("Ungültige Hauptkomponente (Ton - T), ");
    // The remark with its separator has 37 characters, so 218 of the 255 x remain and the last 37
    // are dropped.
    EXPECT_EQ(out.Programmhinweis.raw(), remark + frueher.left(255 - remark.size()));
}

// The pre-treated text is stored cleaned when the record is worked on, and left as it was
// (never-written NUL bytes) when it is not.
TEST_F(RecognitionFile, PretreatedTextIsStoredCleanedOnlyWhenWorkedOn)
{
    chooseKeyWithSymbols(1);
    ProbenDatensatz leer = vorbehandelt(QString());
    // set() inside vorbehandelt() has already written the field, so it is replaced by a fresh one
    // to get back the NUL bytes of a field nobody has written.
    leer.Vorbehandlung = records::Text255{}; // never written
    ProbenDatensatz out = recognise(leer);
    EXPECT_EQ(out.Vorbehandlung.raw(), QString(255, QChar(0)));

    ProbenDatensatz mitNul = vorbehandelt(QString());
    mitNul.Vorbehandlung = records::Text255{};
    const QByteArray text("mS,fs2");
    // Copying the bytes directly goes round set(), which leaves 249 NUL bytes behind the six
    // characters. They must come back as blanks, since this record has a text and is worked on.
    std::copy(text.begin(), text.end(), mitNul.Vorbehandlung.bytes.begin());
    out = recognise(mitNul);
    EXPECT_EQ(out.Vorbehandlung.raw(), QStringLiteral("mS,fs2") + QString(249, QLatin1Char(' ')));
    EXPECT_EQ(out.ErkanntePetrographie.clean(), QStringLiteral("mS,fs2"));
}

// A range: every record of data kind 1 with a text is worked on and written, the others are
// not; numbers beyond the work file add no record; first > last does nothing.
TEST_F(RecognitionFile, RangeOfRecords)
{
    chooseKeyWithSymbols(1);
    // Record 1 will lie outside the range, 2 is rejected as clay, 3 has data kind 2, 4 has no text
    // and 5 is recognised. The order matters to the checks below: the last record is the
    // recognised one whose values stay in the tables.
    write({vorbehandelt(QStringLiteral("mS,fs2")), vorbehandelt(QStringLiteral("T,u2"), QStringLiteral("alt")),
           vorbehandelt(QStringLiteral("mS,fs2"), {}, 2), vorbehandelt(QString()),
           vorbehandelt(QStringLiteral("gS,u4"))});
    // Read back from the file rather than kept from the input, so that the later comparisons see
    // just what the runs changed and not what writing may have done. Record numbers start at 1,
    // the positions in this vector at 0.
    const std::vector<ProbenDatensatz> vorher{read(1), read(2), read(3), read(4), read(5)};

    KomponentenerkennungPetrographie(5, 4);
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(read(i), vorher[std::size_t(i - 1)]) << i;

    // The end of the range lies far beyond the five records; the run has to stop at the last one
    // instead of failing or extending the file.
    KomponentenerkennungPetrographie(2, 40);
    EXPECT_EQ(records::Arbeitsdatei().count(), 5);
    EXPECT_EQ(read(1), vorher[0]); // outside the range
    EXPECT_EQ(read(2).Programmhinweis.clean(), QStringLiteral("Ungültige Hauptkomponente (Ton - T), alt"));
    EXPECT_EQ(read(3), vorher[2]);
    EXPECT_EQ(read(4), vorher[3]);
    EXPECT_EQ(read(5).ErkanntePetrographie.clean(), QStringLiteral("gS,u4"));
    // The tables hold the last recognised record.
    EXPECT_FLOAT_EQ(zustand().AnteileNK[KomponenteSchluff][VarianteMittel], 30.0f);
    // The shared list holds the completed form with the secondary appended, not the "gS," that was
    // first found.
    EXPECT_EQ(zustand().HauptkomponentenListe, QStringLiteral("gS,u4"));

    // A range whose records are all skipped keeps the tables of the last recognised record,
    // while the lists start empty for every record read.
    KomponentenerkennungPetrographie(3, 4);
    // Still the 30 of u4, the middle of its range 25 to 35. Code that reads the tables after a run
    // therefore cannot tell from them whether the last record read was recognised.
    EXPECT_FLOAT_EQ(zustand().AnteileNK[KomponenteSchluff][VarianteMittel], 30.0f);
    EXPECT_EQ(zustand().HauptkomponentenListe, QString());
    EXPECT_EQ(zustand().NebenkomponentenListe, QString());
}

// Without an open work file nothing happens and nothing fails.
TEST_F(RecognitionFile, NoWorkFile)
{
    chooseKeyWithSymbols(1);
    // The key is chosen first and the file closed afterwards, so the closed file is the only thing
    // that keeps the run from working. The check below also shows that the run does not open the
    // file again.
    records::ArbeitsdateiSchliessen();
    KomponentenerkennungPetrographie(1, 3);
    EXPECT_FALSE(records::ArbeitsdateiOffen());
}

// The qualifier table is set for the key at every run and stays so afterwards.
TEST_F(RecognitionFile, RunSetsTheQualifierTableOfTheKey)
{
    chooseKeyWithSymbols(4);
    write({vorbehandelt(QStringLiteral("KM,KF)"))});
    KomponentenerkennungPetrographie(1, 1);
    // A reference, not a copy: the checks after the second run read the same settings and so see
    // whatever that run would have changed.
    const auto& e = settings::einstellungen();
    EXPECT_EQ(e.ZusatzzeichenKuerzel[2], QStringLiteral(")"));
    EXPECT_EQ(e.ZusatzzeichenMax[2], QStringLiteral("10"));
    // Key 4 has no grade 1, so its lower limit must have been emptied; a limit left from the
    // defaults would read "0".
    EXPECT_EQ(e.ZusatzzeichenMin[1], QString());
    // The bracket ) is grade 2 with the range 0 to 10. KF is finer than the main component KM, so
    // the estimates rise: 0, 5, 10.
    EXPECT_EQ(klasse(read(1), fG), (Drei{0, 5, 10}));

    // Key 7 keeps what the last run left.
    chooseKeyWithSymbols(7);
    // No reset stands between the two runs. That is what makes the ) found below a leftover of key
    // 4 and proves that key 7 does not touch the table.
    write({vorbehandelt(QStringLiteral("mS100"))});
    KomponentenerkennungPetrographie(1, 1);
    EXPECT_EQ(e.ZusatzzeichenKuerzel[2], QStringLiteral(")"));
    EXPECT_EQ(read(1).ErkanntePetrographie.clean(), QStringLiteral("mS100"));
}

} // namespace
} // namespace petrography::recognition_test
