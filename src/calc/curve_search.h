#pragma once
// Exact search along a march grid: the first (or last) grid point at which a march's test on the
// 32-bit passing holds, found without evaluating the curve at every grid point.
//
// The grid points inside one interval of the class boundaries all see one cubic of the curve,
// evaluated at their position t. Over a range of such points the cubic stays inside the hull of
// its four control points over that range (the values at both ends and the two points a third of
// the way along the end tangents); the evaluation adds rounding of a few 1e-16 of the values
// involved, which the bounds allow for many times over. When no passing within those bounds can
// pass the test, the whole range is skipped; otherwise it is halved. Small ranges are tested point
// by point with the march's own evaluation and test. So the search never relies on the curve
// rising: it is exact on falling and flat curves as well, and on curves whose values are not
// numbers (passing 0) or infinite (0 or 100 %, decided by the signs of the terms, which are the
// same on the whole interval except close to its ends).
//
// All diameters in mm, passings in %.
#include "calc/curve.h"
#include "calc/grid.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>

namespace calc {

// Whether GridSearch is exact for this curve: the knots are the class boundaries and every finite
// value of the cubics is below 1e250 in size (so that no product of the evaluation overflows). True
// for every curve built by KornsummenkurveAusFraktionen and KurvenSteigungen from 32-bit fractions,
// whatever their values.
bool gridSearchApplies(const Kornsummenkurve& kurve);

class GridSearch {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The curve and the grid are kept by reference. Only valid when gridSearchApplies(kurve).
    GridSearch(const Kornsummenkurve& kurve, const MarchGrid& gitter);

    std::size_t size() const { return gitter_.size(); }
    float d(std::size_t j) const { return gitter_[j]; }

    // The 32-bit passing at grid point j, bit for bit as the march holds it
    // (siebdurchgangAmGitterpunkt).
    float passing(std::size_t j) const;

    // The first index j in [von, bis) at which test(j, passing(j)) holds, or bis.
    // possible(lo, hi, j0, j1) says whether a point j0 <= j <= j1 whose 32-bit passing lies in
    // lo ... hi might pass the test: it may say yes too often, never too seldom.
    // ziel, when given, is the unclipped passing from which on the test holds (a threshold
    // test): on a rising stretch of the curve the search then starts where the cubic reaches it
    // and proves the points before failing with one evaluation.
    template <class Test, class Possible>
    std::size_t first(std::size_t von, std::size_t bis, Test test, Possible possible,
                      double ziel = std::numeric_limits<double>::quiet_NaN()) const;

    // The last index j in [von, bis) at which the test holds, or npos.
    template <class Test, class Possible>
    std::size_t last(std::size_t von, std::size_t bis, Test test, Possible possible) const;

    // 32-bit bounds lo, hi of the passings of the points j0 ... j1; false when these do not lie
    // in one interval of the class boundaries.
    bool passingBounds(std::size_t j0, std::size_t j1, float& lo, float& hi) const;

    // Whether, for every j in j0 + 1 ... j1, the 32-bit slope (P_j - P_j-1) / (d_j - d_j-1) (in
    // 32-bit arithmetic, as dg's march forms it) is certainly below the one at j - 1. True only
    // when the points j0 - 1 ... j1 lie in one interval with finite values, their passings lie
    // inside 0 ... 100 %, the grid's step there is `schritt` (mm), and the curve bends down
    // strongly enough there that rounding the passings to 32 bits cannot make a slope rise.
    bool slopesFall(std::size_t j0, std::size_t j1, double schritt) const;

private:
    enum class Art { Endlich, KeineZahl, Unendlich };

    // One cubic of the curve, with what the bounds need.
    struct Intervall {
        double y0 = 0, y1 = 0, a0 = 0, a1 = 0; // as hermiteKubik takes them
        double A = 0, B = 0;                   // the cubic is A t^3 + B t^2 + a0 t + y0
        double fehler = 0;                     // bound of the rounding of one evaluation, with room
        Art art = Art::Endlich;
        bool steigend = false;    // finite and never falling on the interval
        float fMin = 0, fMax = 0; // 32-bit bounds of the passing on the whole interval
        float fMitte = 0;         // infinite values: the passing inside (tau, 1 - tau)
    };

    // Position and unclipped value at one grid point.
    struct Stelle {
        double t;
        double p;
    };

    using Intervalle = std::array<Intervall, kKurvenKnoten - 1>;

    // What the search needs of a curve: whether it applies, and the nine cubics.
    struct Analyse {
        bool anwendbar = false;
        Intervalle intervalle{};
    };
    static void analysiere(const Kornsummenkurve& kurve, Analyse& analyse);
    // The analysis of the curve; each thread keeps the one of the last curve asked for, since
    // the marches of one curve ask for it in turn.
    static const Analyse& analyseVon(const Kornsummenkurve& kurve);
    friend bool gridSearchApplies(const Kornsummenkurve& kurve);

    // Points whose range is below this size are tested one by one.
    static constexpr std::size_t kEinzeln = 8;

    // The points that lie in one interval (k = -1: in none), from anfang to ende - 1.
    struct Abschnitt {
        int k;
        std::size_t anfang;
        std::size_t ende;
    };
    Abschnitt abschnitt(std::size_t j) const;
    Stelle stelle(std::size_t j, int k) const
    {
        const Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
        const double t = gitter_.position(j, k);
        return {t, hermiteKubik(t, iv.y0, iv.y1, iv.a0, iv.a1)};
    }
    float passingIn(std::size_t j, int k) const;
    static float alsPassing(double p) { return static_cast<float>(aufSiebdurchgangBegrenzt(p)); }
    // 32-bit bounds of the passings of the points between the two given ones of interval k.
    std::pair<float, float> schranken(int k, const Stelle& a, const Stelle& b) const;

    // The position at which the rising cubic of interval k reaches `ziel` between a and b
    // (a's position when it starts above, beyond b's when it never gets there), to within
    // `genauigkeit`.
    double kreuzung(int k, const Stelle& a, const Stelle& b, double ziel, double genauigkeit) const;

    template <class Test, class Possible>
    std::size_t steigendSuchen(int k, std::size_t lo, std::size_t hi, double ziel, Test& test,
                               Possible& possible) const;
    // The first (or, rueckwaerts, the last) point of lo ... hi in interval k that passes the
    // test, by halving: a and b are the points lo and hi.
    template <bool rueckwaerts, class Test, class Possible>
    std::size_t halbieren(int k, std::size_t lo, std::size_t hi, const Stelle& a, const Stelle& b, Test& test,
                          Possible& possible) const;

    const Kornsummenkurve& kurve_;
    const MarchGrid& gitter_;
    Intervalle intervalle_{};
};

// ---------------------------------------------------------------------------------------------

template <class Test, class Possible>
std::size_t GridSearch::first(std::size_t von, std::size_t bis, Test test, Possible possible, double ziel) const
{
    bis = std::min(bis, size());
    for (std::size_t j = von; j < bis;) {
        const Abschnitt a = abschnitt(j);
        const std::size_t hi = std::min(bis, a.ende) - 1;
        std::size_t treffer = npos;
        if (a.k < 0) {
            for (std::size_t i = j; i <= hi && treffer == npos; ++i)
                if (test(i, passingIn(i, a.k)))
                    treffer = i;
        } else {
            const Intervall& iv = intervalle_[static_cast<std::size_t>(a.k)];
            if (possible(iv.fMin, iv.fMax, j, hi)) {
                if (iv.steigend && ziel == ziel)
                    treffer = steigendSuchen(a.k, j, hi, ziel, test, possible);
                else
                    treffer = halbieren<false>(a.k, j, hi, stelle(j, a.k), stelle(hi, a.k), test, possible);
            }
        }
        if (treffer != npos)
            return treffer;
        j = hi + 1;
    }
    return bis;
}

template <class Test, class Possible>
std::size_t GridSearch::steigendSuchen(int k, std::size_t lo, std::size_t hi, double ziel, Test& test,
                                       Possible& possible) const
{
    const Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
    const Stelle a = stelle(lo, k);
    const Stelle b = stelle(hi, k);
    const float untenF = alsPassing(a.p - 3.0 * iv.fehler);
    // The cubic rises, so a point whose value (with the rounding allowed for) cannot pass proves
    // every point before it failing. Step back from the guess to such a point.
    // A quarter of the mean spacing of the points in t is close enough for the guess.
    const double genauigkeit = 0.25 * (b.t - a.t) / static_cast<double>(hi - lo + 1);
    std::size_t j = gitter_.indexAtPosition(k, kreuzung(k, a, b, ziel, genauigkeit), lo, hi);
    for (int versuch = 0; j > lo; ++versuch, --j) {
        if (versuch == 4)
            return halbieren<false>(k, lo, hi, a, b, test, possible);
        const Stelle s = stelle(j - 1, k);
        if (!possible(untenF, alsPassing(s.p + 3.0 * iv.fehler), lo, j - 1))
            break;
    }
    // From there, the first few points one by one, then the rest by halving.
    constexpr std::size_t kGleich = 4;
    for (std::size_t i = j; i <= hi && i < j + kGleich; ++i)
        if (test(i, passingIn(i, k)))
            return i;
    if (j + kGleich > hi)
        return npos;
    return halbieren<false>(k, j + kGleich, hi, stelle(j + kGleich, k), b, test, possible);
}

template <class Test, class Possible>
std::size_t GridSearch::last(std::size_t von, std::size_t bis, Test test, Possible possible) const
{
    bis = std::min(bis, size());
    for (std::size_t j = bis; j > von;) {
        const std::size_t hi = j - 1;
        const Abschnitt a = abschnitt(hi);
        const std::size_t lo = std::max(von, a.anfang);
        std::size_t treffer = npos;
        if (a.k < 0) {
            for (std::size_t i = hi + 1; i > lo && treffer == npos; --i)
                if (test(i - 1, passingIn(i - 1, a.k)))
                    treffer = i - 1;
        } else {
            const Intervall& iv = intervalle_[static_cast<std::size_t>(a.k)];
            if (possible(iv.fMin, iv.fMax, lo, hi))
                treffer = halbieren<true>(a.k, lo, hi, stelle(lo, a.k), stelle(hi, a.k), test, possible);
        }
        if (treffer != npos)
            return treffer;
        j = lo;
    }
    return npos;
}

template <bool rueckwaerts, class Test, class Possible>
std::size_t GridSearch::halbieren(int k, std::size_t lo, std::size_t hi, const Stelle& a, const Stelle& b, Test& test,
                                  Possible& possible) const
{
    if (hi - lo < kEinzeln) {
        for (std::size_t n = 0; n <= hi - lo; ++n) {
            const std::size_t i = rueckwaerts ? hi - n : lo + n;
            if (test(i, passingIn(i, k)))
                return i;
        }
        return npos;
    }
    const auto [fLo, fHi] = schranken(k, a, b);
    if (!possible(fLo, fHi, lo, hi))
        return npos;
    const std::size_t mitte = lo + (hi - lo) / 2;
    const Stelle m = stelle(mitte, k);
    const std::size_t zuerst = rueckwaerts ? halbieren<rueckwaerts>(k, mitte, hi, m, b, test, possible)
                                           : halbieren<rueckwaerts>(k, lo, mitte, a, m, test, possible);
    if (zuerst != npos)
        return zuerst;
    return rueckwaerts ? halbieren<rueckwaerts>(k, lo, mitte, a, m, test, possible)
                       : halbieren<rueckwaerts>(k, mitte, hi, m, b, test, possible);
}

} // namespace calc
