#pragma once

// Soil group after DIN 18196 from the class fractions and the grading of a sample.

#include <array>

#include <QString>

namespace calc {

// Grading class from the uniformity U and the curvature Cc: 1 narrowly graded (U < 6),
// 2 widely graded (U >= 6 and 1 < Cc < 3), 3 gap graded (U >= 6 otherwise).
int Abstufungsklasse(float U, float Cc);

// Soil group text, e.g. "SE - enggestufte Sande", from the class fractions (%) in the
// record's order stones, gG, mG, fG, gS, mS, fS, U (silt), T (clay) and U, Cc of the curve.
// Fines F = clay + silt: F < 5 % coarse soil by grading, 5 % <= F <= 40 % mixed soil
// (starred from 15 %), F > 40 % "bindiges Sediment". Sand S = fS + mS + gS: S < 60 %
// gives the gravel groups, S >= 60 % the sand groups; silt >= clay gives the silt groups.
QString BodengruppeDIN18196(float U, float Cc, const std::array<float, 9>& fraktionen);

// The same with the mean estimate's class fractions of the record buffer.
QString BodengruppeDIN18196(float U, float Cc);

} // namespace calc
