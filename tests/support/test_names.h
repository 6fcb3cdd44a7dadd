#pragma once
// Names of the cases of a parameterised test, as GoogleTest and ctest show them: made from the
// words that describe the case, so that a failing case names what it tests.
#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// "a kfTabTemp without the column D2" gives "AKfTabTempWithoutTheColumnD2": the letters and
// digits of each word, its first letter capitalised; everything else (spaces, punctuation,
// letters beyond ASCII) is left out, as a test name holds letters, digits and underscores only.
inline std::string caseName(std::string_view words)
{
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte) != 0) {
            name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

} // namespace testsupport
