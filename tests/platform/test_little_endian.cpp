// The little-endian numbers of the record, settings and Access bytes: the lowest byte first on
// any machine, at any address (the fields of a record follow each other without padding).
#include "platform/little_endian.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

TEST(LittleEndian, NumbersStandLowestByteFirstAtAnOddAddress)
{
    // One byte in front puts every number at an odd address.
    char bytes[1 + 2 + 4 + 4 + 8] = {};
    char* at = bytes + 1;
    platform::writeLittleEndian<int16_t>(at, -2);
    platform::writeLittleEndian<int32_t>(at + 2, 0x01020304);
    platform::writeLittleEndian(at + 6, std::bit_cast<uint32_t>(1.5f));
    platform::writeLittleEndian(at + 10, std::bit_cast<uint64_t>(-0.25));

    const QByteArray expected = QByteArray::fromHex("00"
                                                    "feff"
                                                    "04030201"
                                                    "0000c03f"
                                                    "000000000000d0bf");
    EXPECT_EQ(QByteArray(bytes, sizeof bytes), expected);

    EXPECT_EQ(platform::readLittleEndian<int16_t>(at), -2);
    EXPECT_EQ(platform::readLittleEndian<int32_t>(at + 2), 0x01020304);
    EXPECT_EQ(std::bit_cast<float>(platform::readLittleEndian<uint32_t>(at + 6)), 1.5f);
    EXPECT_EQ(std::bit_cast<double>(platform::readLittleEndian<uint64_t>(at + 10)), -0.25);

    // Appending gives the same bytes.
    QByteArray appended(1, '\0');
    platform::appendLittleEndian(appended, int16_t{-2});
    platform::appendLittleEndian(appended, int32_t{0x01020304});
    platform::appendLittleEndian(appended, std::bit_cast<uint32_t>(1.5f));
    platform::appendLittleEndian(appended, std::bit_cast<uint64_t>(-0.25));
    EXPECT_EQ(appended, expected);
}

} // namespace
