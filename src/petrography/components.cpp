/*
 * Ties each component index to its symbol slots, grain-size class and blank padding through one
 * constant table, which is read in both directions: index to entry and class to index. The
 * remaining functions empty or extend tables and lists that the caller owns. Lists only grow here,
 * so KomponentenZuruecksetzen has to run before a new record's components are added.
 */
#include "petrography/components.h"

#include <array>

namespace petrography {

namespace {

// Index 0 is the entry for every index outside 1..10.
constexpr std::array<Komponente, AnzahlKomponenten + 1> kKomponenten{{
    {0, 0, -1, 0},
    {SlotFineStones, SlotFineStonesSec, 0, 2},     // 1 stones: fX / fx
    {SlotCoarseGravel, SlotCoarseGravelSec, 1, 2}, // 2 gG / gg
    {SlotMediumGravel, SlotMediumGravelSec, 2, 2}, // 3 mG / mg
    {SlotFineGravel, SlotFineGravelSec, 3, 2},     // 4 fG / fg
    {SlotCoarseSand, SlotCoarseSandSec, 4, 2},     // 5 gS / gs
    {SlotMediumSand, SlotMediumSandSec, 5, 2},     // 6 mS / ms
    {SlotFineSand, SlotFineSandSec, 6, 2},         // 7 fS / fs
    {0, SlotFinestSandSec, -1, 2},                 // 8 finest sand: ffs, no class
    {SlotSilt, SlotSiltSec, 7, 3},                 // 9 U / u
    {SlotClay, SlotClaySec, 8, 3},                 // 10 T / t
}};

} // namespace

const Komponente& komponente(int index)
{
    if (index < 1 || index > AnzahlKomponenten)
        return kKomponenten[0];
    return kKomponenten[static_cast<std::size_t>(index)];
}

int komponenteDerKlasse(int klasse)
{
    for (int k = 1; k <= AnzahlKomponenten; ++k) {
        // The sign check keeps klasse -1 from matching the finest sand at index 8, which has no
        // class. Class 7 passes over that entry and gives 9.
        if (kKomponenten[static_cast<std::size_t>(k)].klasse == klasse && klasse >= 0)
            return k;
    }
    return 0;
}

void KomponentenZuruecksetzen(Petrographiezustand& z)
{
    z.AnteileHK = Komponententabelle{};
    z.AnteileNK = Komponententabelle{};
    z.HauptkomponentenListe.clear();
    z.NebenkomponentenListe.clear();
}

QString nebenkomponentenEintrag(const QString& grade, const QString& symbol, int index)
{
    return grade + symbol + QString(komponente(index).blanks, QLatin1Char(' '));
}

void hauptkomponenteAnfuegen(QString& liste, const QString& symbol, bool ersteHauptkomponente)
{
    // The first symbol brings its own trailing comma and the next one a leading comma, hence the
    // double comma that PetrographieNachDIN14688 makes single.
    if (ersteHauptkomponente)
        liste = symbol + QLatin1Char(',') + liste;
    else
        liste = liste + QLatin1Char(',') + symbol;
}

QString keineHauptkomponenteHinweis()
{
    return QStringLiteral("Keine gültige Hauptkomponente");
}

} // namespace petrography
