/*
 * Turns the main and secondary shares of two component tables into a record's class fractions.
 * fraktionenSchreiben gets each value from klassenanteil, which adds both shares and rounds the
 * sum; the tables must be finished by then.
 */
#include "petrography/fractions.h"

#include "petrography/components.h"
#include "platform/numbers.h"
#include "records/sample_record.h"

#include <cmath>

namespace petrography {

float aufHundertstelRunden(float x)
{
    // NaN would pass the range check below, as both comparisons are false for it.
    if (!std::isfinite(x))
        return 0.0f;
    // Rounded in hundredths as a 16-bit integer; outside that range the value stays as it is.
    const double hundertstel = platform::roundHalfEven(static_cast<double>(x) * 100.0);
    if (hundertstel < -32768.0 || hundertstel > 32767.0)
        return x;
    return static_cast<float>(hundertstel / 100.0);
}

float klassenanteil(const Komponententabelle& hk, const Komponententabelle& nk, int klasse, int v)
{
    const int k = komponenteDerKlasse(klasse);
    if (k == 0 || v < VarianteUG || v > VarianteOG)
        return 0.0f;
    const auto ki = static_cast<std::size_t>(k);
    const auto vi = static_cast<std::size_t>(v);
    // Added before rounding: 10.004 + 10.004 gives 20.01, while shares rounded singly would give
    // 20.00.
    const float summe = hk[ki][vi] + nk[ki][vi];
    return aufHundertstelRunden(summe);
}

void fraktionenSchreiben(const Komponententabelle& hk, const Komponententabelle& nk,
                         records::ProbenDatensatz& datensatz)
{
    // Overwrites every fraction, so an estimate with empty table entries becomes 0.
    for (int klasse = 0; klasse < AnzahlKlassen; ++klasse) {
        for (int v = VarianteUG; v <= VarianteOG; ++v)
            datensatz.Anteil(klasse, v) = klassenanteil(hk, nk, klasse, v);
    }
}

void KomponentenInFraktionen(records::ProbenDatensatz& datensatz)
{
    const Petrographiezustand& z = zustand();
    fraktionenSchreiben(z.AnteileHK, z.AnteileNK, datensatz);
}

} // namespace petrography
