// Removal of genesis annotations ("G:" + code) and of "fX" / "fx".
#include "petrography/genesis.h"

#include <QSet>
#include <gtest/gtest.h>

namespace petrography {
namespace {

const QString kRemark = QStringLiteral("Information zur Genese entfernt");

TEST(Genesis, RemovesAnnotationsAndNotes)
{
    struct Case {
        const char* before;
        const char* after;
        bool remark;
    };
    const Case cases[] = {
        {"mS,fs2;G:fl", "mS,fs2;", true}, // separators around it stay
        {"mS,G:prs5", "mS,", true},       // removed whole, no "5" left over
        {"G:hin6", "6", true},            // unlisted code: its longest listed beginning goes
        {"G:zz", "z", true},
        {"G:xyz", "G:xyz", false}, // "G:x" is not listed
        {"g:fl", "g:fl", false},   // lower-case g is no annotation
        {"G: fl", "G: fl", false},
        {"mS,fX", "mS,", true}, // fX alone also sets the remark
        {"fX", "", true},
        {"T,fx2", "T,2", true},
        {"mS,gS;fs4,fg2,u1", "mS,gS;fs4,fg2,u1", false},
        {"G:flG:sa", "", true},       // two in a row
        {"mG:flS,u2", "mS,u2", true}, // inside a component as well
        {"G:SG:s", "", true},         // "G:S" and "G:s" are both codes
        {"G:Z", "", true},
        {"G:", "G:", false}, // at the very end, no code
        {"", "", false},
        {"G:Grfl", "fl", true},     // "G:Gr" is listed, "fl" is then plain text
        {"GG:sa:fl", "", true},     // removing "G:sa" joins "G:fl", whose turn comes later
        {"GG:fl:sa", "G:sa", true}, // "G:sa" joined after its turn stays
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.before);
        QString remarks;
        GeneseEntfernen(text, remarks);
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(remarks, c.remark ? kRemark : QString()) << c.before;
    }
}

TEST(Genesis, UnchangedTextKeepsItsRemarks)
{
    QString text = QStringLiteral("mS,fs2");
    QString remarks = QStringLiteral("x");
    GeneseEntfernen(text, remarks);
    EXPECT_EQ(remarks, QStringLiteral("x"));
}

// Every annotation must be removed whole before a shorter one that begins it, else
// the tail of the longer code would be left in the description.
TEST(Genesis, CodesStandBeforeEveryShorterCodeThatBeginsThem)
{
    const QStringList& codes = GeneseCodes();
    ASSERT_EQ(codes.size(), 358);
    EXPECT_EQ(codes.first(), QStringLiteral("zy"));
    EXPECT_EQ(codes.last(), QStringLiteral("a"));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        for (qsizetype j = i + 1; j < codes.size(); ++j) {
            EXPECT_FALSE(codes[j].size() > codes[i].size() && codes[j].startsWith(codes[i]))
                << codes[i].toStdString() << " before " << codes[j].toStdString();
        }
    }
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
}

// Each listed code on its own is removed completely.
TEST(Genesis, EveryListedCodeIsRemovedWhole)
{
    for (const QString& code : GeneseCodes()) {
        QString text = QStringLiteral("mS,G:") + code + QStringLiteral(",u2");
        QString remarks;
        GeneseEntfernen(text, remarks);
        EXPECT_EQ(text, QStringLiteral("mS,,u2")) << code.toStdString();
    }
}

} // namespace
} // namespace petrography
