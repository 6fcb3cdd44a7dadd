#pragma once

// Description from measured class fractions: records whose class percentages were measured
// (data kind 2) get their main and secondary components, their completed class fractions and
// a recognised description from the measured mean-estimate fractions.

#include <QString>

#include <cstdint>

namespace records {
struct ProbenDatensatz;
}

namespace petrography {

// Role of a measured class fraction x (%): 0 no component (x <= 0, or not a finite number),
// 1 to 5 the grade of a secondary component (up to 5, 15, 25, 35 and below 40 %),
// 6 a main component (40 % and more).
int gradDerFraktion(float x);
constexpr int RolleHauptkomponente = 6;

// Works on one record in memory, with the component tables and lists of the petrography
// state. A record of data kind other than 2 is left untouched and the result is false; for a
// record of data kind 2 the result is true (the caller writes it back):
// - no class of 40 % or more: Programmhinweis becomes "Keine gültige Hauptkomponente";
// - more than two: Programmhinweis becomes "Zu viele Hauptkomponenten";
//   in both cases nothing else of the record changes;
// - else the shares are completed to 100 % by UeberschreitungRegel, written as the class
//   fractions of the three estimates (estimates 1 and 3 become 0) and the recognised
//   description is written with grade digits.
bool beschreibungAusFraktionen(records::ProbenDatensatz& datensatz);

// Runs beschreibungAusFraktionen over records erster..letzter of the work file, reading each
// into the record buffer and writing back those of data kind 2. Nothing when erster > letzter.
void PetrographieAusKornverteilung(std::int32_t erster, std::int32_t letzter);

} // namespace petrography
