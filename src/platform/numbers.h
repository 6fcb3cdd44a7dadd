#pragma once
// Number rounding, formatting and parsing as the program's users see numbers: in their locale
// (German decimal comma and no group separator where the system locale is German, C or POSIX).
#include <QChar>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <string_view>

namespace platform {

// The locale for number texts: German when the system locale is German or has no language
// (C / POSIX, as on servers), else the system locale. The program sets it as Qt's default at start.
QLocale userLocale();

// The decimal separator of the current default locale (',' with German settings).
QChar decimalSeparator();

// Nearest integer, ties to even (2.5 -> 2, 3.5 -> 4). Non-finite values give 0.
double roundHalfEven(double value);

// Conversion to a 16-bit / 32-bit integer: ties to even, clamped to the type's range, 0 for NaN.
int16_t toInt16(double value);
int32_t toInt32(double value);

// The value that a pattern with `decimals` places ("0.000" for 3) shows: the decimal value of
// `value` (15 significant digits) rounded half away from zero. 1.23456 -> 1.235, 2.0005 -> 2.001.
double roundDecimals(double value, int decimals);

// The texts the user reads when a computation divides by zero or a result overflows its type.
QString divisionByZeroText(); // "Division durch Null"
QString overflowText();       // "Überlauf"

// Text of the pattern "0.000" (decimals = 3) in the user's locale, e.g. "1,235".
QString formatPattern(double value, int decimals);

// The same pattern for a result that must never read as 0 when it is not 0: a value the pattern
// shows with a digit that is not 0 reads as formatPattern writes it ("0,03" for 0.034 at 2
// places, "0,005" for 0.0049 at 3); one the pattern would show as zeros gets the fewest further
// places that show its first significant digit (0.0049 at 2 -> "0,005", 0.0012 -> "0,001",
// 0.04 at 1 -> "0,04"). A value that would need more than six places, or one of 10^15 or more
// (beyond the digits the pattern can show), is written with an exponent ("1,2E-07"). 0 itself
// reads as the pattern writes it ("0,00").
QString formatPatternNonZero(double value, int decimals);

// The places formatPatternNonZero writes `value` with at `decimals` places: `decimals`, or more
// for a value the pattern would show as zeros (0.0049 at 2 -> 3); above six the value is written
// with an exponent.
int placesNonZero(double value, int decimals);

// formatPatternNonZero with at least `places` places, as the two ends of a range take the same
// places (0.5 beside 0.0012 at 2 places -> "0,500"): up to six places, and no more than the seven
// significant digits of a single-precision result. A value that itself needs the exponent form
// keeps it.
QString formatPatternNonZero(double value, int decimals, int places);

// General number text of a single-precision value: 7 significant digits, trailing zeros dropped,
// plain for 0.0001 <= |v| < 10^7, else mantissa "E" sign and two or more exponent digits
// (0.00001 -> "1E-05"), locale decimal separator, no group separator, zero gives "0".
QString formatGeneral(float value);

// The same rule for a double-precision value: 15 significant digits, plain below 10^15.
QString formatGeneralDouble(double value);

// Scientific text with `decimals` mantissa places and a signed two-digit exponent, rounded half
// away from zero on the decimal value: formatScientific(0.000123, 2) -> "1,23E-04".
QString formatScientific(double value, int decimals);

// Reads a number written with '.' as decimal point and an optional exponent ("-2.5e-3", "+.5"),
// as the program writes numbers for itself; independent of every locale, also of the C
// library's. The whole text must be the number. False, with value 0, when it is not or when it
// lies beyond the range of a double (an underflow counts as beyond it too).
bool parsePlainNumber(std::string_view text, double& value);

// Reads a number typed by the user in the user's locale. "0,063" is 0.063 with German settings;
// "0.063" is rejected there (not silently read as 63). Blanks around the number are ignored.
// Returns 0 and sets *ok = false when the text is not a number.
double parseNumber(const QString& text, bool* ok = nullptr);

} // namespace platform
