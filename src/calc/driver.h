#pragma once
// The calculation stage over a range of records of the work file: each record is read into the
// record buffer, computed (computeRecord), marked computed and written back by its number. The
// run reports the record and the share done to the progress service; a cancel request
// (BerechnungAbbrechen) is asked about before the next record. A normal run ends with the message
// "Berechnung abgeschlossen!".
#include <QString>

#include <cstdint>

namespace calc {

// Computes records first ... last of the work file (both included; nothing when first > last).
// first = last computes that one record without bar and cancel button. Holds a BusyGuard while
// it runs. Precondition: the work file is open and holds the records of the range.
void BerechneDatensaetze(int32_t first, int32_t last);

// Requests a stop of the running calculation (the click handler of "Abbrechen"); the run asks
// before its next record.
void BerechnungAbbrechen();

// -1 while a stop is requested, else 0. Reset by every start of BerechneDatensaetze.
int16_t AbbruchAngefordert();

// Clears a stop request (other long operations that show the cancel button, before and after).
void AbbruchZuruecksetzen();

// Elapsed time as the time of day "hh:mm:ss" (whole seconds, from midnight; a day wraps).
QString elapsedText(double seconds);

// Text of the progress label for record i: "Datensatz i" for a single record, else
// "Datensatz i von N  (P %)  hh:mm:ss" with P = i * 100 / N in the pattern "0.0". Empty when
// the share cannot be computed (N = 0).
QString progressLabel(int32_t i, int32_t count, bool singleRecord, double elapsedSeconds);

} // namespace calc
