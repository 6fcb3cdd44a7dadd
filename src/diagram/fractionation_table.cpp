#include "diagram/fractionation_table.h"

#include <array>

namespace diagram {

namespace {

// 1 "DIN 4022 / DIN 14688", 2 "DIN 19683", 3 "DIN 18123", 4 "TGL 23984" (mm).
constexpr std::array<double, 12> kGrenzen1{0.001, 0.002, 0.006, 0.02, 0.06, 0.2, 0.6, 2, 6.3, 20, 63, 100};
constexpr std::array<double, 12> kGrenzen2{0.001, 0.002, 0.0063, 0.02, 0.063, 0.2, 0.63, 2, 6.3, 20, 63, 100};
constexpr std::array<double, 16> kGrenzen3{0.001, 0.002, 0.0063, 0.02, 0.063, 0.125, 0.25, 0.5,
                                           1,     2,     4,      8,    16,    31.5,  63,   100};
constexpr std::array<double, 18> kGrenzen4{0.001, 0.002, 0.0063, 0.01, 0.02, 0.063, 0.1, 0.2, 0.4,
                                           0.63,  1,     2,      4,    6.3,  10,    20,  63,  100};

const Bandgrenzen kNormen[4] = {
    {kGrenzen1, 5, {2, 8, 11}},
    {kGrenzen2, 5, {2, 8, 11}},
    {kGrenzen3, 5, {2, 10, 15}},
    {kGrenzen4, 6, {2, 12, 17}},
};

} // namespace

const Bandgrenzen* bandgrenzen(int16_t norm)
{
    if (norm < 1 || norm > 4)
        return nullptr;
    return &kNormen[norm - 1];
}

} // namespace diagram
