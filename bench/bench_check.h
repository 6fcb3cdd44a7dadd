#pragma once
// Every benchmark checks that it did the work whose time it prints: a run that read 0 rows,
// computed no record or drew nothing would print the time of nothing as if it counted. A failed
// check says at once what was missing (each kind once); the benchmark still prints its figures,
// then ends with status 1 and a line that says the figures are void.
#include <cstdio>
#include <set>
#include <string>

class WorkCheck {
public:
    // `done` units of `what` (rows read, records computed, ...) where `wanted` were expected.
    void expect(const char* what, long long done, long long wanted)
    {
        if (done != wanted && firstTime(what))
            (void)std::fprintf(stderr, "error: %s: %lld where %lld were expected\n", what, done, wanted);
    }

    // At least `least` units of `what`.
    void expectAtLeast(const char* what, long long done, long long least)
    {
        if (done < least && firstTime(what))
            (void)std::fprintf(stderr, "error: %s: %lld, fewer than %lld\n", what, done, least);
    }

    void expectTrue(const char* what, bool done)
    {
        if (!done && firstTime(what))
            (void)std::fprintf(stderr, "error: %s\n", what);
    }

    // The status main returns: 0 when every check held, else 1 with a closing line.
    int exitStatus() const
    {
        if (!reported_.empty())
            (void)std::fprintf(stderr, "error: the benchmark did not do all the work it reports; its figures do not "
                                       "count\n");
        return reported_.empty() ? 0 : 1;
    }

private:
    // Notes a failed check; true the first time this kind fails.
    bool firstTime(const char* what) { return reported_.insert(what).second; }

    std::set<std::string> reported_;
};
