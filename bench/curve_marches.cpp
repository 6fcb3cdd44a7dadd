// Times all marches of one estimate (both D-value lists, dg, dk and DX at 43 %) on 1,000 random
// grain-size curves, step by step and with the fast search, and checks that both agree; then the
// same on odd curves (falling, flat on a threshold, not a number, infinite, huge), each alone.
// Ends with an error when the two disagree or the marches found no diameter.
#include "bench_check.h"
#include "calc/diameters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <random>
#include <vector>

namespace {

struct Ergebnis {
    calc::DWerte d;
    float dg = 0.0f;
    float dk = 0.0f;
    float dx = 0.0f;
};

std::vector<calc::Kornsummenkurve> zufallsKurven(int anzahl)
{
    // A fixed seed, so that every run measures the same work.
    // NOLINTNEXTLINE(cert-msc51-cpp,bugprone-random-generator-seed)
    std::mt19937 rng(4711u);
    std::vector<calc::Kornsummenkurve> kurven;
    while (static_cast<int>(kurven.size()) < anzahl) {
        // A random number of classes with random shares summing to 100 %.
        std::array<int, 9> klassen = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(klassen.begin(), klassen.end(), rng);
        const int n = std::uniform_int_distribution<int>(1, 9)(rng);
        std::array<double, 9> gewicht{};
        double summe = 0.0;
        for (int i = 0; i < n; ++i) {
            gewicht[klassen[i]] = std::uniform_real_distribution<double>(0.01, 1.0)(rng);
            summe += gewicht[klassen[i]];
        }
        std::array<float, 9> f{};
        for (int k = 0; k < 9; ++k)
            f[k] = static_cast<float>(std::round(1000.0 * gewicht[k] / summe) / 10.0);
        calc::Kornsummenkurve kurve;
        if (calc::KornsummenkurveAusFraktionen(f, 2, kurve) == calc::kKeineKornverteilung)
            continue;
        calc::KurvenSteigungen(kurve);
        kurven.push_back(kurve);
    }
    return kurven;
}

template <class Marsch>
double sekunden(Marsch marsch)
{
    const auto anfang = std::chrono::steady_clock::now();
    marsch();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
}

void schrittweise(const calc::Kornsummenkurve& k, Ergebnis& e)
{
    calc::reference::BestimmeDWerte(k, e.d);
    calc::reference::BestimmeDWerteStatistik(k, e.d);
    calc::reference::BestimmeDg(k, e.dg);
    calc::reference::BestimmeKennkornBieske(k, e.dk);
    calc::reference::BestimmeSchrankenwert(k, 43.0f, e.dx);
}

void schnell(const calc::Kornsummenkurve& k, Ergebnis& e)
{
    calc::BestimmeDWerte(k, e.d);
    calc::BestimmeDWerteStatistik(k, e.d);
    calc::BestimmeDg(k, e.dg);
    calc::BestimmeKennkornBieske(k, e.dk);
    calc::BestimmeSchrankenwert(k, 43.0f, e.dx);
}

bool gleich(const Ergebnis& a, const Ergebnis& b)
{
    const auto bits = [](const Ergebnis& e) {
        const calc::DWerte& d = e.d;
        const std::array<float, 21> werte = {d.D2,  d.D3,  d.D4,  d.D10, d.D17, d.D20, d.D30, d.D50, d.D60, d.D80, d.D5,
                                             d.D16, d.D25, d.D75, d.D84, d.D90, d.D95, d.D99, e.dg,  e.dk,  e.dx};
        std::array<std::uint32_t, 21> b{};
        for (std::size_t i = 0; i < werte.size(); ++i)
            b[i] = std::bit_cast<std::uint32_t>(werte[i]);
        return b;
    };
    return bits(a) == bits(b);
}

// Curves from fractions (stones, gG, mG, fG, gS, mS, fS, U, T in %) of the mean estimate.
calc::Kornsummenkurve kurveAus(const std::array<float, 9>& f)
{
    calc::Kornsummenkurve kurve;
    calc::KornsummenkurveAusFraktionen(f, 2, kurve);
    calc::KurvenSteigungen(kurve);
    return kurve;
}

void seltsameKurven(WorkCheck& check)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<const char*, std::array<float, 9>> faelle[] = {
        {"key 7 mS95,u-1,t6", {0, 0, 0, 0, 0, 95, 0, -1, 6}},
        {"falls below 0 and rises", {0, 0, 0, 0, 70, 0, 50, -40, 20}},
        {"flat on the midpoint below 43 %", {57, 0, 0, 0, 0, 0, 0, 2.9999981f, 40}},
        {"not a number", {0, 0, 0, 0, 0, 80, 0, 0, nan}},
        {"infinite both ways", {0, 0, 0, 0, 0, 0, -inf, 0, inf}},
        {"huge and cancelling", {0, 0, 0, 0, 0, 60, 0, -1e30f, 1e30f}},
    };
    std::printf("odd curves, all marches of one estimate:\n");
    for (const auto& [name, f] : faelle) {
        const calc::Kornsummenkurve k = kurveAus(f);
        Ergebnis plain, fast;
        const double tPlain = sekunden([&] { schrittweise(k, plain); });
        double tFast = 1e9;
        for (int lauf = 0; lauf < 5; ++lauf)
            tFast = std::min(tFast, sekunden([&] { schnell(k, fast); }));
        std::printf("  %-32s plain %9.1f us, fast %7.1f us%s\n", name, tPlain * 1e6, tFast * 1e6,
                    gleich(plain, fast) ? "" : "  RESULTS DIFFER");
        check.expectTrue("an odd curve's results differ between the plain march and the fast search",
                         gleich(plain, fast));
    }
}

} // namespace

int main()
{
    constexpr int kAnzahl = 1000;
    const std::vector<calc::Kornsummenkurve> kurven = zufallsKurven(kAnzahl);
    std::vector<Ergebnis> plain(kurven.size()), fastCold(kurven.size()), fastWarm(kurven.size());

    const double tPlain = sekunden([&] {
        for (std::size_t i = 0; i < kurven.size(); ++i)
            schrittweise(kurven[i], plain[i]);
    });
    // The first fast run builds the shared grids it needs; the second finds them built.
    const double tFastCold = sekunden([&] {
        for (std::size_t i = 0; i < kurven.size(); ++i)
            schnell(kurven[i], fastCold[i]);
    });
    const double tFastWarm = sekunden([&] {
        for (std::size_t i = 0; i < kurven.size(); ++i)
            schnell(kurven[i], fastWarm[i]);
    });

    int abweichend = 0;
    int schnellGesucht = 0;
    int mitDurchmesser = 0;
    for (std::size_t i = 0; i < kurven.size(); ++i) {
        abweichend += !gleich(plain[i], fastCold[i]) || !gleich(plain[i], fastWarm[i]);
        schnellGesucht += calc::fastSearchApplies(kurven[i]);
        const calc::DWerte& d = plain[i].d;
        mitDurchmesser += d.D10 > 0.0f || d.D50 > 0.0f || d.D60 > 0.0f || plain[i].dg > 0.0f ? 1 : 0;
    }

    std::printf("curve marches of one estimate (D-value lists, dg, dk, DX at 43 %%), %d random curves\n", kAnzahl);
    std::printf("  plain march:             %10.3f ms  (%8.1f us per curve)\n", tPlain * 1e3, tPlain * 1e6 / kAnzahl);
    std::printf("  fast search, first run:  %10.3f ms  (%8.1f us per curve, shared grids built)\n", tFastCold * 1e3,
                tFastCold * 1e6 / kAnzahl);
    std::printf("  fast search:             %10.3f ms  (%8.1f us per curve)\n", tFastWarm * 1e3,
                tFastWarm * 1e6 / kAnzahl);
    std::printf("  ratio plain / fast:      %10.1f  (first run %.1f)\n", tPlain / tFastWarm, tPlain / tFastCold);
    std::printf("  curves on the fast search: %d of %d; results differing: %d\n", schnellGesucht, kAnzahl, abweichend);
    WorkCheck check;
    check.expect("random curves marched", static_cast<long long>(kurven.size()), kAnzahl);
    // A curve of the coarsest classes alone has its diameters beyond the grid (2 % of these): the
    // march runs, finds none; far fewer curves with a diameter would mean marches that did nothing.
    check.expectAtLeast("curves whose march found a diameter (D10, D50, D60 or dg)", mitDurchmesser, kAnzahl * 9 / 10);
    check.expect("curves whose results differ between the plain march and the fast search", abweichend, 0);
    seltsameKurven(check);
    return check.exitStatus();
}
