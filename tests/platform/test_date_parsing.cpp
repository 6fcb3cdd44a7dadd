// Dates typed by the user: read in the order of the user's short date format, with two-digit
// years in 1930 ... 2029, an optional time of day, and every text the program writes read back.
#include "platform/date_text.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Sets the default locale for one test and puts German back afterwards (the test main's).
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};

struct Fall {
    const char* text;
    double tagesnummer;
};

// The test main makes German the default locale.
TEST(DateParsing, GermanDatesWithShortYearsAndTimesOfDay)
{
    const Fall faelle[] = {
        {"1.2.24", 45323.0}, // 1 February 2024
        {"01.02.2024", 45323.0},
        {" 1.2.2024 ", 45323.0},
        {"1/2/24", 45323.0}, // other separators of dates
        {"1-2-24", 45323.0},
        {"1.2.29", 47150.0}, // 29 still lies in this century ...
        {"1.2.30", 10990.0}, // ... 30 in the last one
        {"1.2.0", 36557.0},  // a one-digit year
        {"24.03.2025 14:30:45", 45740.0 + 52245.0 / 86400.0},
        {"24.3.2025 12:00", 45740.5},
        {"29.12.1899 06:00:00", -1.25}, // before day 0 the fraction is still the time of day
        {"00:00:00", 0.0},              // a time alone: day 0
        {"06:00", 0.25},
        {"1.1.100", -657434.0}, // the first and the last day
        {"31.12.9999", 2958465.0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        double wert = -7.0;
        ASSERT_TRUE(platform::parseDateValue(QString::fromUtf8(f.text), wert));
        EXPECT_DOUBLE_EQ(wert, f.tagesnummer);
    }
}

TEST(DateParsing, TextsThatAreNoDateLeaveTheValueAlone)
{
    for (const char* text : {"", "   ", "morgen", "31.2.24", "29.2.23", "0.1.24", "1.13.24", "1.2", "1.2.24.5",
                             "1.2.099", "1.2.24 25:00", "1.2.24 12:60", "1.2.24 12", "12:30 morgen",
                             "1.2.24 12:30 13:00", "-1.2.24", "1.2.24x", "1,2,24", "١.٢.٢٤"}) {
        SCOPED_TRACE(text);
        double wert = 42.0;
        EXPECT_FALSE(platform::parseDateValue(QString::fromUtf8(text), wert));
        EXPECT_EQ(wert, 42.0);
    }
}

TEST(DateParsing, EveryWrittenDateReadsBackToItsValue)
{
    const double werte[] = {45323.0, 45740.5, 45740.0 + 52245.0 / 86400.0, 0.0, 0.25, -1.25, 1.0, 2958465.0, -657434.0};
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        LocaleGuard guard(locale);
        for (double v : werte) {
            const QString text = platform::formatDateValue(v);
            SCOPED_TRACE(text.toStdString() + " / " + locale.name().toStdString());
            double gelesen = -7.0;
            ASSERT_TRUE(platform::parseDateValue(text, gelesen));
            EXPECT_NEAR(gelesen, v, 0.5 / 86400.0);
        }
    }
}

TEST(DateParsing, TheOrderOfDayAndMonthFollowsTheLocale)
{
    LocaleGuard guard(QLocale(QLocale::English, QLocale::UnitedStates));
    double wert = 0.0;
    ASSERT_TRUE(platform::parseDateValue(QStringLiteral("2/1/24"), wert));
    EXPECT_EQ(wert, 45323.0);
    ASSERT_TRUE(platform::parseDateValue(QStringLiteral("2/1/24 1:30 PM"), wert));
    EXPECT_DOUBLE_EQ(wert, 45323.0 + 13.5 / 24.0);
    ASSERT_TRUE(platform::parseDateValue(QStringLiteral("2/1/24 12:00 AM"), wert));
    EXPECT_EQ(wert, 45323.0);
    EXPECT_FALSE(platform::parseDateValue(QStringLiteral("13/1/24"), wert));
    EXPECT_FALSE(platform::parseDateValue(QStringLiteral("2/1/24 13:00 PM"), wert));
}

} // namespace
