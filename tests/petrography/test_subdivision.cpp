// Subdivision of undifferentiated gravel and sand (main G / S, secondary g / s) into
// fine, medium and coarse fractions, per key.
#include "petrography/keys.h"
#include "petrography/subdivision.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <array>

namespace petrography {
namespace {

enum class Proc { Kiesig, Kies, Sandig, Sand };

const char* procName(Proc p)
{
    switch (p) {
    case Proc::Kiesig: return "KiesigUntergliedern";
    case Proc::Kies: return "KiesUntergliedern";
    case Proc::Sandig: return "SandigUntergliedern";
    case Proc::Sand: return "SandUntergliedern";
    }
    return "";
}

void run(Proc p, QString& text, QString& remarks, std::int16_t& key)
{
    switch (p) {
    case Proc::Kiesig: KiesigUntergliedern(text, remarks, key); break;
    case Proc::Kies: KiesUntergliedern(text, remarks, key); break;
    case Proc::Sandig: SandigUntergliedern(text, remarks, key); break;
    case Proc::Sand: SandUntergliedern(text, remarks, key); break;
    }
}

const char* remarkOf(Proc p)
{
    switch (p) {
    case Proc::Kiesig: return "kiesig differenziert";
    case Proc::Kies: return "Kies differenziert";
    case Proc::Sandig: return "sandig differenziert";
    case Proc::Sand: return "Sand differenziert";
    }
    return "";
}

class Subdivision : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }
    void TearDown() override
    {
        settings::resetEinstellungen();
        zustandZuruecksetzen();
    }

    // Selects key 1, 2, 3, 4, 5 or 7 in the settings and runs the key load.
    static std::int16_t loadKey(int key)
    {
        std::array<std::int16_t, 6> flags{};
        const int index = key == 7 ? 5 : key - 1;
        flags[std::size_t(index)] = 1;
        settings::einstellungen().BeschreibungsSchluessel = flags;
        std::int16_t active = 0;
        BeschreibungsSchluesselLaden(active);
        return active;
    }
};

struct Case {
    Proc proc;
    int key;
    const char* before;
    const char* after;
    bool remark; // whether the procedure adds its remark
};

void check(const Case& c, std::int16_t key)
{
    SCOPED_TRACE(testing::Message() << procName(c.proc) << " key " << c.key << " on " << c.before);
    QString text = QString::fromLatin1(c.before);
    QString remarks;
    run(c.proc, text, remarks, key);
    EXPECT_EQ(text, QString::fromLatin1(c.after));
    EXPECT_EQ(remarks, c.remark ? QString::fromLatin1(remarkOf(c.proc)) : QString());
    EXPECT_EQ(key, c.key);
}

TEST_F(Subdivision, WorkedExamplesOfKeyOne)
{
    const Case cases[] = {
        {Proc::Sandig, 1, "mG,fg4,gg2,s2,", "mG,fg4,gg2,gs2,ms1,", true},
        {Proc::Sandig, 1, "mS,s2,", "mS,gs2,fs2,", true},
        {Proc::Sandig, 1, "U,s4,", "U,fs4,ms3,gs2,", true},
        {Proc::Kiesig, 1, "S,g2,", "S,fg2,mg1,", true},
        {Proc::Kiesig, 1, "X,g3,", "X,gg3,mg2,fg1,", true},
        {Proc::Kiesig, 1, "mG,g,", "mG,gg3,fg3,", true},
        {Proc::Kies, 1, "G,", "mG,fg3,gg3,", true},
        {Proc::Kies, 1, "G,s2,", "mG,fg4,gg2,s2,", true},
        {Proc::Kies, 1, "G,x2,", "mG,gg4,fg2,x2,", true},
        {Proc::Sand, 1, "S,", "mS,fs3,gs3,", true},
        {Proc::Sand, 1, "S,fg3,", "mS,gs4,fs2,fg3", true},
    };
    for (const auto& c : cases)
        check(c, loadKey(c.key));
}

TEST_F(Subdivision, EdgeCasesOfKeyOne)
{
    const Case cases[] = {
        // Only the first matching component is subdivided.
        {Proc::Sandig, 1, "mS,s2,s3,", "mS,gs2,fs2,s3,", true},
        // The unmarked gravel component is tried before the marked ones.
        {Proc::Kiesig, 1, "S,g2,g,", "S,g2,fg3,mg2,gg1,", true},
        // No X, G, S or U: text unchanged, remark added all the same.
        {Proc::Sandig, 1, "T,s2,", "T,s2,", true},
        {Proc::Kiesig, 1, "T,g2,", "T,g2,", true},
        // Lowered grades 0 and -1 give no entries.
        {Proc::Sandig, 1, "G,s1,", "G,gs1,", true},
        {Proc::Sandig, 1, "G,s3,", "G,gs3,ms2,fs1,", true},
        // Differentiated gravel, or a main sand beside the gravel: nothing.
        {Proc::Kies, 1, "fG,s2,", "fG,s2,", false},
        {Proc::Kies, 1, "G,S,", "G,S,", false},
        {Proc::Kies, 1, "S,G,", "S,G,", false},
        {Proc::Sand, 1, "mS,fs2,", "mS,fs2,", false},
        // Grades of the neighbours are substring tests in a fixed order: "g1" in "mg1" first.
        {Proc::Sand, 1, "S,fg2,mg1,", "mS,gs4,fs2,fg2,mg1", true},
        {Proc::Sand, 1, "S,u2,", "mS,fs4,gs2,u2", true},
        // Main sand twin beside sand fractions that are main components already.
        {Proc::Sandig, 1, "fS,mS,gS,s2,", "fS,mS,gS,", true},
        // Nothing to subdivide.
        {Proc::Sandig, 1, "mS,fs2,", "mS,fs2,", false},
        {Proc::Kiesig, 1, "mS,g6,", "mS,g6,", false}, // no grade mark of the key
        {Proc::Kies, 1, "", "", false},
        {Proc::Sand, 1, "S", "S", false},
        // A component at the very end of the text, without its comma.
        {Proc::Sandig, 1, "mS,s", "mS,gs3,fs3", true},
        {Proc::Sandig, 1, ",s", ",s", true},
        {Proc::Kiesig, 1, "S,g", "S,g", false},
        // A run of commas at the end of the rest leaves exactly one.
        {Proc::Kies, 1, "G,s2,,,", "mG,fg4,gg2,s2,", true},
    };
    for (const auto& c : cases)
        check(c, loadKey(c.key));
}

// A main component that does not stand first keeps the components before it.
TEST_F(Subdivision, MainComponentFurtherOnKeepsTheOthers)
{
    const Case cases[] = {
        {Proc::Kies, 1, "U,G,", "mG,fg3,gg3,U,", true},
        {Proc::Sand, 1, "T,S,u2,", "mS,fs4,gs2,T,u2", true},
    };
    for (const auto& c : cases)
        check(c, loadKey(c.key));
}

TEST_F(Subdivision, OtherKeys)
{
    const Case cases[] = {
        // Key 3: the fs entry of grade 1 is left out (key 3 knows no grade 1).
        {Proc::Sandig, 3, "G,s3,", "G,gs3,ms2,", true},
        // Key 3 looks for the unmarked and the marks ', * only; case 2 keeps any mark.
        {Proc::Kiesig, 3, "mG,g',", "mG,gg',fg',", true},
        {Proc::Kiesig, 3, "mS,g2,", "mS,g2,", false},
        // Key 3, no mark: grade "mittel" has the empty mark, which is no number: nothing.
        {Proc::Kiesig, 3, "mS,g,", "mS,g,", false},
        // Key 4: a mark that is no number ends the subdivision, no remark.
        {Proc::Sandig, 4, "KM,S),", "KM,S),", false},
        // Key 2: marks read as digits and written back as ' and *.
        {Proc::Kiesig, 2, ",Sa,gr',", ",Sa,fgr',mgr',", true},
        {Proc::Kiesig, 2, ",Gr,gr,", ",Gr,cgr,mgr,fgr,", true},
        {Proc::Kiesig, 2, ",Co,gr*,", ",Co,cgr*,mgr,fgr',", true},
        // Key 2 writes the secondaries in front of the main component.
        {Proc::Kies, 2, ",sa,Gr,", "MGr,fgr*,cgr',,sa,", true},
        {Proc::Kies, 2, ",FGr,sa,", ",FGr,sa,", false},
        // Key 2, secondary sand: the mark after the two-letter symbol is the grade.
        {Proc::Sandig, 2, ",Sa,sa',", ",Sa,csa',msa',fsa',", true},
        // Longer symbols that begin with the sandy symbol are other components: key 4 fine
        // and medium sand, key 5 stony and silty. Only a whole sandy symbol is subdivided.
        {Proc::Sandig, 4, "S,SF),", "S,SF),", false},
        {Proc::Sandig, 4, "KM,SM,", "KM,SM,", false},
        {Proc::Sandig, 5, "S,st',", "S,st',", false},
        {Proc::Sandig, 5, "S,su',s',", "S,su',gs',ms',fs',", true},
        // Key 4: only a gravel in the first component; an empty mark of grade 1 matches any E.
        {Proc::Kies, 4, "K,E!,", "KM,KG!,KF),E!,", true},
        {Proc::Kies, 4, "SM,K,", "SM,K,", false},
        {Proc::Kies, 4, "K,S),", "K,S),", false},
        // Key 5: two-letter gravel symbol; the rest starts after its comma.
        {Proc::Kies, 5, "Ki,s',", "Mki,fki-,gki',s',", true},
        {Proc::Kiesig, 5, "S,ki',", "S,ki',", false}, // "'" is no number
        {Proc::Kiesig, 5, "Ki,ki=,", "Ki,gki=,mki=,fki=,", true},
        // Key 5 writes grade 1 with two characters: the entries keep the whole mark.
        {Proc::Kiesig, 5, "Ki,ki'',", "Ki,gki'',mki'',fki'',", true},
        {Proc::Sandig, 5, "S,s'',u,", "S,gs'',ms'',fs'',u,", true},
        {Proc::Sandig, 5, "S,s',", "S,gs',ms',fs',", true},
    };
    for (const auto& c : cases)
        check(c, loadKey(c.key));
}

TEST_F(Subdivision, RemarkGoesInFrontOfEarlierRemarks)
{
    std::int16_t key = loadKey(1);
    QString text = QStringLiteral("mS,s2,");
    QString remarks = QStringLiteral("Kies differenziert");
    SandigUntergliedern(text, remarks, key);
    EXPECT_EQ(remarks, QStringLiteral("sandig differenziert, Kies differenziert"));
}

TEST_F(Subdivision, NothingHappensBeforeTheFirstKeyLoad)
{
    std::int16_t key = 1;
    for (Proc p : {Proc::Kiesig, Proc::Kies, Proc::Sandig, Proc::Sand}) {
        QString text = QStringLiteral("G,S,g2,s2,");
        QString remarks;
        run(p, text, remarks, key);
        EXPECT_EQ(text, QStringLiteral("G,S,g2,s2,")) << procName(p);
        EXPECT_TRUE(remarks.isEmpty()) << procName(p);
    }
}

// The four procedures one after the other, as the pre-treatment calls them with every
// subdivision switched on (key 1).
TEST_F(Subdivision, AllFourInTurn)
{
    struct Chain {
        const char* before;
        const char* after;
        const char* remarks;
    };
    const Chain chains[] = {
        {"G,s2,", "mG,fg4,gg2,gs2,ms1,", "sandig differenziert, Kies differenziert"},
        {"S,g2,", "mS,gs4,fs2,fg2,mg1", "Sand differenziert, kiesig differenziert"},
        {"mS,g2,", "mS,fg2,mg1,", "kiesig differenziert"},
        {"mS,gS,fs4,fg2,u1,", "mS,gS,fs4,fg2,u1,", ""},
    };
    for (const auto& c : chains) {
        std::int16_t key = loadKey(1);
        QString text = QString::fromLatin1(c.before);
        QString remarks;
        for (Proc p : {Proc::Kiesig, Proc::Kies, Proc::Sandig, Proc::Sand})
            run(p, text, remarks, key);
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(remarks, QString::fromLatin1(c.remarks)) << c.before;
    }
}

} // namespace
} // namespace petrography
