// Numbers the program writes itself with '.' are read back the same whatever the C library's
// locale: Qt sets that locale from the environment, and a German one reads "0.5" as 0 through
// strtod. The test switches the C locale to German where the system has it.
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Sets the C library's numeric locale for one test and restores it afterwards.
class CNumericLocale {
public:
    explicit CNumericLocale(const char* name)
    {
        const char* before = std::setlocale(LC_NUMERIC, nullptr);
        before_ = before ? before : "C";
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
    bool active() const { return active_; }

private:
    std::string before_;
    bool active_ = false;
};

struct PlainCase {
    const char* text;
    double value;
};

} // namespace

TEST(PlainNumbers, ReadTheSameUnderAGermanCLocale)
{
    CNumericLocale german("de_DE.UTF-8");
    if (!german.active())
        GTEST_SKIP() << "no German locale on this system";
    const PlainCase cases[] = {
        {"0.5", 0.5}, {"-1.25", -1.25}, {"+2e-3", 0.002}, {".5", 0.5}, {"12", 12},
        {"3.5 m", 0}, {"", 0}, {"abc", 0}, {"1e999", 0},
    };
    for (const PlainCase& c : cases) {
        // The whole text must be the number; anything else reads as none, 0.
        double value = -1.0;
        EXPECT_EQ(platform::parsePlainNumber(c.text, value), c.value != 0) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // What is built on it: patterns and general number texts.
    EXPECT_EQ(platform::roundDecimals(1.23456, 3), 1.235);
    EXPECT_EQ(platform::formatGeneral(12.5f), QStringLiteral("12,5"));
    EXPECT_EQ(platform::formatGeneral(0.063f), QStringLiteral("0,063"));
}
