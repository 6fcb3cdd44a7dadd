#pragma once
// The constant data of the fractionation band per standard (FraktionierungNorm 1 to 4): the
// boundary diameters that divide the band, which of them reach through which rows, and the
// labels that name the bands between them. The band lines and the band labels both read it.
#include <cstdint>
#include <span>

namespace diagram {

// When a label is drawn: a test on the scale ends SkalaMin and SkalaMax (mm, single precision).
enum class Bandbedingung : uint8_t {
    A,      // SkalaMin < 1
    B,      // SkalaMax > 1
    C,      // SkalaMin < 0.01
    D,      // SkalaMin < 0.1
    E,      // SkalaMax > 0.1 and SkalaMin < 1
    F,      // SkalaMax > 10
    NichtC, // SkalaMin >= 0.01
};

bool bedingungErfuellt(Bandbedingung b, float skalaMin, float skalaMax);

// Label ends that are the plot's edges rather than diameters.
inline constexpr double kLinkerRand = -1.0;  // the left edge, SkalaMin
inline constexpr double kRechterRand = -2.0; // the right edge, SkalaMax

// One text of the band, centred between two diameters (mm) or edges.
struct Bandbeschriftung {
    int zeile; // 1 sedimentation / sieve, 2 group, 3 name, 4 symbol
    double von;
    double bis;
    const char16_t* text;    // the text; in standard 1 the name of DIN 4022-1
    const char16_t* textIso; // standard 1: the name of DIN EN ISO 14688-1; otherwise nullptr
    Bandbedingung bedingung;
};

struct Fraktionierungstabelle {
    const char16_t* name;                             // the standard's name in the settings' list
    std::span<const double> Kopfgrenzen;              // boundary diameters in mm, ascending, 0.001 ... 100
    int siebgrenze;                                   // 1-based index of the sedimentation / sieve boundary
    int gruppengrenzen[3];                            // 1-based indices of the boundaries 0.002, 2 and 63 mm
    std::span<const Bandbeschriftung> Beschriftungen; // in drawing order
};

// The table of a standard; nullptr for a code outside 1 to 4.
const Fraktionierungstabelle* fraktionierungstabelle(int16_t norm);

} // namespace diagram
