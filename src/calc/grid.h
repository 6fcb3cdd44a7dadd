#pragma once
// The grids of diameters on which the marches along the grain-size curve stop. A grid is the
// sequence of 32-bit sums start + step + step + ... (each sum formed in 64 bits and rounded to
// 32 bits, see naechsterGitterpunkt), so it depends only on its start and its step rule. Each
// grid runs up to and including its first point above 100 mm, the largest class boundary; no
// march goes further. Grids are built once per start and shared.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace calc {

// The step rules of the marches.
enum class GridKind {
    DValues, // 0.001 mm while d <= 1 mm, else 0.01 mm (the two D-value lists)
    Dg,      // 0.02 mm (decisive grain diameter dg)
    Fine,    // 0.0001 mm (Bieske's dk and the threshold diameter DX)
};

// Step (mm) of the move that leaves the grid point d.
double gridStep(GridKind kind, float d);

class MarchGrid {
public:
    // Builds the grid from `start` (mm, not itself a grid point). The marches start at a class
    // boundary; a start that is not a positive finite number gives an empty grid.
    MarchGrid(float start, GridKind kind);

    float start() const { return start_; }
    GridKind kind() const { return kind_; }
    // The grid points in ascending order; the last one is the first point above 100 mm.
    std::span<const float> points() const { return points_; }
    std::size_t size() const { return points_.size(); }
    float operator[](std::size_t i) const { return points_[i]; }

    // The points in interval k (0 ... 8) of the class boundaries are those from intervalStart(k)
    // to intervalStart(k + 1) - 1: from boundary k up to below boundary k + 1, the last interval
    // up to and including 100 mm. intervalStart(9) is the first point above 100 mm; points before
    // intervalStart(0) (below 0.001 mm) lie in no interval.
    std::size_t intervalStart(int k) const { return intervalStart_[static_cast<std::size_t>(k)]; }

    // The interval (0 ... 8) of point i, or -1 when it lies in none.
    int intervalOf(std::size_t i) const
    {
        if (!intervals_.empty())
            return static_cast<int>(intervals_[i]) - 1;
        return intervalOfBySearch(i);
    }

    // The position t of point i in its interval k, as the curve evaluation computes it from
    // ln(d). Kept for every point of the two coarser grids (a few thousand points), computed on
    // demand for the fine one.
    double position(std::size_t i, int k) const { return positions_.empty() ? positionAusLog(i, k) : positions_[i]; }

    // About the first index in lo ... hi whose position in interval k is at or above t (hi + 1
    // when there is none); exact for the coarser grids, within a point or so for the fine one.
    std::size_t indexAtPosition(int k, double t, std::size_t lo, std::size_t hi) const;

private:
    double positionAusLog(std::size_t i, int k) const;
    int intervalOfBySearch(std::size_t i) const;

    float start_;
    GridKind kind_;
    std::vector<float> points_;
    std::array<std::size_t, 10> intervalStart_{};
    std::vector<double> positions_;
    std::vector<std::uint8_t> intervals_; // interval + 1 per point (0: none), for the coarser grids
};

// The grid of this start and kind, built on first use and kept for the rest of the run (the
// 0.0001 mm grid from 0.001 mm holds about a million points, 4 MB). Safe to call from several
// threads. While the grids are being built ahead (startBuildingMarchGrids), a grid that is not
// there yet is waited for instead of being built twice.
const MarchGrid& sharedMarchGrid(float start, GridKind kind);

// Builds every grid a march can start on (each class boundary, each kind) in a worker thread
// and hands them to sharedMarchGrid when all are built, so that the first record of a run costs
// what every other does. The program's start calls it before its welcome wait. Returns at once;
// a second call has no effect.
void startBuildingMarchGrids();
// Waits until the grids started by startBuildingMarchGrids are handed over (at once when no
// building was started).
void waitForMarchGrids();
// Whether sharedMarchGrid holds the grid of this start and kind already.
bool marchGridBuilt(float start, GridKind kind);

} // namespace calc
