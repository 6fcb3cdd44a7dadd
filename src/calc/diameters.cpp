#include "calc/diameters.h"

#include "calc/curve_search.h"
#include "calc/grid.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace calc {

namespace {

// ---------------------------------------------------------------------------------------------
// The two D-value lists: percentages in the order of their entries and the end percentage.

struct DListe {
    std::array<float, 10> prozent;
    std::array<float DWerte::*, 10> feld;
    int anzahl;
    float endeProzent;
};

const DListe& ersteListe()
{
    static const DListe liste{{2, 3, 4, 10, 17, 20, 30, 50, 60, 80},
                              {&DWerte::D2, &DWerte::D3, &DWerte::D4, &DWerte::D10, &DWerte::D17, &DWerte::D20,
                               &DWerte::D30, &DWerte::D50, &DWerte::D60, &DWerte::D80},
                              10,
                              80.0f};
    return liste;
}

const DListe& zweiteListe()
{
    static const DListe liste{{5, 16, 25, 75, 84, 90, 95, 99, 0, 0},
                              {&DWerte::D5, &DWerte::D16, &DWerte::D25, &DWerte::D75, &DWerte::D84, &DWerte::D90,
                               &DWerte::D95, &DWerte::D99, nullptr, nullptr},
                              8,
                              99.0f};
    return liste;
}

float marschStart(const Kornsummenkurve& kurve)
{
    return static_cast<float>(KurvenAnfang(kurve));
}

// ---------------------------------------------------------------------------------------------
// Plain marches.

void dListeSchrittweise(const Kornsummenkurve& kurve, const DListe& liste, DWerte& werte)
{
    int position = 0;
    float d = marschStart(kurve);
    for (;;) {
        d = naechsterGitterpunkt(d, gridStep(GridKind::DValues, d));
        const float p = siebdurchgangAmGitterpunkt(kurve, d);
        // At most one entry per grid point: entries further on wait for later grid points.
        if (position < liste.anzahl && p >= liste.prozent[position]) {
            werte.*liste.feld[position] = d;
            ++position;
        }
        if (p >= liste.endeProzent || d > 100.0f)
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Fast search over a shared grid (see curve_search.h).

// First index in [von, bis) whose 32-bit passing reaches `prozent` (P >= prozent), or bis.
std::size_t ersterAbProzent(const GridSearch& suche, std::size_t von, std::size_t bis, float prozent)
{
    return suche.first(
        von, bis, [prozent](std::size_t, float p) { return p >= prozent; },
        [prozent](float, float hi, std::size_t, std::size_t) { return hi >= prozent; }, prozent);
}

void dListeSchnell(const GridSearch& suche, const DListe& liste, DWerte& werte)
{
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    // The march ends at the first point with P >= the end percentage, or at the last grid point.
    const std::size_t ende = ersterAbProzent(suche, 0, letzter, liste.endeProzent);
    std::size_t von = 0;
    for (int position = 0; position < liste.anzahl && von <= ende; ++position) {
        const float prozent = liste.prozent[position];
        const std::size_t j = ersterAbProzent(suche, von, ende, prozent);
        if (j == ende && !(suche.passing(ende) >= prozent))
            break;
        werte.*liste.feld[position] = suche.d(j);
        // At most one entry per grid point: the next entry takes a later one.
        von = j + 1;
    }
}

// The 32-bit passings of the last few grid points asked for: the walk of dg asks for each point
// about twice.
class Passungen {
public:
    explicit Passungen(const GridSearch& suche) : suche_(suche) { }

    float operator()(std::size_t j) const
    {
        for (const Eintrag& e : eintraege_)
            if (e.index == j)
                return e.p;
        Eintrag& neu = eintraege_[naechster_];
        naechster_ = (naechster_ + 1) % eintraege_.size();
        neu.index = j;
        neu.p = suche_.passing(j);
        return neu.p;
    }

private:
    struct Eintrag {
        std::size_t index = GridSearch::npos;
        float p = 0.0f;
    };
    const GridSearch& suche_;
    mutable std::array<Eintrag, 4> eintraege_{};
    mutable std::size_t naechster_ = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------

float bieskeLinie(float d)
{
    const double dd = d;
    return static_cast<float>(90.674 - 2.0589 * dd - 4.5511 * (dd * dd));
}

bool fastSearchApplies(const Kornsummenkurve& kurve)
{
    return gridSearchApplies(kurve);
}

void BestimmeDWerte(const Kornsummenkurve& kurve, DWerte& werte)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeDWerte(kurve, werte);
        return;
    }
    dListeSchnell(GridSearch(kurve, sharedMarchGrid(marschStart(kurve), GridKind::DValues)), ersteListe(), werte);
}

void BestimmeDWerteStatistik(const Kornsummenkurve& kurve, DWerte& werte)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeDWerteStatistik(kurve, werte);
        return;
    }
    dListeSchnell(GridSearch(kurve, sharedMarchGrid(marschStart(kurve), GridKind::DValues)), zweiteListe(), werte);
}

void BestimmeDg(const Kornsummenkurve& kurve, float& dg)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeDg(kurve, dg);
        return;
    }
    const GridSearch suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::Dg));
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    // End of the march: the first point with P > 80, or the last grid point.
    const std::size_t ende = suche.first(
        0, letzter, [](std::size_t, float p) { return p > 80.0f; },
        [](float, float hi, std::size_t, std::size_t) { return hi > 80.0f; }, 80.0);

    // The march keeps the last window point whose slope did not fall below the slope at the
    // window point before it. Seen from the end, that is the first window point that passes this
    // test, so the window points are walked backwards from the end and the walk stops there.
    const Passungen passung(suche);
    auto imFenster = [](float p) { return p > 20.0f && p < 80.0f; };
    auto fensterPunkt = [&](std::size_t, float p) { return imFenster(p); };
    auto fensterMoeglich = [](float lo, float hi, std::size_t, std::size_t) { return hi > 20.0f && lo < 80.0f; };
    // The window point before j, or npos.
    auto fensterVor = [&](std::size_t j) {
        if (j == 0)
            return GridSearch::npos;
        if (imFenster(passung(j - 1)))
            return j - 1;
        return suche.last(0, j - 1, fensterPunkt, fensterMoeglich);
    };
    // Slope from the grid point before j (before the first grid point: d = 0, P = 0).
    auto steigung = [&](std::size_t j) {
        const float dVorher = j > 0 ? suche.d(j - 1) : 0.0f;
        const float pVorher = j > 0 ? passung(j - 1) : 0.0f;
        return (passung(j) - pVorher) / (suche.d(j) - dVorher);
    };
    std::size_t j = suche.last(0, ende + 1, fensterPunkt, fensterMoeglich);
    if (j == GridSearch::npos)
        return;
    float steigungJ = steigung(j);
    // Where the curve bends down, every window point fails against the one before it: such
    // stretches (all inside the window, bent down beyond what the rounding could hide) are
    // passed over whole, growing while they hold. Between tries a few points go one by one.
    auto faellt = [&](std::size_t von) {
        float lo = 0.0f, hi = 0.0f;
        return suche.passingBounds(von, j, lo, hi) && lo > 20.0f && hi < 80.0f
               && suche.slopesFall(von, j, gridStep(GridKind::Dg, 0.0f));
    };
    constexpr std::size_t kKleinsterSprung = 16;
    constexpr int kEinzelschritte = 8;
    for (int schritt = 0;; ++schritt) {
        if (schritt % kEinzelschritte == 0) {
            for (std::size_t sprung = kKleinsterSprung; j > sprung && faellt(j - sprung);) {
                std::size_t weiter = sprung;
                while (j > 2 * weiter && faellt(j - 2 * weiter))
                    weiter *= 2;
                j -= weiter;
                steigungJ = steigung(j);
            }
        }
        const std::size_t k = fensterVor(j);
        const float steigungVorher = k != GridSearch::npos ? steigung(k) : 0.0f;
        if (steigungJ >= steigungVorher) {
            dg = suche.d(j);
            return;
        }
        if (k == GridSearch::npos)
            return;
        j = k;
        steigungJ = steigungVorher;
    }
}

void BestimmeKennkornBieske(const Kornsummenkurve& kurve, float& dk)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeKennkornBieske(kurve, dk);
        return;
    }
    const GridSearch suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::Fine));
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    // The line falls as d grows, so over a range it is lowest at the range's last point.
    dk = suche.d(suche.first(
        0, letzter, [&suche](std::size_t j, float p) { return p >= bieskeLinie(suche.d(j)); },
        [&suche](float, float hi, std::size_t, std::size_t j1) { return hi >= bieskeLinie(suche.d(j1)); }));
}

void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float schrankenwertProzent, float& dx)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeSchrankenwert(kurve, schrankenwertProzent, dx);
        return;
    }
    const GridSearch suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::Fine));
    if (suche.size() == 0)
        return;
    dx = suche.d(ersterAbProzent(suche, 0, suche.size() - 1, schrankenwertProzent));
}

void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float& dx)
{
    BestimmeSchrankenwert(kurve, settings::einstellungen().SchrankenwertProzent, dx);
}

namespace reference {

void BestimmeDWerte(const Kornsummenkurve& kurve, DWerte& werte)
{
    dListeSchrittweise(kurve, ersteListe(), werte);
}

void BestimmeDWerteStatistik(const Kornsummenkurve& kurve, DWerte& werte)
{
    dListeSchrittweise(kurve, zweiteListe(), werte);
}

void BestimmeDg(const Kornsummenkurve& kurve, float& dg)
{
    float dVorher = 0.0f;
    float pVorher = 0.0f;
    float steigungVorher = 0.0f;
    float d = marschStart(kurve);
    for (;;) {
        d = naechsterGitterpunkt(d, gridStep(GridKind::Dg, d));
        const float p = siebdurchgangAmGitterpunkt(kurve, d);
        if (p > 20.0f && p < 80.0f) {
            const float steigung = (p - pVorher) / (d - dVorher);
            if (steigung >= steigungVorher)
                dg = d;
            steigungVorher = steigung;
        }
        dVorher = d;
        pVorher = p;
        if (p > 80.0f || d > 100.0f)
            break;
    }
}

void BestimmeKennkornBieske(const Kornsummenkurve& kurve, float& dk)
{
    float d = marschStart(kurve);
    for (;;) {
        d = naechsterGitterpunkt(d, gridStep(GridKind::Fine, d));
        const float p = siebdurchgangAmGitterpunkt(kurve, d);
        const float linie = bieskeLinie(d);
        dk = d;
        if (p >= linie || d > 100.0f)
            break;
    }
}

void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float schrankenwertProzent, float& dx)
{
    float d = marschStart(kurve);
    for (;;) {
        d = naechsterGitterpunkt(d, gridStep(GridKind::Fine, d));
        const float p = siebdurchgangAmGitterpunkt(kurve, d);
        dx = d;
        if (p >= schrankenwertProzent || d > 100.0f)
            break;
    }
}

} // namespace reference

// ---------------------------------------------------------------------------------------------
// Curvature and statistics.

namespace {

// The value as the pattern "0.000" shows it, read back as a 32-bit float; 0 for a value that is
// not a finite number.
float aufDreiStellen(double wert)
{
    if (!std::isfinite(wert))
        return 0.0f;
    const float gerundet = static_cast<float>(platform::roundDecimals(wert, 3));
    return std::isfinite(gerundet) ? gerundet : 0.0f;
}

} // namespace

float Kruemmungszahl(float D60, float D30, float D10)
{
    if (D10 == 0.0f || D60 == 0.0f)
        return 0.0f;
    const float cc = (D30 * D30) / (D10 * D60);
    return std::isfinite(cc) ? cc : 0.0f;
}

float MedianTrask(float D50)
{
    return aufDreiStellen(D50);
}

float MittelTrask(float D25, float D75)
{
    return aufDreiStellen((D25 + D75) / 2.0f);
}

float SortierungTrask(float D25, float D75)
{
    if (D25 == 0.0f)
        return 0.0f;
    const float quotient = D75 / D25;
    if (!(quotient >= 0.0f))
        return 0.0f;
    return aufDreiStellen(std::sqrt(static_cast<double>(quotient)));
}

float SchiefeTrask(float D25, float D50, float D75)
{
    const float nenner = D50 * D50;
    if (nenner == 0.0f)
        return 0.0f;
    return aufDreiStellen((D25 * D75) / nenner);
}

float KurtosisKelley(float D10, float D25, float D75, float D90)
{
    const float nenner = 2.0f * (D90 - D10);
    if (nenner == 0.0f)
        return 0.0f;
    return aufDreiStellen((D75 - D25) / nenner);
}

} // namespace calc
