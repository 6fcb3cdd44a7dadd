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
    template <class Test, class Possible>
    std::size_t first(std::size_t von, std::size_t bis, Test test, Possible possible) const;

    // The last index j in [von, bis) at which the test holds, or npos.
    template <class Test, class Possible>
    std::size_t last(std::size_t von, std::size_t bis, Test test, Possible possible) const;

private:
    enum class Art { Endlich, KeineZahl, Unendlich };

    // One cubic of the curve, with what the bounds need.
    struct Intervall {
        double y0 = 0, y1 = 0, a0 = 0, a1 = 0; // as hermiteKubik takes them
        double a3 = 0, b2 = 0;                 // derivative: a3 t^2 + b2 t + a0
        double fehler = 0;                     // bound of the rounding of one evaluation, with room
        Art art = Art::Endlich;
        float fMin = 0, fMax = 0;              // 32-bit bounds of the passing on the whole interval
        float fMitte = 0;                      // infinite values: the passing inside (tau, 1 - tau)
    };

    // Position and unclipped value at one grid point.
    struct Stelle {
        double t;
        double p;
    };

    // Points whose range is below this size are tested one by one.
    static constexpr std::size_t kEinzeln = 8;

    // The points that lie in one interval (k = -1: in none), from anfang to ende - 1.
    struct Abschnitt {
        int k;
        std::size_t anfang;
        std::size_t ende;
    };
    Abschnitt abschnitt(std::size_t j) const;
    Stelle stelle(std::size_t j, int k) const;
    float passingIn(std::size_t j, int k) const;
    // 32-bit bounds of the passings of the points between the two given ones of interval k.
    std::pair<float, float> schranken(int k, const Stelle& a, const Stelle& b) const;

    template <class Test, class Possible>
    std::size_t vorwaerts(int k, std::size_t lo, std::size_t hi, const Stelle& a, const Stelle& b, Test& test,
                          Possible& possible) const;
    template <class Test, class Possible>
    std::size_t rueckwaerts(int k, std::size_t lo, std::size_t hi, const Stelle& a, const Stelle& b, Test& test,
                            Possible& possible) const;

    const Kornsummenkurve& kurve_;
    const MarchGrid& gitter_;
    std::array<Intervall, kKurvenKnoten - 1> intervalle_{};
};

// ---------------------------------------------------------------------------------------------

template <class Test, class Possible>
std::size_t GridSearch::first(std::size_t von, std::size_t bis, Test test, Possible possible) const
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
            if (possible(iv.fMin, iv.fMax, j, hi))
                treffer = vorwaerts(a.k, j, hi, stelle(j, a.k), stelle(hi, a.k), test, possible);
        }
        if (treffer != npos)
            return treffer;
        j = hi + 1;
    }
    return bis;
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
                treffer = rueckwaerts(a.k, lo, hi, stelle(lo, a.k), stelle(hi, a.k), test, possible);
        }
        if (treffer != npos)
            return treffer;
        j = lo;
    }
    return npos;
}

template <class Test, class Possible>
std::size_t GridSearch::vorwaerts(int k, std::size_t lo, std::size_t hi, const Stelle& a, const Stelle& b,
                                  Test& test, Possible& possible) const
{
    if (hi - lo < kEinzeln) {
        for (std::size_t i = lo; i <= hi; ++i)
            if (test(i, passingIn(i, k)))
                return i;
        return npos;
    }
    const auto [fLo, fHi] = schranken(k, a, b);
    if (!possible(fLo, fHi, lo, hi))
        return npos;
    const std::size_t mitte = lo + (hi - lo) / 2;
    const Stelle m = stelle(mitte, k);
    const std::size_t links = vorwaerts(k, lo, mitte, a, m, test, possible);
    if (links != npos)
        return links;
    return vorwaerts(k, mitte, hi, m, b, test, possible);
}

template <class Test, class Possible>
std::size_t GridSearch::rueckwaerts(int k, std::size_t lo, std::size_t hi, const Stelle& a, const Stelle& b,
                                    Test& test, Possible& possible) const
{
    if (hi - lo < kEinzeln) {
        for (std::size_t i = hi + 1; i > lo; --i)
            if (test(i - 1, passingIn(i - 1, k)))
                return i - 1;
        return npos;
    }
    const auto [fLo, fHi] = schranken(k, a, b);
    if (!possible(fLo, fHi, lo, hi))
        return npos;
    const std::size_t mitte = lo + (hi - lo) / 2;
    const Stelle m = stelle(mitte, k);
    const std::size_t rechts = rueckwaerts(k, mitte, hi, m, b, test, possible);
    if (rechts != npos)
        return rechts;
    return rueckwaerts(k, lo, mitte, a, m, test, possible);
}

} // namespace calc
