#include "calc/curve_search.h"

#include <cmath>

namespace calc {

namespace {

// Values of the cubics above this size are left to the plain marches: below it no product of the
// evaluation can overflow. Curves built from 32-bit fractions stay below 1e40.
constexpr double kGroessterWert = 1e250;

// Bound of the rounding of one evaluation of a cubic, and of its control points, relative to the
// sum of the sizes of its four values: several hundred times the rounding of the few operations
// involved (about 1e-16 each).
constexpr double kRundung = 1e-13;

// Inside (tau, 1 - tau) every basis function of the cubic keeps the sign it has on the open
// interval (they are 1e-12 or larger there, far above their rounding); closer to the knots an
// infinite term may meet a basis function that rounds to 0 or to the other sign.
constexpr double kRand = 1e-6;

float alsPassing(double p) { return static_cast<float>(aufSiebdurchgangBegrenzt(p)); }

// The four values of the cubic of interval k, as the evaluation takes them.
std::array<double, 4> kubikWerte(const Kornsummenkurve& kurve, int k)
{
    const auto i = static_cast<std::size_t>(k);
    const double h = kurve.KlassengrenzenLn[i + 1] - kurve.KlassengrenzenLn[i];
    return {kurve.Siebdurchgang[i], kurve.Siebdurchgang[i + 1], h * kurve.KurvenSteigung[i],
            h * kurve.KurvenSteigung[i + 1]};
}

} // namespace

bool gridSearchApplies(const Kornsummenkurve& kurve)
{
    if (kurve.KlassengrenzenLn != KlassengrenzenLn())
        return false;
    for (int k = 0; k + 1 < kKurvenKnoten; ++k)
        for (double v : kubikWerte(kurve, k))
            if (std::isfinite(v) && !(std::abs(v) <= kGroessterWert))
                return false;
    return true;
}

GridSearch::GridSearch(const Kornsummenkurve& kurve, const MarchGrid& gitter)
    : kurve_(kurve), gitter_(gitter)
{
    for (int k = 0; k + 1 < kKurvenKnoten; ++k) {
        Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
        const std::array<double, 4> w = kubikWerte(kurve, k);
        iv.y0 = w[0];
        iv.y1 = w[1];
        iv.a0 = w[2];
        iv.a1 = w[3];
        bool keineZahl = false;
        bool unendlich = false;
        double summe = 0.0;
        for (double v : w) {
            if (std::isnan(v))
                keineZahl = true;
            else if (std::isinf(v))
                unendlich = true;
            else
                summe += std::abs(v);
        }
        if (keineZahl) {
            // Not a number in any term makes every value not a number: passing 0.
            iv.art = Art::KeineZahl;
            iv.fMin = iv.fMax = 0.0f;
        } else if (unendlich) {
            // Infinite, or infinite terms of both signs (not a number): 100 % or 0.
            iv.art = Art::Unendlich;
            iv.fMin = 0.0f;
            iv.fMax = 100.0f;
            iv.fMitte = alsPassing(hermiteKubik(0.5, iv.y0, iv.y1, iv.a0, iv.a1));
        } else {
            // In powers of t the cubic is A t^3 + B t^2 + a0 t + y0.
            const double A = 2.0 * iv.y0 + iv.a0 - 2.0 * iv.y1 + iv.a1;
            const double B = -3.0 * iv.y0 - 2.0 * iv.a0 + 3.0 * iv.y1 - iv.a1;
            iv.a3 = 3.0 * A;
            iv.b2 = 2.0 * B;
            iv.fehler = kRundung * summe;
            // Control points over the whole interval: the tangents are a0 at t = 0 and a1 at t = 1.
            const double c1 = iv.y0 + iv.a0 / 3.0;
            const double c2 = iv.y1 - iv.a1 / 3.0;
            iv.fMin = alsPassing(std::min({iv.y0, iv.y1, c1, c2}) - 2.0 * iv.fehler);
            iv.fMax = alsPassing(std::max({iv.y0, iv.y1, c1, c2}) + 2.0 * iv.fehler);
        }
    }
}

GridSearch::Abschnitt GridSearch::abschnitt(std::size_t j) const
{
    const std::size_t unten = gitter_.intervalStart(0);
    const std::size_t oben = gitter_.intervalStart(kKurvenKnoten - 1);
    if (j < unten)
        return {-1, 0, unten};
    if (j >= oben)
        return {-1, oben, size()};
    int k = 0;
    while (k + 2 < kKurvenKnoten && gitter_.intervalStart(k + 1) <= j)
        ++k;
    return {k, gitter_.intervalStart(k), gitter_.intervalStart(k + 1)};
}

GridSearch::Stelle GridSearch::stelle(std::size_t j, int k) const
{
    const Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
    const double t = gitter_.position(j, k);
    return {t, hermiteKubik(t, iv.y0, iv.y1, iv.a0, iv.a1)};
}

float GridSearch::passingIn(std::size_t j, int k) const
{
    if (k < 0)
        return siebdurchgangAmGitterpunkt(kurve_, gitter_[j]);
    return alsPassing(stelle(j, k).p);
}

float GridSearch::passing(std::size_t j) const { return passingIn(j, abschnitt(j).k); }

std::pair<float, float> GridSearch::schranken(int k, const Stelle& a, const Stelle& b) const
{
    const Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
    switch (iv.art) {
    case Art::KeineZahl:
        return {0.0f, 0.0f};
    case Art::Unendlich:
        if (a.t >= kRand && b.t <= 1.0 - kRand)
            return {iv.fMitte, iv.fMitte};
        return {0.0f, 100.0f};
    case Art::Endlich:
        break;
    }
    // Control points over [a.t, b.t]: the values at both ends and a third of the width along the
    // tangents there.
    const double drittel = (b.t - a.t) / 3.0;
    const double steigungA = (iv.a3 * a.t + iv.b2) * a.t + iv.a0;
    const double steigungB = (iv.a3 * b.t + iv.b2) * b.t + iv.a0;
    const double c1 = a.p + drittel * steigungA;
    const double c2 = b.p - drittel * steigungB;
    const double lo = std::min({a.p, b.p, c1, c2}) - 2.0 * iv.fehler;
    const double hi = std::max({a.p, b.p, c1, c2}) + 2.0 * iv.fehler;
    return {alsPassing(lo), alsPassing(hi)};
}

} // namespace calc
