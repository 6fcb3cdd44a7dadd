// Component numbering, slots behind each component and the building blocks of the two
// component lists.
#include "petrography/components.h"

#include <gtest/gtest.h>

namespace petrography {
namespace {

// Checks the fixed numbering of the ten components against the symbols of key 1, and the functions
// that build the two component lists and reset the tables. Each row of the table names a component
// by its number; the test follows the slots of that number to the symbols and goes back from the
// class to the number.
struct KomponentenFall {
    int index;
    const char* haupt; // key-1 main symbol, "" = none
    const char* neben; // key-1 secondary symbol
    int klasse;        // -1 = no class
};

// Component 8 has neither a main symbol nor a class, so the class is the number less 1 up to
// component 7 and the number less 2 from component 9 on.
const KomponentenFall kKomponenten[] = {
    {1, "fX", "fx", 0}, {2, "gG", "gg", 1}, {3, "mG", "mg", 2}, {4, "fG", "fg", 3}, {5, "gS", "gs", 4},
    {6, "mS", "ms", 5}, {7, "fS", "fs", 6}, {8, "", "ffs", -1}, {9, "U", "u", 7},   {10, "T", "t", 8},
};

TEST(Components, EachIndexHasItsSlotsAndClass)
{
    for (const auto& f : kKomponenten) {
        SCOPED_TRACE(f.index);
        const Komponente& k = komponente(f.index);
        EXPECT_EQ(SchluesselSymbol(SchluesselSymbolGeologie, k.hauptSlot), QString::fromUtf8(f.haupt));
        EXPECT_EQ(SchluesselSymbol(SchluesselSymbolGeologie, k.nebenSlot), QString::fromUtf8(f.neben));
        EXPECT_EQ(k.klasse, f.klasse);
        if (f.klasse >= 0) {
            EXPECT_EQ(komponenteDerKlasse(f.klasse), f.index);
        }
    }
}

TEST(Components, IndicesOutsideTheNumberingHaveNoSlots)
{
    for (int index : {0, -1, 11, 1000}) {
        const Komponente& k = komponente(index);
        EXPECT_EQ(k.hauptSlot, 0);
        EXPECT_EQ(k.nebenSlot, 0);
        EXPECT_EQ(k.klasse, -1);
    }
    // Classes run from 0 to 8. The result 0 means no component, since the numbers begin at 1.
    EXPECT_EQ(komponenteDerKlasse(-1), 0);
    EXPECT_EQ(komponenteDerKlasse(9), 0);
}

// With three blanks the one-letter "3u   " is as long as "2fs  ", five characters. The width is
// not fixed, though: "1ffs  " has six.
TEST(Components, SecondaryEntriesOfSiltAndClayCarryThreeBlanks)
{
    EXPECT_EQ(nebenkomponentenEintrag("2", "fs", KomponenteFeinsand), QStringLiteral("2fs  "));
    EXPECT_EQ(nebenkomponentenEintrag("3", "u", KomponenteSchluff), QStringLiteral("3u   "));
    EXPECT_EQ(nebenkomponentenEintrag("1", "t", KomponenteTon), QStringLiteral("1t   "));
    EXPECT_EQ(nebenkomponentenEintrag("1", "ffs", KomponenteFeinstsand), QStringLiteral("1ffs  "));
    EXPECT_EQ(nebenkomponentenEintrag("4", "fx", KomponenteSteine), QStringLiteral("4fx  "));
}

TEST(Components, MainListOfTheRecognitionPutsTwoCommasBetweenTwoMains)
{
    QString liste;
    hauptkomponenteAnfuegen(liste, "gS", true);
    // The flag true leaves a comma at the end; the next main then adds its own in front, so "gS,"
    // grows by ",fS".
    EXPECT_EQ(liste, QStringLiteral("gS,"));
    hauptkomponenteAnfuegen(liste, "fS", false);
    EXPECT_EQ(liste, QStringLiteral("gS,,fS"));
}

TEST(Components, ResetEmptiesTablesAndLists)
{
    Petrographiezustand z;
    z.AnteileHK[6][2] = 55.0f;
    z.AnteileNK[9][3] = 12.0f;
    z.HauptkomponentenListe = "mS,";
    z.NebenkomponentenListe = "3u   ";
    z.KomponentenSymbole[1] = "T";
    KomponentenZuruecksetzen(z);
    EXPECT_EQ(z.AnteileHK, Komponententabelle{});
    EXPECT_EQ(z.AnteileNK, Komponententabelle{});
    EXPECT_TRUE(z.HauptkomponentenListe.isEmpty());
    EXPECT_TRUE(z.NebenkomponentenListe.isEmpty());
    EXPECT_EQ(z.KomponentenSymbole[1], QStringLiteral("T")); // the symbols are not component data
}

} // namespace
} // namespace petrography
