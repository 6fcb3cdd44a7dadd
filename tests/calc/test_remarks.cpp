/*
 * Checks how calc::prependRemark joins a new remark to the text a record already holds. The new
 * remark goes first, a comma and a blank separate the two parts, and padding at the end of the
 * older text is dropped. The result must fit a field of 255 UTF-16 units, so the oldest text is
 * lost first when space runs out.
 */
#include "calc/remarks.h"

#include <gtest/gtest.h>

namespace {

TEST(Remarks, RemarkStandsAloneWhenThereAreNoEarlierRemarks)
{
    const QString remark = QStringLiteral("Keine gültige Hauptkomponente");
    EXPECT_EQ(calc::prependRemark(remark, QString()), remark);
    // A blank-padded field and a never-written field (NUL characters) hold no remarks.
    EXPECT_EQ(calc::prependRemark(remark, QString(255, QLatin1Char(' '))), remark);
    EXPECT_EQ(calc::prependRemark(remark, QString(255, QChar(0))), remark);
}

TEST(Remarks, NewestRemarkStandsFirst)
{
    // Padded to the full 255 characters, so joining without trimming would leave trailing blanks
    // in the result.
    const QString earlier = QStringLiteral("kiesig differenziert").leftJustified(255, QLatin1Char(' '));
    QString remarks = calc::prependRemark(QStringLiteral("erste"), earlier);
    EXPECT_EQ(remarks, QStringLiteral("erste, kiesig differenziert"));
    // The result goes back in as the earlier text, this time without padding.
    remarks = calc::prependRemark(QStringLiteral("zweite"), remarks);
    EXPECT_EQ(remarks, QStringLiteral("zweite, erste, kiesig differenziert"));
}

TEST(Remarks, NeverADanglingSeparator)
{
    // Whichever side is empty, the joined text neither starts nor ends with ", ".
    struct Case {
        QString remark, earlier, joined;
    };
    const QString padded = QStringLiteral("kiesig differenziert").leftJustified(255, QLatin1Char(' '));
    const Case cases[] = {
        {QStringLiteral("neu"), QString(), QStringLiteral("neu")},
        {QStringLiteral("neu"), QString(255, QLatin1Char(' ')), QStringLiteral("neu")},
        {QString(), padded, QStringLiteral("kiesig differenziert")},
        {QString(), QString(255, QChar(0)), QString()},
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc::prependRemark(c.remark, c.earlier), c.joined) << c.remark.toStdString();
}

TEST(Remarks, LeadingAndInnerBlanksOfEarlierRemarksAreKept)
{
    // Two blanks follow the comma: one from the separator, one from the earlier text. Only the
    // three trailing blanks go.
    EXPECT_EQ(calc::prependRemark(QStringLiteral("neu"), QStringLiteral(" a  b   ")), QStringLiteral("neu,  a  b"));
}

TEST(Remarks, EndOfALongTextIsCutAt255Characters)
{
    // 7 characters of remark, 2 of separator and 254 of earlier text make 263. The cut removes the
    // last 8, which takes all of ENDE and four x.
    const QString earlier = QString(250, QLatin1Char('x')) + QStringLiteral("ENDE");
    const QString remarks = calc::prependRemark(QStringLiteral("Hinweis"), earlier);
    ASSERT_EQ(remarks.size(), 255);
    EXPECT_TRUE(remarks.startsWith(QStringLiteral("Hinweis, xxx")));
    EXPECT_FALSE(remarks.contains(QStringLiteral("ENDE")));

    // A remark that alone is longer than the field is cut as well.
    EXPECT_EQ(calc::prependRemark(QString(300, QLatin1Char('r')), QString()).size(), 255);
}

TEST(Remarks, CutNeverSplitsASurrogatePair)
{
    // 254 characters, then a character outside the basic plane (two UTF-16 units).
    const QString remark = QString(254, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600");
    // The text has 256 units. A plain cut at 255 would keep half of the pair, so the result stops
    // at 254.
    const QString cut = calc::prependRemark(remark, QString());
    EXPECT_EQ(cut, QString(254, QLatin1Char('a')));
}

} // namespace
