#pragma once

// Key check of a description during the pre-treatment: notes in the remarks when a
// description converted faultily from an older key is read with that key's grades.

#include <QString>

#include <cstdint>

namespace petrography {

// Adds, newest first, "Fehlerhafte Konvertierung von ... zu(m) Symbolschlüssel berücksichtigt"
// to remarks when KonvertierungBeruecksichtigen is -1 and the chosen key is 3 (DIN 4022-1)
// or 4 (TGL 24408/05). key is the active key of the key load (1 for a converted key 4);
// the description is only read. Never changes anything else.
void SchluesselPruefen(std::int16_t& key, QString& remarks, const QString& description);

} // namespace petrography
