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

} // namespace platform
