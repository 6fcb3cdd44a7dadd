#pragma once

// The four stages of a calculation command over one range of records of the work file, each
// stage reading and writing every record of the range before the next one starts.

#include <cstdint>

namespace petrography {

// Computes records first to last of the work file from their descriptions or measured class
// fractions, in this order:
//   1. pre-treatment of the descriptions (VorbehandlungPetrographie), which also resets the
//      results of every record;
//   2. component recognition of the records with a description (KomponentenerkennungPetrographie);
//   3. description from class fractions of the records with measured fractions
//      (PetrographieAusKornverteilung);
//   4. the calculation (calc::BerechneDatensaetze) with its progress window, its cancel button
//      and its closing message.
// The stages hand each other nothing but the records in the work file. The commands that
// compute the current record (first = last) and all records (1 to AnzahlDatensaetze) call it.
void DatensaetzeVollstaendigBerechnen(std::int32_t first, std::int32_t last);

}  // namespace petrography
