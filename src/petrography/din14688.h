#pragma once

// Short notation of DIN EN ISO 14688-1 for the recognised components of a sample: English
// symbols written together, secondary components in lower case first, main components last.

#include "petrography/keys.h"

#include <QString>

#include <cstdint>

namespace petrography {

// Converts a component list (main symbols, then secondary symbols each followed by its grade
// digit, separated by commas; two mains may stand as "A,,B") into the DIN EN ISO 14688-1
// notation. Grade digits 1 to 5 are dropped, at most eight components are taken, and the
// components are written in reverse order: "mS,fs4,gs3" gives "csafsaMSa", "fG,,mS,gs3" gives
// "csaMSaFGr". A list of at most four characters (after the digits are dropped and a comma is
// appended) keeps only its first component: "T,u3" gives "Cl".
//
// `key` is the notation the list is written in: keys 1, 3 and 7 (DIN 4022 symbols) are
// converted by the DIN 4022 rules; key 2 is already in English symbols, which pass unchanged;
// the symbols of keys 4 and 5 are first read as the DIN 4022 symbol of the same slot.
QString PetrographieNachDIN14688(const QString& liste, std::int16_t key = SchluesselSymbolGeologie);

} // namespace petrography
