// The search along a march grid: its passings are the march's own bits, and its first and last
// matches are those of a walk over every grid point, on ordinary and on odd curves.
#include "calc/curve_search.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using calc::GridKind;
using calc::GridSearch;
using calc::Kornsummenkurve;

enum { Steine, gG, mG, fG, gS, mS, fS, U, T };

constexpr float kInf = std::numeric_limits<float>::infinity();

// One curve to search; the name only labels failures. Negative classes make the passings fall: the
// fourth case runs 20, 20 - 40 = -20, -20 + 50 = 30, 30, 100, so matches need not form one
// unbroken stretch.
struct Fall {
    const char* name;
    std::array<float, 9> f;
};

// Class fractions in record order: stones, gG, mG, fG, gS, mS, fS, U, T.
const Fall kFaelle[] = {
    {"sand and gravel", {0, 10, 15, 20, 20, 15, 10, 6, 4}},
    {"medium sand", {0, 0, 0, 0, 0, 100, 0, 0, 0}},
    {"key 7 with u-1,t6", {0, 0, 0, 0, 0, 95, 0, -1, 6}},
    {"falls below 0 and rises again", {0, 0, 0, 0, 70, 0, 50, -40, 20}},
    {"not a number in the sand", {0, 10, 0, 0, 0, std::nanf(""), 20, 5, 5}},
    {"infinite clay", {0, 0, 0, 0, 0, 80, 0, 0, kInf}},
    {"infinite both ways", {0, 0, 0, 0, 0, 0, -kInf, 0, kInf}},
    {"minus infinite gravel", {0, 0, kInf, -kInf, 0, 0, 0, 0, 10}},
    {"huge and cancelling", {0, 0, 0, 0, 0, 60, 0, -1e30f, 1e30f}},
    {"largest floats", {0, std::numeric_limits<float>::max(), 0, 0, 0, 0, 0, 0, std::numeric_limits<float>::max()}},
};

Kornsummenkurve kurveAus(const std::array<float, 9>& f)
{
    Kornsummenkurve k;
    calc::KornsummenkurveAusFraktionen(f, 1, k);
    calc::KurvenSteigungen(k);
    return k;
}

// Lets the tests compare representations, not values: == would fail for two identical NaNs and
// would take -0 for +0.
std::uint32_t bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

TEST(GridSearch, GridIntervalsFollowTheClassBoundaries)
{
    for (float start : {0.001f, 0.063f, 2.0f, 63.0f}) {
        const calc::MarchGrid& g = calc::sharedMarchGrid(start, GridKind::DValues);
        for (int k = 0; k < calc::kKurvenKnoten - 1; ++k) {
            // The boundaries are widened floats, so narrowing gives back the exact float to
            // compare with the grid points.
            const float grenze = static_cast<float>(calc::Klassengrenzen()[static_cast<std::size_t>(k)]);
            // The first grid index whose point is not below boundary k. It is 0 when the grid
            // begins above that boundary, so the points on either side are read only where they
            // exist.
            const std::size_t i = g.intervalStart(k);
            if (i > 0) {
                EXPECT_LT(g[i - 1], grenze) << start << " " << k;
            }
            if (i < g.size()) {
                EXPECT_GE(g[i], grenze) << start << " " << k;
            }
            // Every point of the range is one the curve evaluation puts into interval k.
            for (std::size_t j = i; j < g.intervalStart(k + 1); ++j)
                ASSERT_EQ(calc::kurvenIntervall(std::log(static_cast<double>(g[j]))), k) << start << " " << g[j];
        }
        EXPECT_EQ(g.intervalStart(calc::kKurvenKnoten - 1), g.size() - 1); // only the last point is above 100 mm
    }
}

TEST(GridSearch, GridsAreTheMovesOfTheMarchFromEveryStart)
{
    std::vector<float> starts;
    for (double grenze : calc::Klassengrenzen())
        starts.push_back(static_cast<float>(grenze));
    for (float start : {0.0015f, 0.999f, 1.0f, 1.0005f, 3.99999f, 99.99f})
        starts.push_back(start);
    for (float start : starts) {
        for (GridKind art : {GridKind::DValues, GridKind::Dg, GridKind::Fine}) {
            const calc::MarchGrid g(start, art);
            std::size_t i = 0;
            float d = start;
            // The move comes before the test, so the start itself is no grid point, the first
            // point above 100 mm is the last, and a start at 100 mm still gives one point. Each
            // move rounds to float and picks its step from the current d, so the sequence has to
            // be repeated move by move.
            do {
                d = calc::naechsterGitterpunkt(d, calc::gridStep(art, d));
                ASSERT_LT(i, g.size()) << start;
                ASSERT_EQ(bits(g[i]), bits(d)) << "start " << start << " point " << i;
                ++i;
            } while (!(d > 100.0f));
            EXPECT_EQ(g.size(), i) << start;
        }
    }
}

TEST(GridSearch, PassingIsTheMarchsOwnAtEveryGridPoint)
{
    for (const Fall& fall : kFaelle) {
        const Kornsummenkurve k = kurveAus(fall.f);
        ASSERT_TRUE(calc::gridSearchApplies(k)) << fall.name;
        for (GridKind art : {GridKind::DValues, GridKind::Dg, GridKind::Fine}) {
            const calc::MarchGrid& g = calc::sharedMarchGrid(static_cast<float>(calc::KurvenAnfang(k)), art);
            const GridSearch suche(k, g);
            // Every point of the two coarser grids; every 61st of the fine one and all points
            // next to the knots, where infinite terms meet basis functions close to 0.
            std::vector<std::size_t> punkte;
            for (std::size_t j = 0; j < g.size(); j += art == GridKind::Fine ? 61 : 1)
                punkte.push_back(j);
            // Up to three points on either side of every knot. The comparison before the
            // subtraction keeps the unsigned index from wrapping below 0; points taken twice do no
            // harm.
            for (int knoten = 0; knoten < calc::kKurvenKnoten; ++knoten)
                for (std::size_t j = g.intervalStart(knoten) > 3 ? g.intervalStart(knoten) - 3 : 0;
                     j < std::min(g.size(), g.intervalStart(knoten) + 3); ++j)
                    punkte.push_back(j);
            int fehler = 0;
            for (std::size_t j : punkte) {
                // The counter rises only on a mismatch. The first four are printed, and the total
                // is checked after the loop.
                if (bits(suche.passing(j)) != bits(calc::siebdurchgangAmGitterpunkt(k, g[j])) && ++fehler < 5)
                    ADD_FAILURE() << fall.name << " at " << g[j] << " mm: " << suche.passing(j) << " vs "
                                  << calc::siebdurchgangAmGitterpunkt(k, g[j]);
            }
            EXPECT_EQ(fehler, 0) << fall.name;
        }
    }
}

TEST(GridSearch, FirstAndLastMatchesAreThoseOfAWalkOverEveryPoint)
{
    // A fixed seed, so that a failing round comes up again on the next run.
    std::mt19937 rng(77u);
    for (const Fall& fall : kFaelle) {
        const Kornsummenkurve k = kurveAus(fall.f);
        for (GridKind art : {GridKind::DValues, GridKind::Dg}) {
            const calc::MarchGrid& g = calc::sharedMarchGrid(static_cast<float>(calc::KurvenAnfang(k)), art);
            const GridSearch suche(k, g);
            // Reference passings of the whole grid, evaluated once and shared by the 200 rounds.
            std::vector<float> p(g.size());
            for (std::size_t j = 0; j < g.size(); ++j)
                p[j] = calc::siebdurchgangAmGitterpunkt(k, g[j]);
            for (int runde = 0; runde < 200; ++runde) {
                // After the swap the range is half-open with von <= bis. Equal ends give an empty
                // range, for which first must return bis and last must return npos.
                std::size_t von = std::uniform_int_distribution<std::size_t>(0, g.size() - 1)(rng);
                std::size_t bis = std::uniform_int_distribution<std::size_t>(0, g.size())(rng);
                if (von > bis)
                    std::swap(von, bis);
                // The threshold can lie below 0 or above 100, outside the clipped passings, so
                // rounds where every point or no point matches can occur too.
                const float q = std::uniform_real_distribution<float>(-1.0f, 101.0f)(rng);
                const float oben = q + std::uniform_real_distribution<float>(0.0f, 30.0f)(rng);
                const std::string wo = std::string(fall.name) + " " + std::to_string(von) + ".." + std::to_string(bis);

                // Here bis stands for not found. A match changes erster and so ends the loop,
                // which keeps the earliest one.
                std::size_t erster = bis;
                for (std::size_t j = von; j < bis && erster == bis; ++j)
                    if (p[j] >= q)
                        erster = j;
                // The first callback judges one passing, the second a stretch by its bounds. The
                // second may admit a stretch without a match but must not refuse one that has it:
                // v >= q implies hi >= q.
                EXPECT_EQ(suche.first(
                              von, bis, [q](std::size_t, float v) { return v >= q; },
                              [q](float, float hi, std::size_t, std::size_t) { return hi >= q; }),
                          erster)
                    << wo << " first >= " << q;

                // The last point strictly inside a window, as dg looks for it.
                std::size_t letzter = GridSearch::npos;
                // j stays one above the point it tests, so the unsigned countdown can end at von =
                // 0 without wrapping.
                for (std::size_t j = bis; j > von && letzter == GridSearch::npos; --j)
                    if (p[j - 1] > q && p[j - 1] < oben)
                        letzter = j - 1;
                // Bounds alone cannot settle a window: with lo = 10, hi = 50 and a window from 20
                // to 30 the stretch is admitted although perhaps no point lies inside, so the
                // point test has to decide.
                EXPECT_EQ(suche.last(
                              von, bis, [q, oben](std::size_t, float v) { return v > q && v < oben; },
                              [q, oben](float lo, float hi, std::size_t, std::size_t) { return hi > q && lo < oben; }),
                          letzter)
                    << wo << " last in " << q << " ... " << oben;
            }
        }
    }
}

} // namespace
