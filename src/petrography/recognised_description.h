#pragma once

// Recognised description of a sample: the main components, then the secondary components by
// falling grade, written in the notation of a description key.

#include <QString>

#include <cstdint>

namespace records {
struct ProbenDatensatz;
}

namespace petrography {

// Builds the recognised description from the two component lists.
//   hauptListe: main symbols separated by commas (may begin or end with a comma, two mains
//               may stand as "A,,B"); replaced by the full list: the main list without one
//               leading and one trailing comma, then "," + symbol + grade digit per secondary
//               by falling grade (digits whatever the key; a double comma stays).
//   nebenListe: entries of grade digit, symbol and blanks ("4fs  3gs  "); every entry used is
//               overwritten with five blanks.
//   key:        notation written: 3, 4 and 5 replace the grade digits by the key's marks,
//               2 writes the run-together English notation (secondaries first, without marks,
//               main components last), any other key keeps the digits.
// Examples: "mS," + "4fs  3gs  " gives "mS,fs4,gs3" (key 1), "mS,fs*,gs" (key 3);
// key 2 with "MSa," + "4fsa  2cgr  " gives "fsacgrMSa".
QString erkanntePetrographieText(QString& hauptListe, QString& nebenListe, std::int16_t key);

// Builds the recognised description and writes it into the record's ErkanntePetrographie
// (cut to 255 characters, blank-padded); the lists change as above.
void ErkanntePetrographieBilden(records::ProbenDatensatz& datensatz, QString& hauptListe, QString& nebenListe,
                                std::int16_t key);

} // namespace petrography
