// Recognised description: main components, then secondaries by falling grade, in the notation
// of each key.
#include "petrography/recognised_description.h"

#include "records/sample_record.h"

#include <gtest/gtest.h>

namespace petrography {
namespace {

// Each row checks the return value and a side effect of the same call: beschreibung is the
// returned text, vollListe is what the call must leave in the main list it was given.
struct Fall {
    const char* name;
    const char* haupt;
    // An entry is a grade character, the symbol and trailing blanks, five or six characters in
    // all: "4fs  " takes five, "4fsa  " six.
    const char* neben;
    std::int16_t key;
    const char* beschreibung; // ErkanntePetrographie
    const char* vollListe;    // HauptkomponentenListe afterwards
};

// Secondaries come out by falling grade, and equal grades keep their input order: "1gs  3fs  3u
// 5t   " gives t5, fs3, u3, gs1. The two expected texts can differ because the list keeps symbol
// and digit in these rows, while the description turns the digit into the mark of the key, such as
// 4 into * under key 3.
const Fall kFaelle[] = {
    {"key 1 keeps the digits", "mS,", "4fs  3gs  ", 1, "mS,fs4,gs3", "mS,fs4,gs3"},
    {"key 3 marks: 4 is *, 3 removed", "mS,", "4fs  3gs  ", 3, "mS,fs*,gs", "mS,fs4,gs3"},
    {"key 3 keeps 1 and 5, mark ' for 2", "mS,", "5fs  2gs  1u   ", 3, "mS,fs5,gs',u1", "mS,fs5,gs2,u1"},
    {"key 4 marks ! and (", "SM,", "4SF  3SG  ", 4, "SM,SF!,SG(", "SM,SF4,SG3"},
    {"key 4 keeps 1 and 5, mark ) for 2", "SM,", "5SF  2SG  1U   ", 4, "SM,SF5,SG),U1", "SM,SF5,SG2,U1"},
    {"key 5 marks = and ''", "Ms,", "5fs  1gs  ", 5, "Ms,fs=,gs''", "Ms,fs5,gs1"},
    {"key 5 marks ' and -, 3 removed", "Ms,", "4fs  3u   2t   ", 5, "Ms,fs-,u,t'", "Ms,fs4,u3,t2"},
    {"key 2 run-together notation", "MSa,", "4fsa  2cgr  ", 2, "fsacgrMSa", "MSa,fsa4,cgr2"},
    {"key 2 two mains go last in the order of the symbol list", "FGr,,MSa", "3si   ", 2, "siMSaFGr", "FGr,,MSa,si3"},
    {"key 2 keeps grades 1 and 5", "MSa,", "5si   1cl   ", 2, "si5cl1MSa", "MSa,si5,cl1"},
    {"key 2 main FCo stays at its place", "FCo,", "2msa  ", 2, "FComsa", "FCo,msa2"},
    {"two mains, the double comma stays in the list only", "fG,,mS", "3gs  ", 1, "fG,mS,gs3", "fG,,mS,gs3"},
    {"equal grades keep list order, 5 before 1", "mS,", "1gs  3fs  3u   5t   ", 1, "mS,t5,fs3,u3,gs1",
     "mS,t5,fs3,u3,gs1"},
    {"empty main list", "", "2fs  ", 1, ",fs2", ",fs2"},
    {"empty secondary list", "gG,", "", 1, "gG", "gG"},
    {"two mains from class fractions", "T,U,", "1fs  ", 0, "T,U,fs1", "T,U,fs1"},
    {"finest sand with its longer symbol", "mS,", "1fs  2ffs  ", 1, "mS,ffs2,fs1", "mS,ffs2,fs1"},
    {"an entry without a digit grade is left out", "mS,", "afs  2u   ", 1, "mS,u2", "mS,u2"},
    {"key 7 and unknown keys keep the digits", "mS,", "2fs  ", 7, "mS,fs2", "mS,fs2"},
};

TEST(RecognisedDescription, NotationPerKey)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        // Both strings are rebuilt for each row because the call changes them: it appends the
        // secondaries to haupt and blanks the used entries of neben.
        QString haupt = QString::fromUtf8(f.haupt);
        QString neben = QString::fromUtf8(f.neben);
        EXPECT_EQ(erkanntePetrographieText(haupt, neben, f.key), QString::fromUtf8(f.beschreibung));
        EXPECT_EQ(haupt, QString::fromUtf8(f.vollListe));
    }
}

TEST(RecognisedDescription, UsedSecondaryEntriesAreBlankedOut)
{
    QString haupt = "mS,";
    QString neben = "afs  2u   1t   ";
    erkanntePetrographieText(haupt, neben, 1);
    // Of the 15 characters the first entry keeps its three letters, because a is no grade digit.
    // Its two trailing blanks and the ten characters of the u and t entries make up the 12 blanks.
    EXPECT_EQ(neben, QStringLiteral("afs") + QString(12, QLatin1Char(' ')));

    // An entry at the very end shorter than five characters is blanked without growing.
    QString kurz = "2u";
    QString h;
    EXPECT_EQ(erkanntePetrographieText(h, kurz, 1), QStringLiteral(",u2"));
    EXPECT_EQ(kurz, QStringLiteral("  "));
}

TEST(RecognisedDescription, WrittenIntoTheRecordBlankPadded)
{
    records::ProbenDatensatz datensatz;
    QString haupt = "mS,";
    QString neben = "4fs  3gs  ";
    ErkanntePetrographieBilden(datensatz, haupt, neben, 3);
    EXPECT_EQ(datensatz.ErkanntePetrographie.clean(), QStringLiteral("mS,fs*,gs"));
    // The raw text is needed to see the padding, which clean() does not return: nine characters of
    // description, then blanks up to the field length of 255.
    const QString raw = datensatz.ErkanntePetrographie.raw();
    EXPECT_EQ(raw.size(), 255);
    EXPECT_TRUE(raw.startsWith(QStringLiteral("mS,fs*,gs ")));
    EXPECT_EQ(haupt, QStringLiteral("mS,fs4,gs3"));
}

} // namespace
} // namespace petrography
