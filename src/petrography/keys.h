#pragma once

// Description keys: the six notations of a petrographic description, the
// component symbols of each key, the qualifier marks per key, and the key load
// that puts the symbols and marks of the key in force into program-wide state.
//
// Also holds the one program-wide petrography state (symbol table in force,
// component tables and lists of the record worked on last).

#include <QString>

#include <array>
#include <cstdint>

namespace petrography {

// Key numbers as stored and passed around (there is no key 6).
constexpr std::int16_t SchluesselSymbolGeologie = 1; // symbol key of DIN 4022 (SEP)
constexpr std::int16_t SchluesselDin14688 = 2;       // English symbols of DIN EN ISO 14688-1
constexpr std::int16_t SchluesselDin4022 = 3;        // DIN 4022-1 / DIN 4023
constexpr std::int16_t SchluesselTgl24408 = 4;
constexpr std::int16_t SchluesselTgl23984 = 5;
constexpr std::int16_t SchluesselProzente = 7; // DIN 4022 symbols with percentages

// Number of symbol slots; slots are numbered 1 to 31 (1-15 main, 16-31 secondary components).
constexpr int AnzahlSymbole = 31;
constexpr int ErsterNebenSlot = 16;

// Slot numbers of the symbol table, named by the fraction they hold.
// The key-1 symbol is given in the comment.
enum Slot : int {
    SlotClay = 1,             // T
    SlotFineSilt = 2,         // fU
    SlotMediumSilt = 3,       // mU
    SlotCoarseSilt = 4,       // gU
    SlotSilt = 5,             // U
    SlotFineSand = 6,         // fS
    SlotMediumSand = 7,       // mS
    SlotCoarseSand = 8,       // gS
    SlotSand = 9,             // S
    SlotFineGravel = 10,      // fG
    SlotMediumGravel = 11,    // mG
    SlotCoarseGravel = 12,    // gG
    SlotGravel = 13,          // G
    SlotFineStones = 14,      // fX (stones of the class 63 to 100 mm)
    SlotStones = 15,          // X
    SlotClaySec = 16,         // t
    SlotFineSiltSec = 17,     // fu
    SlotMediumSiltSec = 18,   // mu
    SlotCoarseSiltSec = 19,   // gu
    SlotSiltSec = 20,         // u
    SlotFineSandSec = 21,     // fs
    SlotFinestSandSec = 22,   // ffs (keys 1, 3 and 7 only)
    SlotMediumSandSec = 23,   // ms
    SlotCoarseSandSec = 24,   // gs
    SlotSandSec = 25,         // s
    SlotFineGravelSec = 26,   // fg
    SlotMediumGravelSec = 27, // mg
    SlotCoarseGravelSec = 28, // gg
    SlotGravelSec = 29,       // g
    SlotFineStonesSec = 30,   // fx
    SlotStonesSec = 31,       // x
};

// Component numbering of the component tables, coarse to fine (0 unused).
constexpr int AnzahlKomponenten = 10;
// Estimates: 1 lower, 2 mean, 3 upper (0 unused).
constexpr int VarianteUG = 1;
constexpr int VarianteMittel = 2;
constexpr int VarianteOG = 3;

// Shares of the components in %, indexed [KomponentenIndex 0..10][Variante 0..3];
// index 0 of either dimension is never used.
using Komponententabelle = std::array<std::array<float, 4>, AnzahlKomponenten + 1>;

// The program-wide petrography state. One instance, reached through zustand().
struct Petrographiezustand {
    // Symbols of the key loaded last, slots 1..31 (index 0 unused); empty until the first key load.
    std::array<QString, AnzahlSymbole + 1> KomponentenSymbole;

    // Component tables and lists of the record worked on last.
    Komponententabelle AnteileHK{}; // main components, %
    Komponententabelle AnteileNK{}; // secondary components, %
    QString HauptkomponentenListe;
    QString NebenkomponentenListe;
};

// The one petrography state of the program.
Petrographiezustand& zustand();
// Puts the petrography state back to its start values (empty symbols, zero tables); for tests.
void zustandZuruecksetzen();

// Symbol in the given slot of the symbol table in force; empty for a slot outside 1..31.
QString symbol(int slot);

// Symbol of the given slot in the constant table of the given key; empty where the key
// has no symbol (slot 22 of keys 2, 4, 5), for a slot outside 1..31 or an unknown key.
QString SchluesselSymbol(std::int16_t key, int slot);

// Caption of a key as the settings dialog names it ("Symbolschlüssel Geologie (SEP)" ...);
// empty for an unknown key.
QString SchluesselBezeichnung(std::int16_t key);

// Name of a qualifier grade 1..5 ("sehr schwach" ... "sehr stark"); empty otherwise.
QString ZusatzzeichenStufeName(int grade);

// Mark of grade 1..5 that the key load writes for key 1..5 ("1".."5" for key 1,
// "'" and "*" for keys 2 and 3 ...). Empty for key 7, an unknown key or grade.
QString SchluesselZusatzzeichen(std::int16_t key, int grade);

// Mark of grade 1..5 currently in force (the settings' ZusatzzeichenKuerzel); empty otherwise.
QString Zusatzzeichen(int grade);

// The active key of the pre-treatment: the chosen key (settings::GewaehlterSchluessel()),
// except that key 4 is read as key 1 when KonvertierungBeruecksichtigen is -1.
std::int16_t AktiverSchluessel();

// ---- Text operations shared by the petrography steps -------------------------------
// All comparisons are case-sensitive, by character code.

// Replaces every occurrence of needle in text by replacement, scanning the original text
// once from the left (a replacement never takes part in a later match). An empty needle
// changes nothing.
QString replaceEvery(const QString& text, const QString& needle, const QString& replacement);

// Character at the 0-based position pos, or a null QChar when pos lies outside the text.
QChar charAt(const QString& text, qsizetype pos);

// Key 2 writes its components run together ("grSa", "saFGr"); this splits them with commas:
// a comma goes before every letter of `symbolStarts` (each replaced in the order given), after
// every grade mark "*" and "'", before "S" unless a sand symbol with its fraction prefix ("FS",
// "MS", "CS") already stands apart, before "Gr" likewise unless "FGr", "MGr" or "CGr" does, and
// in front of the text; runs of commas become one. The pre-treatment starts symbols at the
// capitals "FMC", the recognition also at the lower-case "fmc".
QString key2Trennen(const QString& text, QStringView symbolStarts);

// Key load: sets key to the active key, fills the symbol table with that key's symbols
// (slot 22 is left as it was for keys 2, 4 and 5) and, for keys 1 to 5, writes the key's
// five qualifier marks into the settings. Key 7 leaves the marks as they are.
void BeschreibungsSchluesselLaden(std::int16_t& key);

} // namespace petrography
