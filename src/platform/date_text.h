#pragma once
// Date values as the program keeps them in its settings: a day number counted from
// 30 December 1899 (day 0), the fraction being the time of day.
#include <QString>

namespace platform {

// Text of a date value in the user's short date format with a four-digit year ("24.03.2025"
// with German settings), followed by the time of day ("24.03.2025 14:30:00") only when the time
// is not midnight; day 0 shows the time alone ("00:00:00"). A value that is not a finite number
// or lies outside the years 100 to 9999 gives "".
QString formatDateValue(double tagesnummer);

// Reads a date typed by the user in the order of the user's short date format (day, month, year
// with German settings), the parts separated by '.', '/' or '-', optionally followed by a time of
// day "14:30" or "14:30:45" (with "AM" / "PM" where the locale writes them); a time alone is a
// time on day 0. A year of one or two digits lies in 1930 ... 2029 ("1.2.24" is 1 February 2024),
// three or four digits are the year itself (100 ... 9999). Every text formatDateValue writes reads
// back to its value. False, with `tagesnummer` untouched, for a text that is no date ("", "31.2.24",
// "morgen").
bool parseDateValue(const QString& text, double& tagesnummer);

} // namespace platform
