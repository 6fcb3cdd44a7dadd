#pragma once
// The constant data of the fractionation band per standard (FraktionierungNorm 1 to 4): the
// boundary diameters that divide the band, and which of them reach through which rows.
#include <cstdint>
#include <span>

namespace diagram {

struct Bandgrenzen {
    std::span<const double> Kopfgrenzen; // boundary diameters in mm, ascending, 0.001 ... 100
    int siebgrenze;                      // 1-based index of the sedimentation / sieve boundary
    int gruppengrenzen[3];               // 1-based indices of the boundaries 0.002, 2 and 63 mm
};

// The boundaries of a standard; nullptr for a code outside 1 to 4.
const Bandgrenzen* bandgrenzen(int16_t norm);

} // namespace diagram
