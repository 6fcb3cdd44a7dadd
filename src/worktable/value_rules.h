#pragma once
// The value rules of the work table's number columns, independent of the C library's locale.
#include <QString>

namespace worktable {

// Text of a kf value in the pattern "###e+#": a mantissa of up to three digits without decimals
// (the value's first three significant digits, rounded half away from zero, trailing zeros
// dropped), a lower-case "e", the exponent's sign and its digits without leading zeros.
// 0.000123 -> "123e-6", 0.0025 -> "25e-4", 1.5 -> "15e-1". Zero and non-finite values give "0".
QString kfPatternText(float value);

// The number that kfPatternText(value) denotes: 0.000123f -> 0.000123.
double kfColumnValue(float value);

// The value the pattern "0.000" shows, as a number: half away from zero on the decimal value
// (0.0625 -> 0.063, -0.0625 -> -0.063). Non-finite values give 0.
double roundedColumnValue(float value);

// The value unchanged; a non-finite value gives 0, so that it never reaches the table.
double plainColumnValue(float value);

} // namespace worktable
