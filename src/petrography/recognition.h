#pragma once

// Component recognition: reads the pre-treated description of a record (Vorbehandlung) in the
// notation of the chosen description key, finds its one or two main components and its
// secondary components with their qualifier grades, and turns them into the class fractions
// of the three estimates, the recognised description and its DIN EN ISO 14688 notation.
// A description without a usable main component is rejected with a remark and gets no
// fractions.

#include "petrography/keys.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace records {
struct ProbenDatensatz;
}

namespace petrography {

// Prepares a recognition run: takes the chosen key from the settings, sets the qualifier table
// for it (keys 1 to 5; key 7 keeps the table in force) and returns the key the descriptions are
// read in. With KonvertierungBeruecksichtigen = -1, keys 3 and 4 get their grade ranges once
// more and are read as key 1. Uses the component symbols of the last key load (the
// pre-treatment loads them).
std::int16_t ErkennungVorbereiten();

// What the recognition of one record did.
struct Erkennungsergebnis {
    // The record was worked on (data kind 1 and a pre-treated text, or key 2) and is to be
    // written back, also when it was rejected.
    bool verarbeitet = false;
    // Rejected: only the remarks changed.
    bool abgelehnt = false;
    std::int16_t n = 0;      // number of main components found
    std::int16_t erste = 0;  // component index of the first (coarser) main component, 0 = none
    std::int16_t zweite = 0; // component index of the last further main component, 0 = none
    // The working text, framed by commas, as the secondary components were read from it
    // (after the silt merge and the rewriting of keys 2 and 4).
    QString text;
    // The component lists and the secondary shares (%) as the recognition found them, before
    // the shares were completed and the recognised description consumed the lists.
    QString hauptkomponenten;
    QString nebenkomponenten;
    Komponententabelle nebenanteile{};
};

// Recognises one record in memory, in the key ErkennungVorbereiten returned, with the component
// tables and lists of the petrography state. Touches no file. A record of data kind other
// than 1, or with an empty pre-treated text (keys other than 2), is left unchanged. Otherwise:
// Vorbehandlung is stored cleaned; then either a rejection remark is put in front of
// Programmhinweis, or the class fractions of the three estimates, ErkanntePetrographie and
// DIN14688 ("0" while SysCalcPetro14688 is off) are written. Key 7 takes the percentages of
// the text as the mean class fractions and writes the text itself as ErkanntePetrographie.
Erkennungsergebnis datensatzErkennen(records::ProbenDatensatz& datensatz, std::int16_t key);

// Recognises records first to last of the work file: prepares the run once, then reads each
// record into ProbenPuffer and writes back every record it worked on under the same number.
// Nothing when first > last; numbers outside the work file are skipped, and a record that
// cannot be read is not written. `danach`, when given, works on each record in the same pass
// right after its recognition (true when it changed the record, which is then written too):
// the calculation command describes the records with measured fractions there, so that each
// record is read once for both.
void KomponentenerkennungPetrographie(std::int32_t first, std::int32_t last,
                                      const std::function<bool(records::ProbenDatensatz&)>& danach = {});

} // namespace petrography
