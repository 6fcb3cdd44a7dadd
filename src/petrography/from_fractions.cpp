#include "petrography/from_fractions.h"

#include "petrography/components.h"
#include "petrography/fractions.h"
#include "petrography/keys.h"
#include "petrography/recognised_description.h"
#include "petrography/shares.h"
#include "records/record_file.h"
#include "records/sample_record.h"

#include <cmath>

namespace petrography {

namespace {

// Width of a secondary symbol in the list entries built here (blank-padded).
constexpr int kNebenSymbolBreite = 4;

// Descriptions from class fractions are always written in the DIN 4022 symbols (key 1).
QString hauptSymbol(int index)
{
    return SchluesselSymbol(SchluesselSymbolGeologie, komponente(index).hauptSlot);
}

QString nebenSymbol(int index)
{
    return SchluesselSymbol(SchluesselSymbolGeologie, komponente(index).nebenSlot)
        .leftJustified(kNebenSymbolBreite, QLatin1Char(' '));
}

} // namespace

int gradDerFraktion(float x)
{
    if (!std::isfinite(x) || x <= 0.0f)
        return 0;
    if (x <= 5.0f)
        return 1;
    if (x <= 15.0f)
        return 2;
    if (x <= 25.0f)
        return 3;
    if (x <= 35.0f)
        return 4;
    if (x < 40.0f)
        return 5;
    return RolleHauptkomponente;
}

bool beschreibungAusFraktionen(records::ProbenDatensatz& datensatz)
{
    if (datensatz.Datenart != 2)
        return false;

    Petrographiezustand& z = zustand();
    KomponentenZuruecksetzen(z);
    std::int16_t anzahl = 0;

    for (int k = 1; k <= AnzahlKomponenten; ++k) {
        const int klasse = komponente(k).klasse;
        const float x = klasse < 0 ? 0.0f : datensatz.Anteil(klasse, VarianteMittel);
        const int grad = gradDerFraktion(x);
        const auto ki = static_cast<std::size_t>(k);
        if (grad == RolleHauptkomponente) {
            z.AnteileHK[ki][VarianteMittel] = x;
            ++anzahl;
        } else if (grad > 0) {
            z.AnteileNK[ki][VarianteMittel] = x;
            z.NebenkomponentenListe += QString::number(grad) + nebenSymbol(k);
        }
    }

    if (anzahl == 0) {
        datensatz.Programmhinweis.set(keineHauptkomponenteHinweis());
        return true;
    }
    if (anzahl > 2) {
        datensatz.Programmhinweis.set(QStringLiteral("Zu viele Hauptkomponenten"));
        return true;
    }

    // The larger main component first; at equal shares the finer one.
    std::int16_t groessere = 0;
    std::int16_t andere = 0;
    float groessterAnteil = 0.0f;
    for (std::int16_t k = 1; k <= AnzahlKomponenten; ++k) {
        const float anteil = z.AnteileHK[static_cast<std::size_t>(k)][VarianteMittel];
        if (!(anteil > 0.0f))
            continue;
        if (groessere == 0 || anteil >= groessterAnteil) {
            andere = groessere;
            groessere = k;
            groessterAnteil = anteil;
        } else {
            andere = k;
        }
    }
    z.HauptkomponentenListe = hauptSymbol(groessere) + QLatin1Char(',');
    if (andere != 0)
        z.HauptkomponentenListe += hauptSymbol(andere) + QLatin1Char(',');

    HauptkomponentenAnteile(datensatz, anzahl, groessere, andere, ModusKornverteilung);
    KomponentenInFraktionen(datensatz);
    ErkanntePetrographieBilden(datensatz, z.HauptkomponentenListe, z.NebenkomponentenListe, 0);
    return true;
}

void PetrographieAusKornverteilung(std::int32_t erster, std::int32_t letzter)
{
    // The records move in blocks: one read and one write per 64 records.
    records::RecordFile::Batch block(records::Arbeitsdatei(), letzter);
    // 64-bit counter: a last number at the top of the 32-bit range must still end the loop.
    for (std::int64_t i = erster; i <= letzter; ++i) {
        const auto nr = static_cast<std::int32_t>(i);
        // A record that cannot be read is left alone: writing the buffer back would put
        // another record's data under its number.
        if (!records::DatensatzLesen(nr))
            continue;
        if (beschreibungAusFraktionen(records::ProbenPuffer()))
            records::DatensatzSchreiben(nr);
    }
}

} // namespace petrography
