#pragma once

// The four stages of a calculation command over one range of records of the work file. The
// pre-treatment and the calculation each go through the whole range before the next stage
// starts; the recognition and the description from class fractions share one pass.

#include <cstdint>
#include <functional>

namespace petrography {

// The stages in their order, as the hook of DatensaetzeVollstaendigBerechnen names them.
enum class Rechenstufe {
    Vorbehandlung,        // pre-treatment of the descriptions
    Komponentenerkennung, // component recognition and description from class fractions
    Berechnung,           // the calculation with its own progress window
};

// Computes records first to last of the work file from their descriptions or measured class
// fractions, in this order:
//   1. pre-treatment of the descriptions (VorbehandlungPetrographie), which also resets the
//      results of every record;
//   2. component recognition of the records with a description (as
//      KomponentenerkennungPetrographie does it);
//   3. description from class fractions of the records with measured fractions (as
//      PetrographieAusKornverteilung does it), in the same pass as 2: each record goes through
//      2 and then 3 before the next one is read, which gives the records that 2 and then 3
//      over the whole range give;
//   4. the calculation (calc::BerechneDatensaetze) with its progress window, its cancel button
//      and its closing message.
// The stages hand each other nothing but the records in the work file. The commands that
// compute the current record (first = last) and all records (1 to AnzahlDatensaetze) call it.
// `beforeStage`, when set, runs before each stage (the all-records command shows the stage in
// its progress window there).
void DatensaetzeVollstaendigBerechnen(std::int32_t first, std::int32_t last,
                                      const std::function<void(Rechenstufe)>& beforeStage = {});

} // namespace petrography
