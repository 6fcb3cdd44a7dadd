#pragma once

#include "calc/curve.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Texts derived from the mean estimate of a sample: the grain-size code number after DIN 4022,
// the shares of the 16 phi classes and the frost class after ZTVE-StB 97. Numbers are written
// in the user's locale (at most seven significant digits, decimal comma in German).

namespace calc {

// Number of phi classes, from above 64 mm down to 0.00195 ... 0.0039 mm.
inline constexpr int kPhiKlassenAnzahl = 16;

// Code number "( T / U / S / G )" of the class fractions in % (record order: stones, gG, mG,
// fG, gS, mS, fS, U, T); S and G are the sums of the sand and of the gravel classes, stones take
// no part. When `sysCalcP` is not -1 (switch off) the text is "0".
QString Kornkennzahl(const std::array<float, 9>& fraktionen, std::int16_t sysCalcP);

// The same with the switch `SysCalcP` of the settings.
QString Kornkennzahl(const std::array<float, 9>& fraktionen);

// Shares in % of the 16 phi classes of a curve: entry 0 is the part above 64 mm, entry k the
// part between the diameters k and k - 1 of the row 64, 32, 16 ... 0.0039, 0.00195 mm.
// The part finer than 0.00195 mm is not included. A class through which the curve passes as
// much as through the class above, to one step of the passing's single precision, holds 0, not
// that step or the rounding residue of the subtraction; no share is negative.
std::array<float, kPhiKlassenAnzahl> phiClassShares(const Kornsummenkurve& kurve);
// The same from the curve's passings (%) at the 16 diameters 64, 32 ... 0.00195 mm, as 32-bit
// values.
std::array<float, kPhiKlassenAnzahl> phiClassShares(const std::array<float, kPhiKlassenAnzahl>& passings);

// The 16 phi-class texts of a curve (the shares as number texts).
std::array<QString, kPhiKlassenAnzahl> PhiKlassen(const Kornsummenkurve& kurve);

// Frost class of a soil group: "F1", "F2" or "F3" by the first two letters of `bodengruppe`
// under the scheme "ZTVE-StB 97"; "0" when `sysCalcFrost` is not -1 (switch off). Empty
// (the record's field is left as it is) when the letters match no class or the scheme is
// another one.
std::optional<QString> Frostsicherheit(const QString& bodengruppe, std::int16_t sysCalcFrost,
                                       const QString& frostVerfahren);

// The same with the settings `SysCalcFrost` and `FrostVerfahren`.
std::optional<QString> Frostsicherheit(const QString& bodengruppe);

} // namespace calc
