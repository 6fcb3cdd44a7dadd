#include "petrography/shares.h"

#include "records/sample_record.h"
#include "settings/settings.h"

#include <cmath>

namespace petrography {

namespace {

// Floor of one main component of a description, %.
constexpr float kMindestanteil = 40.0f;

// Shares of the coarser and the finer of two main components of a description without any
// secondary component, per estimate 1..3 (%): the lower estimate gives the larger share to the
// finer component, the upper estimate to the coarser one.
constexpr float kGrobereOhneNeben[4] = {0.0f, 40.0f, 50.0f, 60.0f};
constexpr float kFeinereOhneNeben[4] = {0.0f, 60.0f, 50.0f, 40.0f};

bool gueltigerIndex(int index)
{
    return index >= 1 && index <= AnzahlKomponenten;
}

std::size_t ix(int i)
{
    return static_cast<std::size_t>(i);
}

void setzen(Komponententabelle& t, int index, int v, float wert)
{
    if (gueltigerIndex(index))
        t[ix(index)][ix(v)] = wert;
}

void skalieren(Komponententabelle& t, int v, float faktor)
{
    for (int k = 1; k <= AnzahlKomponenten; ++k)
        t[ix(k)][ix(v)] = t[ix(k)][ix(v)] * faktor;
}

void beschreibungVervollstaendigen(Komponententabelle& hk, Komponententabelle& nk, int v, std::int16_t n,
                                   std::int16_t erste, std::int16_t zweite, float summe)
{
    if (summe == 0.0f) {
        if (erste > 0 && zweite == 0) {
            setzen(hk, erste, v, 100.0f);
        } else if (erste > 0 && zweite > 0) {
            setzen(hk, erste, v, kGrobereOhneNeben[v]);
            setzen(hk, zweite, v, kFeinereOhneNeben[v]);
        }
        return;
    }
    if (n < 1 || !std::isfinite(summe))
        return;

    const float s = static_cast<float>((100.0 - summe) / n);
    setzen(hk, erste, v, s);
    if (zweite > 0)
        setzen(hk, zweite, v, s);

    if (s < kMindestanteil) {
        // Raise the main components to the floor and let the secondaries make room.
        const float f = static_cast<float>(1.0 - n * (double(kMindestanteil) - s) / summe);
        skalieren(nk, v, f);
        setzen(hk, erste, v, kMindestanteil);
        if (zweite > 0)
            setzen(hk, zweite, v, kMindestanteil);
    }
}

void kornverteilungVervollstaendigen(Komponententabelle& hk, Komponententabelle& nk, int v, std::int16_t n,
                                     std::int16_t erste, std::int16_t zweite, std::int16_t regel, float summe,
                                     float haupt, float neben)
{
    if (summe > 100.0f) {
        switch (regel) {
        case 1:
            if (haupt >= 100.0f) {
                // The main components alone reach 100 %: scaling the secondaries would make
                // them negative, so they go to 0 and the main components are scaled to 100 %.
                skalieren(nk, v, 0.0f);
                skalieren(hk, v, static_cast<float>(100.0 / haupt));
            } else {
                skalieren(nk, v, static_cast<float>((100.0 - haupt) / neben));
            }
            break;
        case 2:
            if (neben >= 100.0f) {
                // The secondaries alone reach 100 %: the main components go to 0 and the
                // secondaries are scaled to 100 %.
                skalieren(hk, v, 0.0f);
                skalieren(nk, v, static_cast<float>(100.0 / neben));
            } else {
                skalieren(hk, v, static_cast<float>((100.0 - neben) / haupt));
            }
            break;
        case 3: {
            const float f = static_cast<float>(100.0 / summe);
            skalieren(hk, v, f);
            skalieren(nk, v, f);
            break;
        }
        default: break; // no rule: the total stays above 100 %
        }
    } else if (summe < 100.0f) {
        if (n < 1)
            return;
        // The gap goes to the main components in equal parts.
        const float d = static_cast<float>((100.0 - summe) / n);
        if (gueltigerIndex(erste))
            hk[ix(erste)][ix(v)] = hk[ix(erste)][ix(v)] + d;
        if (zweite > 0 && gueltigerIndex(zweite))
            hk[ix(zweite)][ix(v)] = hk[ix(zweite)][ix(v)] + d;
    }
}

} // namespace

void anteileVervollstaendigen(Komponententabelle& hk, Komponententabelle& nk, std::int16_t n, std::int16_t erste,
                              std::int16_t zweite, std::int16_t modus, std::int16_t regel)
{
    const bool beschreibung = modus == ModusBeschreibung;
    const int vonVariante = beschreibung ? VarianteUG : VarianteMittel;
    const int bisVariante = beschreibung ? VarianteOG : VarianteMittel;

    for (int v = vonVariante; v <= bisVariante; ++v) {
        // 32-bit sums: S over the ten main shares, then the ten secondary shares.
        float summe = 0.0f;
        float haupt = 0.0f;
        float neben = 0.0f;
        for (int k = 1; k <= AnzahlKomponenten; ++k) {
            summe = summe + hk[ix(k)][ix(v)];
            haupt = haupt + hk[ix(k)][ix(v)];
        }
        for (int k = 1; k <= AnzahlKomponenten; ++k) {
            summe = summe + nk[ix(k)][ix(v)];
            neben = neben + nk[ix(k)][ix(v)];
        }

        if (beschreibung)
            beschreibungVervollstaendigen(hk, nk, v, n, erste, zweite, summe);
        else
            kornverteilungVervollstaendigen(hk, nk, v, n, erste, zweite, regel, summe, haupt, neben);
    }
}

void HauptkomponentenAnteile(records::ProbenDatensatz& datensatz, std::int16_t n, std::int16_t erste,
                             std::int16_t zweite, std::int16_t modus)
{
    const std::int16_t regel = settings::einstellungen().UeberschreitungRegel;
    Petrographiezustand& z = zustand();
    anteileVervollstaendigen(z.AnteileHK, z.AnteileNK, n, erste, zweite, modus, regel);
    datensatz.Reduktionsregel = regel;
}

} // namespace petrography
