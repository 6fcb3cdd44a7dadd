#pragma once

// Component numbering of a sample's description: the ten components from stones to clay,
// the symbol slots and grain-size class behind each, and the helpers that empty the
// component tables and build the two component lists.
//
// The tables (AnteileHK, AnteileNK) and lists (HauptkomponentenListe,
// NebenkomponentenListe) themselves live in the petrography state (keys.h).

#include "petrography/keys.h"

#include <QString>

#include <cstdint>

namespace petrography {

// KomponentenIndex: the components numbered from coarse to fine.
constexpr std::int16_t KomponenteSteine = 1;     // stones, 63 to 100 mm
constexpr std::int16_t KomponenteGrobkies = 2;   // coarse gravel
constexpr std::int16_t KomponenteMittelkies = 3; // medium gravel
constexpr std::int16_t KomponenteFeinkies = 4;   // fine gravel
constexpr std::int16_t KomponenteGrobsand = 5;   // coarse sand
constexpr std::int16_t KomponenteMittelsand = 6; // medium sand
constexpr std::int16_t KomponenteFeinsand = 7;   // fine sand
constexpr std::int16_t KomponenteFeinstsand = 8; // finest sand (secondary only, no class)
constexpr std::int16_t KomponenteSchluff = 9;    // silt
constexpr std::int16_t KomponenteTon = 10;       // clay

// Grain-size classes of a record: stones, gG, mG, fG, gS, mS, fS, U, T (positions 0..8).
constexpr int AnzahlKlassen = 9;

// What one component index stands for.
struct Komponente {
    int hauptSlot; // slot of its main-component symbol; 0 = none (finest sand)
    int nebenSlot; // slot of its secondary symbol
    int klasse;    // position 0..8 of its grain-size class; -1 = none (finest sand)
    int blanks;    // blanks after the symbol in an entry of NebenkomponentenListe
};

// The component with index 1..10. Any other index gives an entry without slots
// (0, 0, -1, 0).
const Komponente& komponente(int index);

// Component index whose shares feed the class at position 0..8; 0 outside that range.
int komponenteDerKlasse(int klasse);

// Empties the component tables (every share 0) and both component lists, as at the start
// of every record.
void KomponentenZuruecksetzen(Petrographiezustand& z);

// One entry of NebenkomponentenListe: the grade text, the symbol and two blanks
// (components 1 to 8) or three blanks (silt and clay), e.g. "2fs  ", "3u   ".
QString nebenkomponentenEintrag(const QString& grade, const QString& symbol, int index);

// Adds a main-component symbol to HauptkomponentenListe as the recognition of a description
// does: the first one found gives "A,", every further one is appended as "," + symbol
// ("A,,B" for two).
void hauptkomponenteAnfuegen(QString& liste, const QString& symbol, bool ersteHauptkomponente);

// The note (Programmhinweis) of a record whose description or fractions give no valid main
// component, or too many of them.
QString keineHauptkomponenteHinweis();

} // namespace petrography
