// Date values as texts: day numbers from 30 December 1899, the fraction the time of day.
#include "platform/date_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct DatumsFall {
    double tagesnummer;
    const char* text;
};

// The test main makes German the default locale.
TEST(DateText, GermanShortDateWithTimeOnlyWhenNotMidnight)
{
    const DatumsFall faelle[] = {
        {45740.0, "24.03.2025"},          // a date without time of day
        {45740.5, "24.03.2025 12:00:00"}, // noon
        {45740.0 + 52245.0 / 86400.0, "24.03.2025 14:30:45"},
        {0.0, "00:00:00"},  // the empty date: a bare time
        {0.25, "06:00:00"}, // day 0 with a time: the time alone
        {1.0, "31.12.1899"},
        {-1.25, "29.12.1899 06:00:00"}, // before day 0 the fraction is still the time of day
        {2.0, "01.01.1900"},
        {36526.0, "01.01.2000"},
        {2958465.0, "31.12.9999"}, // the last day
        {-657434.0, "01.01.0100"}, // the first day
    };
    for (const DatumsFall& f : faelle)
        EXPECT_EQ(platform::formatDateValue(f.tagesnummer), QString::fromUtf8(f.text)) << f.tagesnummer;
}

TEST(DateText, ValuesThatAreNoDateGiveNoText)
{
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e12, -1e9, 2958466.0})
        EXPECT_TRUE(platform::formatDateValue(v).isEmpty()) << v;
}

TEST(DateText, ASecondRoundedUpToMidnightIsTheNextDay)
{
    EXPECT_EQ(platform::formatDateValue(45740.0 + 86399.7 / 86400.0), QStringLiteral("25.03.2025"));
}

} // namespace
