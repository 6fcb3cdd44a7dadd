#pragma once
// The values that the diagram and the data sheet can draw, for the stores of their settings
// dialogs. A typed value outside these limits is treated like a text that does not convert: the
// setting keeps its value (and the next opening shows it again), rather than the next drawing
// failing or drawing nothing.

#include <cstdint>

class QComboBox;
class QLineEdit;

namespace settings::dialogs {

// Font sizes in points: 0 draws invisible text, and sizes far beyond a sheet (zoomed on the
// screen) are refused by the drawing surface. 72 points is the largest size of the usual font
// lists.
inline constexpr int16_t kSchriftMin = 1;
inline constexpr int16_t kSchriftMax = 72;

// Lengths on the page in cm: a sheet or plot of at most 10 m, offsets within 10 m either way
// (A0 paper is 119 cm long); larger numbers overflow the drawing's twip coordinates.
inline constexpr float kLaengeMaxCm = 1000.0f;

// A font size from a list's text (rounded half to even, kSchriftMin ... kSchriftMax).
bool storeFontSize(const QComboBox* list, int16_t& points);

// A width or height in cm: above 0, at most kLaengeMaxCm.
bool storeSizeCm(const QLineEdit* box, float& cm);

// An offset on the page in cm: -kLaengeMaxCm ... kLaengeMaxCm.
bool storeOffsetCm(const QLineEdit* box, float& cm);

// The limits of the logarithmic abscissa in mm, typed into two lists: each must be a limit the
// axis can take, and the diagram needs 0 < minimum < maximum. A limit that fails is refused by
// its field; two limits that do not form a range are refused together, by both names. Returns
// whether anything changed.
bool storeScaleLimits(const QComboBox* minList, const QComboBox* maxList, float& min, float& max);

} // namespace settings::dialogs
