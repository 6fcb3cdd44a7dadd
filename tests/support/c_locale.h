#pragma once
// Sets the C library's locale for one test and restores the previous one afterwards. The
// program start (QCoreApplication) takes the C locale from LANG / LC_ALL, so under a German
// system locale strtod and printf expect and write a decimal comma; a test that sets the German
// C locale itself proves that our number texts do not follow it, whatever locale the suite
// runs under. The C library's locale is the whole process's: these tests set it while no other
// thread of theirs runs, which is why the calls below carry NOLINT(concurrency-mt-unsafe).
#include <clocale>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

class ScopedCLocale {
public:
    // Tries the names in order; active() tells whether one of them is installed.
    explicit ScopedCLocale(std::initializer_list<const char*> names)
    {
        const char* current = std::setlocale(LC_ALL, nullptr); // NOLINT(concurrency-mt-unsafe): see above
        previous_ = current != nullptr ? current : "C";
        for (const char* name : names) {
            if (std::setlocale(LC_ALL, name) != nullptr) { // NOLINT(concurrency-mt-unsafe): see above
                active_ = true;
                break;
            }
        }
    }
    // Back to the locale in force before; should that fail, the next test's own check fails.
    ~ScopedCLocale() { (void)std::setlocale(LC_ALL, previous_.c_str()); } // NOLINT(concurrency-mt-unsafe): see above
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

    bool active() const { return active_; }

    // Whether the C locale in force has a decimal comma, as the German one has.
    static bool decimalCommaInForce()
    {
        const std::lconv* conv = std::localeconv(); // NOLINT(concurrency-mt-unsafe): see above
        return conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] == ',';
    }

private:
    std::string previous_;
    bool active_ = false;
};

// Switches the test to the German C locale, or skips it with a visible reason when the
// system has none (generate it with `localedef -i de_DE -f UTF-8 de_DE.UTF-8`). `guard` names
// the variable it declares, which no parentheses may enclose.
// NOLINTBEGIN(bugprone-macro-parentheses): the argument is the name of a declared variable
#define SILTAVO_GERMAN_C_LOCALE(guard)                                                                                 \
    ScopedCLocale guard({"de_DE.UTF-8", "de_DE.utf8", "de_DE"});                                                       \
    if (!guard.active())                                                                                               \
        GTEST_SKIP() << "the German locale de_DE.UTF-8 is not installed; run scripts/test.sh, "                        \
                        "which generates it";                                                                          \
    ASSERT_TRUE(ScopedCLocale::decimalCommaInForce()) << "the German C locale has no decimal comma"
// NOLINTEND(bugprone-macro-parentheses)
