/*
 * Holds the boundaries and labels of four fractionation standards as constant tables and gives
 * them out by code. fraktionierungstabelle turns a code into one row of kNormen, whose spans point
 * into the arrays above it, so no table is copied or built per call. Each label carries a
 * condition, which bedingungErfuellt tests against the two ends of a scale. The boundary arrays
 * and the 1-based indices in kNormen depend on each other and have to be changed together.
 */
#include "diagram/fractionation_table.h"

#include <array>

namespace diagram {

namespace {

// 1 "DIN 4022 / DIN 14688", 2 "DIN 19683", 3 "DIN 18123", 4 "TGL 23984" (mm).
constexpr std::array<double, 12> kGrenzen1{0.001, 0.002, 0.006, 0.02, 0.06, 0.2, 0.6, 2, 6.3, 20, 63, 100};
// Same count and order as kGrenzen1, with 0.0063, 0.063 and 0.63 in place of 0.006, 0.06 and 0.6,
// so both standards share the indices 5 and 2, 8, 11 in kNormen.
constexpr std::array<double, 12> kGrenzen2{0.001, 0.002, 0.0063, 0.02, 0.063, 0.2, 0.63, 2, 6.3, 20, 63, 100};
// Sand and gravel are divided more finely here, which moves 2 mm from place 8 to 10 and 63 mm from
// 11 to 15.
constexpr std::array<double, 16> kGrenzen3{0.001, 0.002, 0.0063, 0.02, 0.063, 0.125, 0.25, 0.5,
                                           1,     2,     4,      8,    16,    31.5,  63,   100};
// The extra boundary 0.01 comes before 0.063, so the sieve boundary is number 6 here and not 5.
constexpr std::array<double, 18> kGrenzen4{0.001, 0.002, 0.0063, 0.01, 0.02, 0.063, 0.1, 0.2, 0.4,
                                           0.63,  1,     2,      4,    6.3,  10,    20,  63,  100};

using B = Bandbedingung;
// Both edge markers are negative, so they cannot collide with a diameter. They have to be replaced
// by the scale ends before a logarithmic position is computed, since -1 and -2 have no logarithm.
constexpr double L = kLinkerRand;
constexpr double R = kRechterRand;

// Standard 1: the German names of DIN 4022-1 and the English ones of DIN EN ISO 14688-1. The
// labels of fine to coarse gravel, stones and the gravel group stand by 6 and 60 mm, while the
// lines are at 6.3 and 63 mm.
constexpr Bandbeschriftung kBeschriftung1[] = {
    {1, L, 0.06, u"Schlämmkorn", u"Schlämmkorn", B::A},
    {1, 0.06, R, u"Siebkorn", u"Siebkorn", B::B},
    {3, L, 0.002, u"Ton", u"Clay", B::C},
    {4, L, 0.002, u"T", u"Cl", B::C},
    {3, 0.002, 0.006, u"Feinschluff", u"Fine Silt", B::C},
    {4, 0.002, 0.006, u"fU", u"FSi", B::C},
    {2, 0.002, 0.06, u"Schluff-Fraktion", u"silt fraction", B::D},
    {3, 0.006, 0.02, u"Mittelschluff", u"Middle Silt", B::D},
    {4, 0.006, 0.02, u"mU", u"MSi", B::D},
    {3, 0.02, 0.06, u"Grobschluff", u"Coarse Silt", B::D},
    {4, 0.02, 0.06, u"gU", u"CSi", B::D},
    {3, 0.06, 0.2, u"Feinsand", u"Fine Sand", B::E},
    {4, 0.06, 0.2, u"fS", u"FSa", B::E},
    {3, 0.2, 0.6, u"Mittelsand", u"Middle Sand", B::E},
    {4, 0.2, 0.6, u"mS", u"MSa", B::E},
    {3, 0.6, 2, u"Grobsand", u"Coarse Sand", B::B},
    {4, 0.6, 2, u"gS", u"CSa", B::B},
    {3, 2, 6, u"Feinkies", u"Fine Gravel", B::B},
    {4, 2, 6, u"fG", u"FGr", B::B},
    {2, 0.06, 2, u"Sand-Fraktion", u"sand fraction", B::B},
    {2, 2, 60, u"Kies-Fraktion", u"gravel fraction", B::F},
    {3, 6, 20, u"Mittelkies", u"Middle Gravel", B::F},
    {4, 6, 20, u"mG", u"MGr", B::F},
    {3, 20, 60, u"Grobkies", u"Coarse Gravel", B::F},
    {4, 20, 60, u"gG", u"CGr", B::F},
    {3, 60, R, u"Steine", u"Cobbles", B::F},
    {4, 60, R, u"X", u"Co", B::F},
};

// textIso is nullptr throughout, so only text can be used here. With SkalaMin at 0.01 condition C
// fails, and of the silt labels only the Grobschluff pair, under D, remains.
constexpr Bandbeschriftung kBeschriftung2[] = {
    {1, L, 0.063, u"Schlämmkorn", nullptr, B::A},
    {1, 0.063, R, u"Siebkorn", nullptr, B::B},
    {3, L, 0.002, u"Ton", nullptr, B::C},
    {4, L, 0.002, u"T", nullptr, B::C},
    {3, 0.002, 0.0063, u"Feinschluff", nullptr, B::C},
    {4, 0.002, 0.0063, u"SU1", nullptr, B::C},
    {2, 0.002, 0.063, u"Schluff-Fraktion", nullptr, B::C},
    {3, 0.0063, 0.02, u"Mittelschluff", nullptr, B::C},
    {4, 0.0063, 0.02, u"SU3", nullptr, B::C},
    {3, 0.02, 0.063, u"Grobschluff", nullptr, B::D},
    {4, 0.02, 0.063, u"SU4", nullptr, B::D},
    {3, 0.063, 0.2, u"Feinsand", nullptr, B::E},
    {4, 0.063, 0.2, u"SF2", nullptr, B::E},
    {3, 0.2, 0.63, u"Mittelsand", nullptr, B::E},
    {4, 0.2, 0.63, u"SM2", nullptr, B::E},
    {3, 0.63, 2, u"Grobsand", nullptr, B::B},
    {4, 0.63, 2, u"SG2", nullptr, B::B},
    {3, 2, 6.3, u"Feinkies", nullptr, B::B},
    {4, 2, 6.3, u"KF2", nullptr, B::B},
    {2, 0.063, 2, u"Sand-Fraktion", nullptr, B::B},
    {2, 2, 63, u"Kies-Fraktion", nullptr, B::F},
    {3, 6.3, 20, u"Mittelkies", nullptr, B::F},
    {4, 6.3, 20, u"KM2", nullptr, B::F},
    {3, 20, 63, u"Grobkies", nullptr, B::F},
    {4, 20, 63, u"KG1", nullptr, B::F},
    {3, 63, R, u"Steine", nullptr, B::F},
    {4, 63, R, u"KG2", nullptr, B::F},
};

// Standard 3: the sand and gravel group labels stand over one band of their group.
constexpr Bandbeschriftung kBeschriftung3[] = {
    {1, L, 0.063, u"Schlämmkorn", nullptr, B::A},
    {1, 0.063, R, u"Siebkorn", nullptr, B::B},
    {3, L, 0.002, u"Ton", nullptr, B::C},
    {4, L, 0.002, u"T", nullptr, B::C},
    {3, 0.002, 0.0063, u"Feinschluff", nullptr, B::C},
    {4, 0.002, 0.0063, u"SU1", nullptr, B::C},
    {2, 0.002, 0.063, u"Schluff-Fraktion", nullptr, B::C},
    {3, 0.0063, 0.02, u"Mittelschluff", nullptr, B::C},
    {4, 0.0063, 0.02, u"SU2", nullptr, B::C},
    {3, 0.02, 0.063, u"Grobschluff", nullptr, B::D},
    {4, 0.02, 0.063, u"SU4", nullptr, B::D},
    {3, 0.063, 0.125, u"Feinsand", nullptr, B::E},
    {4, 0.063, 0.125, u"SF1", nullptr, B::E},
    {3, 0.125, 0.25, u"Feinsand", nullptr, B::E},
    {4, 0.125, 0.25, u"SF2", nullptr, B::E},
    {3, 0.25, 0.5, u"Mittelsand", nullptr, B::E},
    {4, 0.25, 0.5, u"SM2", nullptr, B::E},
    {3, 0.5, 1, u"Grobsand", nullptr, B::E},
    {4, 0.5, 1, u"SG1", nullptr, B::E},
    {3, 1, 2, u"Grobsand", nullptr, B::E},
    {4, 1, 2, u"SG2", nullptr, B::E},
    {3, 2, 4, u"Feinkies", nullptr, B::B},
    {4, 2, 4, u"KF1", nullptr, B::B},
    {3, 4, 8, u"Feinkies", nullptr, B::B},
    {4, 4, 8, u"KF2", nullptr, B::B},
    {2, 0.25, 0.5, u"Sand-Fraktion", nullptr, B::B},
    {2, 8, 16, u"Kies-Fraktion", nullptr, B::F},
    {3, 8, 16, u"Mittelkies", nullptr, B::F},
    {4, 8, 16, u"KM1", nullptr, B::F},
    {3, 16, 31.5, u"Mittelkies", nullptr, B::F},
    {4, 16, 31.5, u"KM2", nullptr, B::F},
    {3, 31.5, 63, u"Grobkies", nullptr, B::F},
    {4, 31.5, 63, u"KG1", nullptr, B::F},
    {3, 63, R, u"Steine", nullptr, B::F},
    {4, 63, R, u"KG2", nullptr, B::F},
};

// Standard 4 has symbols only; its name row stays empty. "Schlämmkorn" ends at 0.02 mm when the
// scale reaches below 0.01 mm and at 0.063 mm otherwise; "Siebkorn" starts at 0.02 mm.
constexpr Bandbeschriftung kBeschriftung4[] = {
    {1, L, 0.02, u"Schlämmkorn", nullptr, B::C},
    {1, L, 0.063, u"Schlämmkorn", nullptr, B::NichtC},
    {1, 0.02, R, u"Siebkorn", nullptr, B::B},
    {4, L, 0.002, u"T", nullptr, B::C},
    {4, 0.002, 0.0063, u"SU1", nullptr, B::C},
    {4, 0.0063, 0.01, u"SU2", nullptr, B::C},
    {2, 0.002, 0.063, u"Schluff-Fraktion", nullptr, B::C},
    {4, 0.01, 0.02, u"SU3", nullptr, B::D},
    {4, 0.02, 0.063, u"SU4", nullptr, B::D},
    {4, 0.063, 0.1, u"SF1", nullptr, B::E},
    {4, 0.1, 0.2, u"SF2", nullptr, B::E},
    {4, 0.2, 0.4, u"SM1", nullptr, B::E},
    {4, 0.4, 0.63, u"SM2", nullptr, B::E},
    {4, 0.63, 1, u"SG1", nullptr, B::E},
    {4, 1, 2, u"SG2", nullptr, B::B},
    {4, 2, 4, u"KF1", nullptr, B::B},
    {4, 4, 6.3, u"KF2", nullptr, B::B},
    {2, 0.2, 0.4, u"Sand-Fraktion", nullptr, B::B},
    {2, 10, 20, u"Kies-Fraktion", nullptr, B::F},
    {4, 6.3, 10, u"KM1", nullptr, B::F},
    {4, 10, 20, u"KM2", nullptr, B::F},
    {4, 20, 63, u"KG1", nullptr, B::F},
    {4, 63, R, u"KG2", nullptr, B::F},
};

// The row order is the code order. An index i means Kopfgrenzen[i - 1]: the 6 in the last row is
// kGrenzen4[5], 0.063 mm. The spans refer to static arrays and stay valid for the whole run.
const Fraktionierungstabelle kNormen[4] = {
    {u"DIN 4022 / DIN 14688", kGrenzen1, 5, {2, 8, 11}, kBeschriftung1},
    {u"DIN 19683", kGrenzen2, 5, {2, 8, 11}, kBeschriftung2},
    {u"DIN 18123", kGrenzen3, 5, {2, 10, 15}, kBeschriftung3},
    {u"TGL 23984", kGrenzen4, 6, {2, 12, 17}, kBeschriftung4},
};

} // namespace

// Decides by the scale ends alone, not by the label's own diameters. A scale of 0.01 to 100 mm
// meets every condition but C; one of 1 to 10 mm meets only B and NichtC, because the comparisons
// are strict.
bool bedingungErfuellt(Bandbedingung b, float skalaMin, float skalaMax)
{
    switch (b) {
    case Bandbedingung::A: return skalaMin < 1.0f;
    case Bandbedingung::B: return skalaMax > 1.0f;
    // Compared in single precision: a float SkalaMin of 0.01 equals 0.01f and fails, whereas it
    // would count as smaller than the double 0.01.
    case Bandbedingung::C: return skalaMin < 0.01f;
    case Bandbedingung::D: return skalaMin < 0.1f;
    case Bandbedingung::E: return skalaMax > 0.1f && skalaMin < 1.0f;
    case Bandbedingung::F: return skalaMax > 10.0f;
    // The exact opposite of C, so one of the two Schlämmkorn labels of standard 4 applies and
    // never both.
    case Bandbedingung::NichtC: return !(skalaMin < 0.01f);
    }
    return false;
}

// The pointer leads into static data: the caller does not free it, but has to test it for nullptr.
const Fraktionierungstabelle* fraktionierungstabelle(int16_t norm)
{
    // Without this test a code of 0 would read before kNormen and a code of 5 behind it.
    if (norm < 1 || norm > 4)
        return nullptr;
    return &kNormen[norm - 1];
}

} // namespace diagram
