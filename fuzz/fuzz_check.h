#pragma once
// What a fuzz target asserts: a broken condition stops the run at once (libFuzzer keeps the input).

inline void fuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}
