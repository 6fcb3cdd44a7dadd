#pragma once

// Class fractions of the three estimates from the finished component tables: for each of the
// nine grain-size classes and each estimate, the share of the class's component as main
// component plus its share as secondary component, rounded to two decimals (%).

#include "petrography/keys.h"

namespace records {
struct ProbenDatensatz;
}

namespace petrography {

// Rounds a class fraction (%) to two decimals: x * 100 (in double) to the nearest integer,
// halves to even, then / 100. 10.125 -> 10.12, 10.375 -> 10.38, 12.345f -> 12.35.
// When x * 100 lies outside the 16-bit range the value stays unrounded; a non-finite value
// gives 0.
float aufHundertstelRunden(float x);

// Class fraction (%) of the class at position 0..8 (stones, gG, mG, fG, gS, mS, fS, U, T) in
// estimate v (1..3): main plus secondary share of its component, rounded to two decimals.
// The finest sand (component 8) feeds no class.
float klassenanteil(const Komponententabelle& hk, const Komponententabelle& nk, int klasse, int v);

// Writes all 27 class fractions of the three estimates from the given tables into the record.
void fraktionenSchreiben(const Komponententabelle& hk, const Komponententabelle& nk,
                         records::ProbenDatensatz& datensatz);

// The same from the tables of the petrography state.
void KomponentenInFraktionen(records::ProbenDatensatz& datensatz);

} // namespace petrography
