// The fast search over shared grids against the plain step-by-step march: identical bits for
// every diameter, on thousands of curves.
#include "calc/diameters.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using calc::DWerte;
using calc::Kornsummenkurve;

enum { Steine, gG, mG, fG, gS, mS, fS, U, T };

struct Probe {
    std::array<float, 9> f{};
    int variante = 2;
    std::string art;
};

// Percentages at which the marches take or end: a plateau of the curve exactly there is the
// hardest case for any search.
const std::array<float, 20> kSchwellen = {2, 3, 4, 5, 10, 16, 17, 20, 25, 30, 43, 50, 60, 75, 80, 84, 90, 95, 99, 100};

class Proben {
public:
    explicit Proben(std::uint32_t saat) : rng_(saat) { }

    Probe naechste(int nummer)
    {
        Probe p;
        switch (nummer % 12) {
        case 0: { // any mixture of real-valued fractions summing to 100
            p.art = "mixture";
            std::vector<int> klassen = zufallsKlassen();
            std::vector<double> gewichte;
            double summe = 0;
            for (std::size_t i = 0; i < klassen.size(); ++i) {
                gewichte.push_back(gleich(0.01, 1.0));
                summe += gewichte.back();
            }
            for (std::size_t i = 0; i < klassen.size(); ++i)
                p.f[klassen[i]] = static_cast<float>(100.0 * gewichte[i] / summe);
            break;
        }
        case 1: { // whole percentages: plateaus on whole numbers
            p.art = "whole";
            int rest = 100;
            for (int k : zufallsKlassen()) {
                const int teil = std::uniform_int_distribution<int>(0, rest)(rng_);
                p.f[k] = static_cast<float>(teil);
                rest -= teil;
            }
            p.f[Steine] += static_cast<float>(rest);
            break;
        }
        case 2: { // one decimal, not summing to 100 (the rest counts as stones)
            p.art = "decimal";
            for (int k : zufallsKlassen())
                p.f[k] = static_cast<float>(std::round(gleich(0, 40) * 10.0) / 10.0);
            break;
        }
        case 3: // a single class
            p.art = "single";
            p.f[std::uniform_int_distribution<int>(0, 8)(rng_)] = 100.0f;
            break;
        case 4: { // a trace of fines with a coarse rest: long, nearly flat starts
            p.art = "trace";
            p.f[std::uniform_int_distribution<int>(6, 8)(rng_)] = static_cast<float>(gleich(0.0001, 0.5));
            p.f[std::uniform_int_distribution<int>(1, 5)(rng_)] = static_cast<float>(gleich(50, 99));
            break;
        }
        case 5: { // a plateau exactly at a threshold percentage
            p.art = "plateau";
            const float stufe = kSchwellen[std::uniform_int_distribution<std::size_t>(0, kSchwellen.size() - 1)(rng_)];
            const int bis = std::uniform_int_distribution<int>(3, 8)(rng_); // fines up to this class
            const int luecke = std::uniform_int_distribution<int>(1, bis - 1)(rng_);
            p.f[bis] = stufe;
            if (luecke > 1) {
                p.f[luecke - 1] = 100.0f - stufe; // a class above a gap of empty classes
            }
            break;
        }
        case 6: { // two classes
            p.art = "two classes";
            const std::vector<int> klassen = zufallsKlassen();
            const float teil = static_cast<float>(gleich(0, 100));
            p.f[klassen[0]] = teil;
            p.f[(klassen[0] + std::uniform_int_distribution<int>(1, 8)(rng_)) % 9] = 100.0f - teil;
            break;
        }
        case 7: { // fractions summing to over 100 %, some below 0
            p.art = "unsound";
            for (int k : zufallsKlassen())
                p.f[k] = static_cast<float>(gleich(-5, 60));
            break;
        }
        case 9: { // a main class less some negative secondaries, as key 7 lets «u-1,t6» through
            p.art = "falling";
            const std::vector<int> klassen = zufallsKlassen();
            float rest = 100.0f;
            for (std::size_t i = 1; i < klassen.size(); ++i) {
                const bool negativ = std::uniform_int_distribution<int>(0, 2)(rng_) != 0;
                p.f[klassen[i]] = static_cast<float>(negativ ? -std::round(gleich(1, 30)) : std::round(gleich(1, 20)));
                rest -= p.f[klassen[i]];
            }
            p.f[klassen[0]] = rest;
            break;
        }
        case 10: { // a flat stretch within rounding of a threshold percentage, or 1e-5 % below it
            p.art = "flat near a threshold";
            const float stufe = kSchwellen[std::uniform_int_distribution<std::size_t>(0, kSchwellen.size() - 2)(rng_)];
            const int bis = std::uniform_int_distribution<int>(4, 8)(rng_);
            switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
            case 0: // halfway to the next float below: rounding noise decides every point
                p.f[bis] = std::nextafter(stufe, 0.0f);
                p.f[bis - 1] = (stufe - p.f[bis]) / 2.0f;
                break;
            case 1: // halfway to the next float above
                p.f[bis] = stufe;
                p.f[bis - 1] = (std::nextafter(stufe, 200.0f) - stufe) / 2.0f;
                break;
            case 2: p.f[bis] = stufe - 1e-5f; break;
            default: p.f[bis] = stufe; break;
            }
            p.f[std::uniform_int_distribution<int>(0, bis - 3)(rng_)] = 100.0f - stufe;
            break;
        }
        case 11: { // values that are not numbers, infinite or huge, among ordinary ones
            p.art = "odd values";
            const float seltsam[] = {std::nanf(""),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(),
                                     1e30f,
                                     -1e30f,
                                     1e-30f};
            for (int k : zufallsKlassen())
                p.f[k] = std::uniform_int_distribution<int>(0, 2)(rng_) == 0
                             ? seltsam[std::uniform_int_distribution<std::size_t>(0, std::size(seltsam) - 1)(rng_)]
                             : static_cast<float>(std::round(gleich(0, 50)));
            break;
        }
        default: { // float values of every size, estimates 1 and 3
            p.art = "floats";
            p.variante = std::uniform_int_distribution<int>(0, 1)(rng_) ? 1 : 3;
            double rest = 100.0;
            for (int k : zufallsKlassen()) {
                const double teil = gleich(0, rest);
                p.f[k] = static_cast<float>(teil);
                rest -= teil;
            }
            break;
        }
        }
        return p;
    }

    // A threshold percentage for DX. Those that the curve reaches only at 100 mm or never make the
    // plain march take a million steps; they come now and then, and in the edge cases below.
    float schwelle(const Kornsummenkurve& k, int nummer)
    {
        if (nummer % 25 == 1)
            return nummer % 50 == 1 ? 150.0f : std::nextafter(100.0f, 0.0f);
        switch (std::uniform_int_distribution<int>(0, 3)(rng_)) {
        case 0: return kSchwellen[std::uniform_int_distribution<std::size_t>(0, kSchwellen.size() - 2)(rng_)];
        case 1:
            return std::min(static_cast<float>(k.Siebdurchgang[std::uniform_int_distribution<int>(1, 8)(rng_)]), 99.0f);
        case 2: return 0.0f;
        default: return static_cast<float>(gleich(0, 99));
        }
    }

private:
    double gleich(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

    std::vector<int> zufallsKlassen()
    {
        std::vector<int> alle = {0, 1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(alle.begin(), alle.end(), rng_);
        alle.resize(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 9)(rng_)));
        return alle;
    }

    std::mt19937 rng_;
};

std::uint32_t bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

std::array<float, 18> alle(const DWerte& w)
{
    return {w.D2,  w.D3, w.D4,  w.D10, w.D17, w.D20, w.D30, w.D50, w.D60,
            w.D80, w.D5, w.D16, w.D25, w.D75, w.D84, w.D90, w.D95, w.D99};
}

// Compares every march of one curve; returns the number of differing values.
int vergleiche(const Kornsummenkurve& k, const std::vector<float>& schwellen, const std::string& name)
{
    int fehler = 0;
    auto pruefe = [&](const char* was, float schnell, float schrittweise) {
        if (bits(schnell) != bits(schrittweise)) {
            ++fehler;
            ADD_FAILURE() << name << ": " << was << " fast " << schnell << " plain " << schrittweise;
        }
    };

    DWerte schnell, schrittweise;
    for (DWerte* w : {&schnell, &schrittweise})
        for (float* feld : {&w->D2, &w->D3, &w->D4, &w->D10, &w->D17, &w->D20, &w->D30, &w->D50, &w->D60, &w->D80,
                            &w->D5, &w->D16, &w->D25, &w->D75, &w->D84, &w->D90, &w->D95, &w->D99})
            *feld = -1.0f;
    calc::BestimmeDWerte(k, schnell);
    calc::BestimmeDWerteStatistik(k, schnell);
    calc::reference::BestimmeDWerte(k, schrittweise);
    calc::reference::BestimmeDWerteStatistik(k, schrittweise);
    const auto a = alle(schnell);
    const auto b = alle(schrittweise);
    for (std::size_t i = 0; i < a.size(); ++i)
        pruefe("D-value", a[i], b[i]);

    float dgA = -1.0f, dgB = -1.0f;
    calc::BestimmeDg(k, dgA);
    calc::reference::BestimmeDg(k, dgB);
    pruefe("dg", dgA, dgB);

    float dkA = -1.0f, dkB = -1.0f;
    calc::BestimmeKennkornBieske(k, dkA);
    calc::reference::BestimmeKennkornBieske(k, dkB);
    pruefe("dk", dkA, dkB);

    for (float s : schwellen) {
        float dxA = -1.0f, dxB = -1.0f;
        calc::BestimmeSchrankenwert(k, s, dxA);
        calc::reference::BestimmeSchrankenwert(k, s, dxB);
        pruefe(("DX at " + std::to_string(s)).c_str(), dxA, dxB);
    }
    return fehler;
}

Kornsummenkurve kurveAus(const Probe& p)
{
    Kornsummenkurve k;
    calc::KornsummenkurveAusFraktionen(p.f, p.variante, k);
    calc::KurvenSteigungen(k);
    return k;
}

std::string beschreibe(const Probe& p)
{
    std::string text = p.art + " v" + std::to_string(p.variante) + " [";
    for (float f : p.f)
        text += std::to_string(f) + " ";
    return text + "]";
}

TEST(FastMarches, MatchThePlainMarchBitForBitOnRandomCurves)
{
    Proben proben(20261212u);
    int fehler = 0;
    constexpr int kAnzahl = 3000;
    for (int i = 0; i < kAnzahl && fehler < 20; ++i) {
        const Probe p = proben.naechste(i);
        const Kornsummenkurve k = kurveAus(p);
        // Every curve from fractions takes the fast search, whatever the fractions hold.
        EXPECT_TRUE(calc::fastSearchApplies(k)) << beschreibe(p);
        // DX at the default 43 % for every other curve, at another percentage for the rest.
        const float schwelle = i % 2 == 0 ? 43.0f : proben.schwelle(k, i);
        fehler += vergleiche(k, {schwelle}, beschreibe(p));
    }
    EXPECT_EQ(fehler, 0);
}

TEST(FastMarches, MatchThePlainMarchOnTheEdgeCases)
{
    struct Fall {
        const char* name;
        std::initializer_list<std::pair<int, float>> anteile;
        int variante;
    };
    const Fall faelle[] = {
        {"90 % clay", {{T, 90}, {mS, 10}}, 2},
        {"clay, silt and stones", {{T, 10}, {U, 20}, {Steine, 70}}, 2},
        {"medium sand", {{mS, 100}}, 2},
        {"110 %", {{T, 30}, {U, 30}, {fS, 30}, {mS, 20}}, 2},
        {"gravel from 20 mm", {{gG, 100}}, 2},
        {"stones only, lower estimate", {{Steine, 100}}, 1},
        {"empty lower estimate", {}, 1},
        {"40 % clay", {{T, 40}, {mS, 60}}, 2},
        {"two rises", {{fS, 30}, {gS, 70}}, 2},
        {"plateau at 43 %", {{T, 13}, {U, 30}, {gS, 57}}, 2},
        {"plateau at 20 %", {{U, 20}, {mG, 80}}, 2},
        {"plateau at 80 %", {{T, 80}, {gG, 20}}, 2},
        {"plateau at 99 %", {{U, 99}, {Steine, 1}}, 2},
        // Plateaus exactly halfway between two 32-bit numbers next to 20 % and 80 %: rounding noise
        // of the evaluation decides on which side each grid point lands.
        {"plateau on a midpoint above 20 %", {{T, 10.000000953674316f}, {U, 10}, {mS, 80}}, 2},
        {"plateau on a midpoint above 80 %", {{T, 40.000003814697266f}, {U, 40}, {gS, 20}}, 2},
        {"not a number", {{T, std::nanf("")}, {mS, 80}}, 2},
        {"negative silt", {{T, 30}, {U, -10}, {mS, 80}}, 2},
        // Falling curves.
        {"key 7 with u-1,t6", {{mS, 95}, {U, -1}, {T, 6}}, 2},
        {"falls below 0 and rises again", {{T, 20}, {U, -40}, {fS, 50}, {gS, 70}}, 2},
        {"falls from 60 % to 30 %", {{T, 60}, {fS, -30}, {mG, 70}}, 2},
        {"falls at the end", {{fS, 90}, {gG, -50}, {Steine, 60}}, 2},
        {"only negative", {{U, -20}, {gS, -30}}, 2},
        // Flat curves.
        {"flat at 0 up to 63 mm", {{Steine, 100}}, 3},
        {"flat at 43 % over four classes", {{T, 43}, {Steine, 57}}, 2},
        {"flat 1e-5 % below 43 %", {{T, 42.99999f}, {Steine, 57}}, 2},
        {"flat on the midpoint below 43 %", {{T, 40}, {U, 2.9999981f}, {Steine, 57}}, 2},
        {"flat on the midpoint below 80 %", {{T, 79}, {U, 0.99999619f}, {gG, 20}}, 2},
        {"flat at 100 % from the clay on", {{T, 100}}, 2},
        // Values that are not numbers, infinite or huge.
        {"not a number in the gravel", {{T, 10}, {mS, 40}, {mG, std::nanf("")}}, 2},
        {"infinite clay", {{T, std::numeric_limits<float>::infinity()}, {mS, 80}}, 2},
        {"infinite both ways",
         {{T, std::numeric_limits<float>::infinity()}, {fS, -std::numeric_limits<float>::infinity()}},
         2},
        {"minus infinite sand", {{T, 10}, {mS, -std::numeric_limits<float>::infinity()}, {gG, 10}}, 2},
        {"largest floats", {{T, std::numeric_limits<float>::max()}, {U, std::numeric_limits<float>::max()}}, 2},
        {"huge and cancelling", {{T, 1e30f}, {U, -1e30f}, {mS, 60}}, 2},
        {"tiny", {{T, 1e-30f}, {gG, 1e-38f}}, 2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Probe p;
        for (const auto& [klasse, prozent] : fall.anteile)
            p.f[klasse] = prozent;
        p.variante = fall.variante;
        const Kornsummenkurve k = kurveAus(p);
        std::vector<float> schwellen = {0.0f,      2.0f,   20.0f,  43.0f, 80.0f,        99.0f,
                                        99.99999f, 100.0f, 150.0f, -1.0f, std::nanf("")};
        for (double y : k.Siebdurchgang) // plateau values of the curve
            schwellen.push_back(static_cast<float>(y));
        EXPECT_EQ(vergleiche(k, schwellen, fall.name), 0) << fall.name;
    }
}

TEST(FastMarches, MatchThePlainMarchFromEveryStart)
{
    // Curves that start at each class boundary, with every threshold percentage.
    for (int klasse = T; klasse >= gG; --klasse) {
        Probe p;
        p.f[klasse] = 35.0f;
        p.f[std::max(klasse - 1, 1)] += 45.0f;
        p.f[Steine] = 20.0f;
        const Kornsummenkurve k = kurveAus(p);
        std::vector<float> schwellen(kSchwellen.begin(), kSchwellen.end());
        EXPECT_EQ(vergleiche(k, schwellen, beschreibe(p)), 0);
    }
}

} // namespace
