#pragma once

// Main-component shares: completes the component tables of one record so that each
// estimate adds up to 100 %, with a floor of 40 % per main component for descriptions and
// the user's rule for measured class fractions above 100 %.

#include "petrography/keys.h"

#include <cstdint>

namespace records {
struct ProbenDatensatz;
}

namespace petrography {

// Mode of a description: estimates 1, 2 and 3 are completed. Any other mode (the callers
// pass ModusKornverteilung) means measured class fractions, estimate 2 alone.
constexpr std::int16_t ModusBeschreibung = -1;
constexpr std::int16_t ModusKornverteilung = 0;

// Completes the shares in hk (main components) and nk (secondary components), in %.
//   n:      number of main components (1 or 2)
//   erste:  component index of the first main component (description: the coarser;
//           measured fractions: the one with the larger share)
//   zweite: component index of the second main component, 0 when there is only one
//   modus:  ModusBeschreibung or any other value for measured class fractions
//   regel:  the rule for measured fractions above 100 %: 1 reduce only the secondaries,
//           2 reduce only the main components, 3 reduce all; any other value reduces nothing.
// Measured shares are never made negative: where the group that a rule reduces cannot absorb
// the excess, that group goes to 0 and the other group is scaled to 100 % in its measured
// proportion.
void anteileVervollstaendigen(Komponententabelle& hk, Komponententabelle& nk, std::int16_t n, std::int16_t erste,
                              std::int16_t zweite, std::int16_t modus, std::int16_t regel);

// The same on the tables of the petrography state, with the rule UeberschreitungRegel of the
// settings; afterwards the record's Reduktionsregel holds that rule, whatever its value.
void HauptkomponentenAnteile(records::ProbenDatensatz& datensatz, std::int16_t n, std::int16_t erste,
                             std::int16_t zweite, std::int16_t modus);

} // namespace petrography
