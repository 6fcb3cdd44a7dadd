#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, GermanTextRoundTripsByteForByte)
{
    const QString text = QString::fromUtf8("äöüÄÖÜß°µ€");
    const QByteArray bytes = toCp1252(text);
    const QByteArray expected("\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xB0\xB5\x80", 10);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(fromCp1252(bytes), text);
}

TEST(Cp1252, HighControlRangeHoldsWindowsCharactersNotLatin1)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x80, u'€'}, {0x84, u'„'}, {0x93, u'“'},   {0x96, u'–'},
        {0x8A, u'Š'}, {0x9F, u'Ÿ'}, {0x81, 0x0081}, {0x9D, 0x009D}, // undefined bytes survive a round trip
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(unicodeToCp1252(c.unicode), c.byte) << int(c.byte);
    }
    // Every byte decodes and encodes back to itself.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(unicodeToCp1252(cp1252ToUnicode(static_cast<unsigned char>(b))), b);
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // U+0080 is a Latin-1 control, not a Windows-1252 character; Greek and an emoji neither.
    const QString text = QString(QChar(0x80)) + QString::fromUtf8("αx😀");
    EXPECT_EQ(toCp1252(text), QByteArray("??x?"));
}

TEST(Cp1252, TextConversionsAgreeWithTheCharacterOnesForEveryByte)
{
    QByteArray alle(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        alle[b] = static_cast<char>(b);
    const QString text = fromCp1252(alle);
    ASSERT_EQ(text.size(), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(text.at(b).unicode(), cp1252ToUnicode(static_cast<unsigned char>(b))) << b;
    EXPECT_EQ(toCp1252(text), alle);
    // Surrogates without their partner are single characters outside the code page as well.
    const QString einzeln = QString(QChar(0xD83D)) + QStringLiteral("a") + QChar(0xDE00) + QChar(0xD83D);
    EXPECT_EQ(toCp1252(einzeln), QByteArray("?a??"));
}
