#pragma once
// Number rounding, formatting and parsing as the program's users see numbers: in their locale
// (German decimal comma and no group separator where the system locale is German, C or POSIX).
#include <QChar>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <string>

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

// Text of the pattern "0.000" (decimals = 3) in the user's locale, e.g. "1,235".
QString formatPattern(double value, int decimals);

// General number text of a single-precision value: 7 significant digits, trailing zeros dropped,
// plain for 0.0001 <= |v| < 10^7, else mantissa "E" sign and two or more exponent digits
// (0.00001 -> "1E-05"), locale decimal separator, no group separator, zero gives "0".
QString formatGeneral(float value);

// The same rule for a double-precision value: 15 significant digits, plain below 10^15.
QString formatGeneralDouble(double value);

// Scientific text with `decimals` mantissa places and a signed two-digit exponent, rounded half
// away from zero on the decimal value: formatScientific(0.000123, 2) -> "1,23E-04".
QString formatScientific(double value, int decimals);

// Reads a number written by the program itself with '.' as decimal point ("-1.5", "+2e-3",
// ".5"), whatever the C library's locale: strtod would read "0.5" as 0 under a German locale
// once Qt has set the locale from the environment. Text after the number is ignored; 0 when no
// number begins the text or it is out of range.
double parsePlainNumber(const std::string& text);

// Reads a number typed by the user in the user's locale. "0,063" is 0.063 with German settings;
// "0.063" is rejected there (not silently read as 63). Blanks around the number are ignored.
// Returns 0 and sets *ok = false when the text is not a number.
double parseNumber(const QString& text, bool* ok = nullptr);

} // namespace platform
