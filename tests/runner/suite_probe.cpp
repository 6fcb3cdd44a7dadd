// A test program for the check of the suite runner (check_suite_runner.sh): with SILTAVO_PROBE_FAULTS
// set, one test fails, one crashes, two hang and three take a few seconds each; every other test
// passes or skips. Its suites are
// plain, parameterised and typed, as the real test programs' are.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

bool faults()
{
    return std::getenv("SILTAVO_PROBE_FAULTS") != nullptr; // NOLINT(concurrency-mt-unsafe): read only
}

TEST(Probe, PassesBefore)
{
}
TEST(Probe, Fails)
{
    if (faults())
        ADD_FAILURE() << "fails on purpose";
}
TEST(Probe, Crashes)
{
    if (faults())
        (void)std::raise(SIGSEGV); // the process ends here
}
TEST(Probe, PassesAfterTheCrash)
{
}
TEST(Probe, Skips)
{
    GTEST_SKIP() << "skips on purpose";
}

TEST(Hang, Hangs)
{
    while (faults())
        ::pause();
}
TEST(Hang, AfterTheHang)
{
}
TEST(Hang, HangsAgain)
{
    while (faults())
        ::pause();
}
TEST(Hang, AfterTheSecondHang)
{
}
TEST(Hang, DISABLED_NeverRuns)
{
}

// A test whose own output looks like googletest's lines, before it crashes.
TEST(Mimic, PrintsGoogletestLinesThenCrashes)
{
    if (!faults())
        return;
    std::printf("[ RUN      ] Other.Thing\n[==========] 1 test from 1 test suite ran. (0 ms total)\n");
    (void)std::fflush(stdout);
    (void)std::raise(SIGSEGV);
}
TEST(Mimic, AfterTheMimic)
{
}

// A test that leaves a child behind and hangs: the child's pid goes to the file that
// SILTAVO_PROBE_CHILD names.
TEST(Child, LeavesAChildAndHangs)
{
    const char* file = std::getenv("SILTAVO_PROBE_CHILD"); // NOLINT(concurrency-mt-unsafe): read only
    if (!faults() || file == nullptr)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;)
            ::pause();
    }
    if (FILE* out = std::fopen(file, "w")) {
        (void)std::fprintf(out, "%d\n", static_cast<int>(child));
        (void)std::fclose(out);
    }
    for (;;)
        ::pause();
}

// Tests that together take longer than the runner's limit of one test (the check gives 10
// seconds), each well within it: none of them hangs.
TEST(Slow, First)
{
    if (faults())
        std::this_thread::sleep_for(std::chrono::seconds(4));
}
TEST(Slow, Second)
{
    if (faults())
        std::this_thread::sleep_for(std::chrono::seconds(4));
}
TEST(Slow, Third)
{
    if (faults())
        std::this_thread::sleep_for(std::chrono::seconds(4));
}

class Param : public ::testing::TestWithParam<int> { };
TEST_P(Param, Passes)
{
    EXPECT_GE(GetParam(), 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, Param, ::testing::Values(1, 2));

template <typename T>
class Typed : public ::testing::Test {
};
using Types = ::testing::Types<int, double>;
TYPED_TEST_SUITE(Typed, Types);
TYPED_TEST(Typed, Passes)
{
    EXPECT_EQ(TypeParam(1), TypeParam(1));
}

} // namespace
