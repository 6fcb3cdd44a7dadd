#include "calc/diameters.h"

#include "calc/grid.h"
#include "platform/numbers.h"
#include "settings/settings.h"

#include <algorithm>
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

float marschStart(const Kornsummenkurve& kurve) { return static_cast<float>(KurvenAnfang(kurve)); }

// ---------------------------------------------------------------------------------------------
// Plain marches.

void dListeSchrittweise(const Kornsummenkurve& kurve, const DListe& liste, DWerte& werte)
{
    int position = 0;
    float d = marschStart(kurve);
    for (;;) {
        d = naechsterGitterpunkt(d, gridStep(GridKind::DValues, d));
        const float p = siebdurchgangAmGitterpunkt(kurve, d);
        if (position < liste.anzahl && p >= liste.prozent[position]) {
            werte.*liste.feld[position] = d;
            ++position;
        }
        if (p >= liste.endeProzent || d > 100.0f)
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Fast search over a shared grid.
//
// A march takes the first grid point at which a test on the 32-bit passing holds (P >= 43, say).
// The passing P(j) at grid point j, before it is rounded to 32 bits, never falls along the grid
// except by rounding noise (about 1e-11 %). So with the margin m(j) = P(j) - threshold in 64 bits:
// where m(j) <= -kSpielraum the test is false, and it is false at every earlier point as well.
// Bisection on "m(j) > -kSpielraum" therefore proves a prefix of the grid false; from there the
// points are tested one by one, exactly as the march tests them, up to the first that holds.
// The margin (1e-4 %) exceeds the spacing of 32-bit numbers below 128 (7.6e-6) many times over
// and the rounding noise by far more. Only grid points up to 100 mm take part in the bisection:
// the last point lies above the last knot, where the curve is extrapolated and may turn down,
// so it is tested on its own.

constexpr double kSpielraum = 1e-4;

class Suche {
public:
    Suche(const Kornsummenkurve& kurve, const MarchGrid& gitter)
        : kurve_(kurve), punkte_(gitter.points())
    {
    }

    std::size_t size() const { return punkte_.size(); }
    float d(std::size_t j) const { return punkte_[j]; }
    double p(std::size_t j) const { return SiebdurchgangBei(kurve_, std::log(static_cast<double>(punkte_[j]))); }

    // First index in [von, bis) at which test(j, P) holds, or `bis`. marge(j, P) is the 64-bit
    // margin described above; test(j, P) the march's own test (P in 64 bits, rounded inside).
    template <class Marge, class Test>
    std::size_t erster(std::size_t von, std::size_t bis, Marge marge, Test test) const
    {
        std::size_t a = von;
        std::size_t b = bis;
        while (a < b) {
            const std::size_t mitte = a + (b - a) / 2;
            if (marge(mitte, p(mitte)) <= -kSpielraum)
                a = mitte + 1;
            else
                b = mitte;
        }
        for (std::size_t j = a; j < bis; ++j)
            if (test(j, p(j)))
                return j;
        return bis;
    }

    // First index in [von, bis) whose margin exceeds -kSpielraum in the bisection's sense: every
    // point before it certainly fails the test.
    template <class Marge>
    std::size_t sichererAnfang(std::size_t von, std::size_t bis, Marge marge) const
    {
        std::size_t a = von;
        std::size_t b = bis;
        while (a < b) {
            const std::size_t mitte = a + (b - a) / 2;
            if (marge(mitte, p(mitte)) <= -kSpielraum)
                a = mitte + 1;
            else
                b = mitte;
        }
        return a;
    }

    // First index in [von, letzter] at which the 32-bit passing reaches `prozent` (P >= prozent),
    // the last index `letzter` of the grid counting as reached (the march ends there anyway).
    std::size_t ersterAbProzent(std::size_t von, std::size_t letzter, float prozent) const
    {
        const double grenze = prozent;
        auto marge = [grenze](std::size_t, double p) { return p - grenze; };
        auto test = [prozent](std::size_t, double p) { return static_cast<float>(p) >= prozent; };
        return erster(von, letzter, marge, test);
    }

private:
    const Kornsummenkurve& kurve_;
    std::span<const float> punkte_;
};

// The 32-bit passings of the last few grid points asked for: a walk along the grid asks for
// each point about twice.
class Passungen {
public:
    explicit Passungen(const Suche& suche) : suche_(suche) {}

    float operator()(std::ptrdiff_t j) const
    {
        for (const Eintrag& e : eintraege_)
            if (e.index == j)
                return e.p;
        Eintrag& neu = eintraege_[naechster_];
        naechster_ = (naechster_ + 1) % eintraege_.size();
        neu.index = j;
        neu.p = static_cast<float>(suche_.p(static_cast<std::size_t>(j)));
        return neu.p;
    }

private:
    struct Eintrag {
        std::ptrdiff_t index = -1;
        float p = 0.0f;
    };
    const Suche& suche_;
    mutable std::array<Eintrag, 4> eintraege_{};
    mutable std::size_t naechster_ = 0;
};

void dListeSchnell(const Kornsummenkurve& kurve, const DListe& liste, DWerte& werte)
{
    const Suche suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::DValues));
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    // The march ends at the first point with P >= the end percentage, or at the last grid point.
    const std::size_t ende = suche.ersterAbProzent(0, letzter, liste.endeProzent);
    std::size_t von = 0;
    for (int position = 0; position < liste.anzahl && von <= ende; ++position) {
        const float prozent = liste.prozent[position];
        std::size_t j = suche.ersterAbProzent(von, ende, prozent);
        if (j == ende && !(static_cast<float>(suche.p(ende)) >= prozent))
            break;
        werte.*liste.feld[position] = suche.d(j);
        von = j + 1;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

float bieskeLinie(float d)
{
    const double dd = d;
    return static_cast<float>(90.674 - 2.0589 * dd - 4.5511 * (dd * dd));
}

namespace {

// The passing clipped to 0 ... 100 % of the cubic with end values y0, y1 and end slopes a0, a1
// (per unit of t) at t in [0, 1].
double geklemmt(double y0, double y1, double a0, double a1, double t)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double p = (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * a0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * a1;
    return std::clamp(p, 0.0, 100.0);
}

// How far the clipped passing falls anywhere on one interval (0 when it never falls). The
// cubic falls only between the roots of its derivative, a quadratic in t.
double groessterAbfall(double y0, double y1, double a0, double a1)
{
    const double a = 6 * y0 + 3 * a0 - 6 * y1 + 3 * a1;
    const double b = -6 * y0 - 4 * a0 + 6 * y1 - 2 * a1;
    const double c = a0;
    // The points 0, the roots inside (0, 1) in ascending order, and 1.
    double stellen[4] = {0.0, 1.0, 1.0, 1.0};
    int anzahl = 1;
    auto merke = [&](double t) {
        if (t > 0.0 && t < 1.0 && anzahl < 3)
            stellen[anzahl++] = t;
    };
    if (a == 0.0) {
        if (b != 0.0)
            merke(-c / b);
    } else {
        const double diskriminante = b * b - 4 * a * c;
        if (diskriminante >= 0.0) {
            const double q = -0.5 * (b + std::copysign(std::sqrt(diskriminante), b));
            merke(q / a);
            if (q != 0.0)
                merke(c / q);
        }
    }
    if (anzahl == 3 && stellen[2] < stellen[1])
        std::swap(stellen[1], stellen[2]);
    stellen[anzahl++] = 1.0;
    double abfall = 0.0;
    for (int i = 0; i + 1 < anzahl; ++i)
        abfall = std::max(abfall, geklemmt(y0, y1, a0, a1, stellen[i]) - geklemmt(y0, y1, a0, a1, stellen[i + 1]));
    return abfall;
}

} // namespace

bool fastSearchApplies(const Kornsummenkurve& kurve)
{
    const auto& x = kurve.KlassengrenzenLn;
    const auto& y = kurve.Siebdurchgang;
    const auto& m = kurve.KurvenSteigung;
    if (x != KlassengrenzenLn())
        return false;
    // Bounded values keep the rounding noise of an evaluation near 1e-10 %.
    for (int i = 0; i < kKurvenKnoten; ++i)
        if (!(std::abs(y[i]) <= 1e6) || !(std::abs(m[i]) <= 1e6))
            return false;
    // The clipped curve must not fall on any interval (up to 1e-9 %). It may run outside 0 ...
    // 100 % in any way: fractions summing to a little over 100 % turn the last interval down
    // above 100 %, which the clipping hides.
    for (int i = 0; i + 1 < kKurvenKnoten; ++i) {
        const double h = x[i + 1] - x[i];
        if (groessterAbfall(y[i], y[i + 1], h * m[i], h * m[i + 1]) > 1e-9)
            return false;
    }
    return true;
}

void BestimmeDWerte(const Kornsummenkurve& kurve, DWerte& werte)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeDWerte(kurve, werte);
        return;
    }
    dListeSchnell(kurve, ersteListe(), werte);
}

void BestimmeDWerteStatistik(const Kornsummenkurve& kurve, DWerte& werte)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeDWerteStatistik(kurve, werte);
        return;
    }
    dListeSchnell(kurve, zweiteListe(), werte);
}

void BestimmeDg(const Kornsummenkurve& kurve, float& dg)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeDg(kurve, dg);
        return;
    }
    const Suche suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::Dg));
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    // End of the march: the first point with P > 80, or the last grid point.
    const std::size_t ende = suche.erster(
        0, letzter, [](std::size_t, double p) { return p - 80.0; },
        [](std::size_t, double p) { return static_cast<float>(p) > 80.0f; });
    // Every point before `anfang` lies certainly at or below 20 %, outside the window.
    const std::ptrdiff_t anfang =
        static_cast<std::ptrdiff_t>(suche.sichererAnfang(0, ende, [](std::size_t, double p) { return p - 20.0; }));

    // The march keeps the last window point whose slope did not fall below the slope at the
    // window point before it. Seen from the end, that is the first window point that passes this
    // test, so the window is walked backwards from the end and the walk stops there. Mostly dg
    // lies close to the end of the window.
    const Passungen passung(suche);
    auto imFenster = [&passung](std::ptrdiff_t j) {
        const float p = passung(j);
        return p > 20.0f && p < 80.0f;
    };
    // Slope from the grid point before j (before the first grid point: d = 0, P = 0).
    auto steigung = [&](std::ptrdiff_t j) {
        const float dVorher = j > 0 ? suche.d(static_cast<std::size_t>(j - 1)) : 0.0f;
        const float pVorher = j > 0 ? passung(j - 1) : 0.0f;
        return (passung(j) - pVorher) / (suche.d(static_cast<std::size_t>(j)) - dVorher);
    };
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(ende);
    while (j >= anfang && !imFenster(j))
        --j;
    while (j >= anfang) {
        std::ptrdiff_t k = j - 1;
        while (k >= anfang && !imFenster(k))
            --k;
        const float steigungVorher = k >= anfang ? steigung(k) : 0.0f;
        if (steigung(j) >= steigungVorher) {
            dg = suche.d(static_cast<std::size_t>(j));
            return;
        }
        j = k;
    }
}

void BestimmeKennkornBieske(const Kornsummenkurve& kurve, float& dk)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeKennkornBieske(kurve, dk);
        return;
    }
    const Suche suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::Fine));
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    // The line falls with d while the curve rises, so P - line only grows along the grid.
    auto marge = [&suche](std::size_t j, double p) {
        const double dd = suche.d(j);
        return p - (90.674 - 2.0589 * dd - 4.5511 * (dd * dd));
    };
    auto test = [&suche](std::size_t j, double p) { return static_cast<float>(p) >= bieskeLinie(suche.d(j)); };
    dk = suche.d(suche.erster(0, letzter, marge, test));
}

void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float schrankenwertProzent, float& dx)
{
    if (!fastSearchApplies(kurve)) {
        reference::BestimmeSchrankenwert(kurve, schrankenwertProzent, dx);
        return;
    }
    const Suche suche(kurve, sharedMarchGrid(marschStart(kurve), GridKind::Fine));
    if (suche.size() == 0)
        return;
    const std::size_t letzter = suche.size() - 1;
    dx = suche.d(suche.ersterAbProzent(0, letzter, schrankenwertProzent));
}

void BestimmeSchrankenwert(const Kornsummenkurve& kurve, float& dx)
{
    BestimmeSchrankenwert(kurve, settings::einstellungen().SchrankenwertProzent, dx);
}

namespace reference {

void BestimmeDWerte(const Kornsummenkurve& kurve, DWerte& werte) { dListeSchrittweise(kurve, ersteListe(), werte); }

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

float MedianTrask(float D50) { return aufDreiStellen(D50); }

float MittelTrask(float D25, float D75) { return aufDreiStellen((D25 + D75) / 2.0f); }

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
