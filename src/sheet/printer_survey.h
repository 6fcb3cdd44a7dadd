#pragma once
// The printer and paper survey: which of the ISO formats A5 to A0 every installed printer can
// print. The paper-size codes are not trusted: each code of a fixed list is set on each printer
// in turn, the page the printer then reports is measured and the format recognised from its
// width and height. The result goes into the survey lists of the program state (DruckerName,
// PapierFormatText, PapierBreiteMm, PapierHoeheMm, PapierGroesseCode; entries from index 1 on),
// from which the page setup fills its printer and paper lists.
#include <QString>

#include <array>
#include <cstdint>

namespace sheet {

// One row of the recognition table: a format text and its closed windows (mm, bounds included)
// of width and height, in portrait terms.
struct Papierformat {
    const char* text;
    float breiteVon, breiteBis, hoeheVon, hoeheBis;
};

// "Papierformate": A5, A4, A3, A2, A1, A0 in this order.
const std::array<Papierformat, 6>& Papierformate();

// The text of the first format whose windows hold w and h (mm); empty when none does.
QString PapierformatErkennen(float breiteMm, float hoeheMm);

// The paper-size codes tried, in this order.
inline constexpr std::array<int16_t, 11> kGepruefteCodes{8, 9, 11, 24, 25, 26, 257, 269, 270, 271, 272};

// Twips per millimetre of the page measure (rounded, not 1440 / 25.4).
inline constexpr double kTwipsProMm = 56.7;

// Runs the survey over every installed printer, with the progress window showing the printer
// being asked. Leaves the last printer current, with the last code it accepted. Entries of one
// printer follow each other, each format once per printer, from the first code that gave it.
void DruckerPruefen();

} // namespace sheet
