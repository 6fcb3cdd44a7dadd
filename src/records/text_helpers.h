#pragma once
// Helpers for the fixed-length texts of the record.
#include <QString>

namespace records {

// Turns every NUL character into a blank and, when a NUL or a blank was found, removes leading
// and trailing blanks. Changes the argument the same way and returns it.
QString TextBereinigen(QString& text);

// Reads a number from a text that may use a decimal comma and may be preceded by "<"
// ("1,5" -> 1.5, "<0,063" -> 0.063, "12,5 m" -> 12.5, "ca. 5" -> 0). Never fails: 0 when no
// number begins the text. Independent of the user's locale.
float ZahlAusText(const QString& text);

} // namespace records
