// DIN EN ISO 14688-1 notation of the recognised components.
#include "petrography/din14688.h"

#include <gtest/gtest.h>

namespace petrography {
namespace {

// Runs component lists of several keys through PetrographieNachDIN14688 and compares the notation.
// The result reads backwards: each component taken from the list goes in front of those before it,
// so the first main ends up last, as "mS,fs4,gs3" gives "csa" + "fsa" + "MSa".
struct Fall {
    const char* name;
    const char* liste;
    std::int16_t key;
    const char* erwartet;
};

// "T,u3" has 4 characters and yields only "Cl", while the longer "Cl,si3" of key 2 yields "siCl".
// Of nine listed components eight are written and "fx1" is dropped. Grades such as 4 and 3 vanish,
// while 6 and 0 stay behind their symbols.
const Fall kFaelle[] = {
    {"one main, two secondaries", "mS,fs4,gs3", 1, "csafsaMSa"},
    {"two mains with a double comma", "fG,,mS,gs3", 1, "csaMSaFGr"},
    {"at most 4 characters keep only the first component", "T,u3", 1, "Cl"},
    {"a single main", "T", 1, "Cl"},
    {"main list of key 7 with its final comma", "mS,", 7, "MSa"},
    {"two mains of key 7", "gS,fS", 7, "FSaCSa"},
    {"key 3 reads like key 1", "gG,mg2,t1", 3, "clmgrCGr"},
    {"finest sand", "mS,ffs2", 1, "ffsaMSa"},
    {"stones of both secondary kinds", "mS,fx2,x1", 1, "cocoMSa"},
    {"main X stays X", "X,fs2", 1, "fsaX"},
    {"secondary silt and clay", "gS,u4,t2", 1, "clsiCSa"},
    {"digits 6 to 9 and 0 are not grades", "mS,fs6,gs0", 1, "csa0fsa6MSa"},
    {"only eight components", "mS,fs1,gs1,u1,t1,fg1,mg1,gg1,fx1", 1, "cgrmgrfgrclsicsafsaMSa"},
    {"empty list", "", 1, ""},
    // Key 2 is written in English symbols: they pass, digits and order are handled as above.
    {"key 2 passes its symbols", "MSa,fsa4,cgr2", 2, "cgrfsaMSa"},
    {"key 2 two mains", "FGr,,MSa,si3", 2, "siMSaFGr"},
    {"key 2 clay with silt", "Cl,si3", 2, "siCl"},
    // Keys 4 and 5 are read as the DIN 4022 symbols of the same slots.
    {"key 4 one main", "SM,SF4,SG3", 4, "csafsaMSa"},
    {"key 4 two mains", "KF,,SM,SG3", 4, "csaMSaFGr"},
    {"key 4 same symbol as main and secondary", "U,T4,U2", 4, "siclSi"},
    {"key 4 stones", "KG,EF1", 4, "coCGr"},
    {"key 5 one main", "Ms,fs4,gs3", 5, "csafsaMSa"},
    {"key 5 two mains", "Fki,,Ms,gki3", 5, "cgrMSaFGr"},
    {"key 5 clay with silt", "Gs,t2,su1", 5, "siclCSa"},
};

TEST(Din14688, NotationOfTheComponentList)
{
    for (const Fall& f : kFaelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(PetrographieNachDIN14688(QString::fromUtf8(f.liste), f.key), QString::fromUtf8(f.erwartet));
    }
}

// Leaves out the key and expects the same result as the first row of the table has with key 1.
TEST(Din14688, DefaultKeyIsTheDin4022Key)
{
    EXPECT_EQ(PetrographieNachDIN14688(QStringLiteral("mS,fs4,gs3")), QStringLiteral("csafsaMSa"));
}

// The result is dropped on purpose; only the argument counts, and its double comma would show a
// list tidied in place.
TEST(Din14688, ListIsNotChanged)
{
    const QString liste = QStringLiteral("fG,,mS,gs3");
    PetrographieNachDIN14688(liste, 1);
    EXPECT_EQ(liste, QStringLiteral("fG,,mS,gs3"));
}

} // namespace
} // namespace petrography
