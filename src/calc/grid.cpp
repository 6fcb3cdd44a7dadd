#include "calc/grid.h"

#include "calc/curve.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace calc {

double gridStep(GridKind kind, float d)
{
    switch (kind) {
    case GridKind::DValues: return d > 1.0f ? 0.01 : 0.001;
    case GridKind::Dg: return 0.02;
    case GridKind::Fine: break;
    }
    return 0.0001;
}

namespace {

// The increment (mm) that a move by `schritt` adds to every point p of p's binade
// [2^e, 2^(e+1)) as long as p + schritt stays below 2^(e+1), or 0 when a tie in one of the two
// roundings would make it depend on p. There the 64-bit sum is p plus schritt rounded to the
// spacing of doubles of the binade, and its 32-bit rounding adds that rounded to the spacing
// of floats: both spacings are the same for every p of the binade, and p lies on both.
double gleicherZuwachs(float p, double schritt)
{
    const int e = std::ilogb(p);
    const double doubleAbstand = std::ldexp(1.0, e - 52);
    const double floatAbstand = std::ldexp(1.0, e - 23);
    const double inDoubles = schritt / doubleAbstand;
    if (inDoubles - std::floor(inDoubles) == 0.5)
        return 0.0;
    const double summand = std::nearbyint(inDoubles) * doubleAbstand;
    const double inFloats = summand / floatAbstand;
    if (inFloats - std::floor(inFloats) == 0.5)
        return 0.0;
    return std::nearbyint(inFloats) * floatAbstand;
}

} // namespace

MarchGrid::MarchGrid(float start, GridKind kind) : start_(start), kind_(kind)
{
    if (!std::isfinite(start) || !(start > 0.0f))
        return;
    // Below 100 mm every step is far larger than half the float spacing, so d always moves on;
    // the first point above 100 mm ends the grid.
    // Room for every point up to 100 mm. Rounded to 32 bits, a step is up to 1 % shorter than
    // its 64-bit value, so the count is taken 2 % larger.
    if (start < 100.0f) {
        double anzahl = (100.0 - start) / gridStep(kind, start);
        if (kind == GridKind::DValues && start <= 1.0f)
            anzahl = (1.0 - start) / 0.001 + 99.0 / 0.01;
        points_.reserve(static_cast<std::size_t>(anzahl * 1.02) + 16);
    }
    float d = start;
    for (;;) {
        d = naechsterGitterpunkt(d, gridStep(kind, d)); // one move as the march makes it
        points_.push_back(d);
        if (d > 100.0f)
            break;
        // The moves that follow with the same step inside d's binade all add one increment:
        // fill them without the chain of roundings.
        const double schritt = gridStep(kind, d);
        const double zuwachs = gleicherZuwachs(d, schritt);
        if (!(zuwachs > 0.0))
            continue;
        const double oben = std::ldexp(1.0, std::ilogb(d) + 1);
        const double p0 = d;
        // A point q moves on by the increment while q + step stays below the binade's top (in
        // 64 bits, as the move adds), q is not above 100 mm and its step is the same. These
        // hold for a first run of the points p0 + m * zuwachs, m = 0, 1, ...
        auto gleich = [&](double q) {
            return q + schritt < oben && q <= 100.0 && gridStep(kind, static_cast<float>(q)) == schritt;
        };
        auto m = static_cast<long>((std::min(oben - schritt, 100.0) - p0) / zuwachs) - 2;
        m = std::max(m, -1L);
        while (gleich(p0 + static_cast<double>(m + 1) * zuwachs))
            ++m;
        while (m >= 0 && !gleich(p0 + static_cast<double>(m) * zuwachs))
            --m;
        const std::size_t bisher = points_.size();
        points_.resize(bisher + static_cast<std::size_t>(m + 1));
        float* neu = points_.data() + bisher;
        for (long i = 0; i <= m; ++i)
            neu[i] = static_cast<float>(p0 + static_cast<double>(i + 1) * zuwachs);
        d = points_.back();
        if (d > 100.0f)
            break;
    }

    // Interval bounds. ln is increasing and neighbouring floats lie far apart compared with its
    // rounding, so a point lies in interval k exactly when boundary k <= d < boundary k + 1.
    const KnotenArray& grenzen = Klassengrenzen();
    for (int k = 0; k < kKurvenKnoten - 1; ++k) {
        const float grenze = static_cast<float>(grenzen[static_cast<std::size_t>(k)]);
        intervalStart_[static_cast<std::size_t>(k)] =
            static_cast<std::size_t>(std::lower_bound(points_.begin(), points_.end(), grenze) - points_.begin());
    }
    intervalStart_[kKurvenKnoten - 1] =
        static_cast<std::size_t>(std::upper_bound(points_.begin(), points_.end(), 100.0f) - points_.begin());

    if (kind != GridKind::Fine) {
        positions_.assign(points_.size(), 0.0);
        intervals_.assign(points_.size(), 0);
        for (int k = 0; k < kKurvenKnoten - 1; ++k)
            for (std::size_t i = intervalStart(k); i < intervalStart(k + 1); ++i) {
                positions_[i] = kurvenPosition(std::log(static_cast<double>(points_[i])), k);
                intervals_[i] = static_cast<std::uint8_t>(k + 1);
            }
    }
}

int MarchGrid::intervalOfBySearch(std::size_t i) const
{
    if (i < intervalStart(0) || i >= intervalStart(kKurvenKnoten - 1))
        return -1;
    // The last interval whose first point is at or before i (empty intervals are passed over).
    const auto anfang = intervalStart_.begin();
    const auto ende = anfang + (kKurvenKnoten - 1);
    return static_cast<int>(std::upper_bound(anfang, ende, i) - anfang) - 1;
}

double MarchGrid::positionAusLog(std::size_t i, int k) const
{
    return kurvenPosition(std::log(static_cast<double>(points_[i])), k);
}

std::size_t MarchGrid::indexAtPosition(int k, double t, std::size_t lo, std::size_t hi) const
{
    if (!positions_.empty())
        return static_cast<std::size_t>(std::lower_bound(positions_.begin() + static_cast<std::ptrdiff_t>(lo),
                                                         positions_.begin() + static_cast<std::ptrdiff_t>(hi) + 1, t)
                                        - positions_.begin());
    const KnotenArray& x = KlassengrenzenLn();
    const auto i = static_cast<std::size_t>(k);
    const double d = std::exp(x[i] + t * (x[i + 1] - x[i]));
    return static_cast<std::size_t>(std::lower_bound(points_.begin() + static_cast<std::ptrdiff_t>(lo),
                                                     points_.begin() + static_cast<std::ptrdiff_t>(hi) + 1, d,
                                                     [](float p, double wert) { return static_cast<double>(p) < wert; })
                                    - points_.begin());
}

namespace {

using GridKey = std::pair<std::uint32_t, int>;

GridKey gridKey(float start, GridKind kind)
{
    return std::make_pair(std::bit_cast<std::uint32_t>(start), static_cast<int>(kind));
}

// The grids built so far, under their lock. Grids are never dropped.
struct GridStore {
    std::mutex lock;
    std::map<GridKey, std::unique_ptr<MarchGrid>> grids;
    // The building ahead (once started; ready when the grids were handed over).
    std::shared_future<void> ahead;
    bool aheadStarted = false;
};

GridStore& gridStore()
{
    static GridStore store;
    return store;
}

} // namespace

const MarchGrid& sharedMarchGrid(float start, GridKind kind)
{
    const GridKey key = gridKey(start, kind);
    // Each thread remembers the last few grids it asked for without the lock.
    struct Gemerkt {
        GridKey key;
        const MarchGrid* grid = nullptr;
    };
    thread_local std::array<Gemerkt, 8> gemerkt{};
    thread_local std::size_t naechster = 0;
    for (const Gemerkt& g : gemerkt)
        if (g.grid && g.key == key)
            return *g.grid;
    GridStore& store = gridStore();
    std::unique_lock<std::mutex> guard(store.lock);
    if (!store.grids.count(key) && store.ahead.valid()) {
        // Being built ahead: wait for the hand-over rather than build it twice.
        const std::shared_future<void> ahead = store.ahead;
        guard.unlock();
        ahead.wait();
        guard.lock();
    }
    auto& grid = store.grids[key];
    if (!grid)
        grid = std::make_unique<MarchGrid>(start, kind);
    gemerkt[naechster] = {key, grid.get()};
    naechster = (naechster + 1) % gemerkt.size();
    return *grid;
}

void startBuildingMarchGrids()
{
    GridStore& store = gridStore();
    std::lock_guard<std::mutex> guard(store.lock);
    if (store.aheadStarted)
        return;
    store.aheadStarted = true;
    store.ahead = std::async(std::launch::async, [] {
                      // Built without the lock, handed over under it; grids are read-only from then on.
                      std::vector<std::pair<GridKey, std::unique_ptr<MarchGrid>>> built;
                      const KnotenArray& grenzen = Klassengrenzen();
                      for (double grenze : grenzen)
                          for (GridKind kind : {GridKind::DValues, GridKind::Dg, GridKind::Fine}) {
                              const auto start = static_cast<float>(grenze);
                              built.emplace_back(gridKey(start, kind), std::make_unique<MarchGrid>(start, kind));
                          }
                      GridStore& s = gridStore();
                      std::lock_guard<std::mutex> handOver(s.lock);
                      for (auto& [key, grid] : built)
                          if (!s.grids[key])
                              s.grids[key] = std::move(grid);
                  }).share();
}

void waitForMarchGrids()
{
    GridStore& store = gridStore();
    std::unique_lock<std::mutex> guard(store.lock);
    if (!store.ahead.valid())
        return;
    const std::shared_future<void> ahead = store.ahead;
    guard.unlock();
    ahead.wait();
}

bool marchGridBuilt(float start, GridKind kind)
{
    GridStore& store = gridStore();
    std::lock_guard<std::mutex> guard(store.lock);
    const auto it = store.grids.find(gridKey(start, kind));
    return it != store.grids.end() && it->second;
}

} // namespace calc
