#include "calc/curve_search.h"

#include <cmath>
#include <cstring>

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
    return GridSearch::analyseVon(kurve).anwendbar;
}

GridSearch::GridSearch(const Kornsummenkurve& kurve, const MarchGrid& gitter)
    : kurve_(kurve), gitter_(gitter), intervalle_(analyseVon(kurve).intervalle)
{
}

const GridSearch::Analyse& GridSearch::analyseVon(const Kornsummenkurve& kurve)
{
    thread_local Kornsummenkurve zuletzt;
    thread_local Analyse analyse;
    thread_local bool vorhanden = false;
    // Byte for byte: equal bytes are the same curve; a curve that differs only in its padding is
    // analysed once more, which costs time only.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    if (!vorhanden || std::memcmp(&zuletzt, &kurve, sizeof kurve) != 0) {
        analysiere(kurve, analyse);
        zuletzt = kurve;
        vorhanden = true;
    }
    return analyse;
}

void GridSearch::analysiere(const Kornsummenkurve& kurve, Analyse& analyse)
{
    analyse.anwendbar = kurve.KlassengrenzenLn == KlassengrenzenLn();
    for (int k = 0; k + 1 < kKurvenKnoten; ++k) {
        Intervall& iv = analyse.intervalle[static_cast<std::size_t>(k)];
        iv = Intervall{};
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
            if (std::isfinite(v) && !(std::abs(v) <= kGroessterWert))
                analyse.anwendbar = false;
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
            iv.A = 2.0 * iv.y0 + iv.a0 - 2.0 * iv.y1 + iv.a1;
            iv.B = -3.0 * iv.y0 - 2.0 * iv.a0 + 3.0 * iv.y1 - iv.a1;
            iv.fehler = kRundung * summe;
            // The slope 3A t^2 + 2B t + a0 is a0 at t = 0 and a1 at t = 1; in between it may
            // dip at its vertex.
            double kleinsteSteigung = std::min(iv.a0, iv.a1);
            if (iv.A > 0.0) {
                const double scheitel = -iv.B / (3.0 * iv.A);
                if (scheitel > 0.0 && scheitel < 1.0)
                    kleinsteSteigung = std::min(kleinsteSteigung, iv.a0 - iv.B * iv.B / (3.0 * iv.A));
            }
            iv.steigend = kleinsteSteigung >= 0.0;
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
    const int k = gitter_.intervalOf(j);
    if (k >= 0)
        return {k, gitter_.intervalStart(k), gitter_.intervalStart(k + 1)};
    const std::size_t unten = gitter_.intervalStart(0);
    if (j < unten)
        return {-1, 0, unten};
    return {-1, gitter_.intervalStart(kKurvenKnoten - 1), size()};
}

float GridSearch::passingIn(std::size_t j, int k) const
{
    if (k < 0)
        return siebdurchgangAmGitterpunkt(kurve_, gitter_[j]);
    return alsPassing(stelle(j, k).p);
}

float GridSearch::passing(std::size_t j) const
{
    return passingIn(j, abschnitt(j).k);
}

std::pair<float, float> GridSearch::schranken(int k, const Stelle& a, const Stelle& b) const
{
    const Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
    switch (iv.art) {
    case Art::KeineZahl: return {0.0f, 0.0f};
    case Art::Unendlich:
        if (a.t >= kRand && b.t <= 1.0 - kRand)
            return {iv.fMitte, iv.fMitte};
        return {0.0f, 100.0f};
    case Art::Endlich: break;
    }
    // Control points over [a.t, b.t]: the values at both ends and a third of the width along the
    // tangents there.
    const double drittel = (b.t - a.t) / 3.0;
    const double steigungA = (3.0 * iv.A * a.t + 2.0 * iv.B) * a.t + iv.a0;
    const double steigungB = (3.0 * iv.A * b.t + 2.0 * iv.B) * b.t + iv.a0;
    const double c1 = a.p + drittel * steigungA;
    const double c2 = b.p - drittel * steigungB;
    const double lo = std::min({a.p, b.p, c1, c2}) - 2.0 * iv.fehler;
    const double hi = std::max({a.p, b.p, c1, c2}) + 2.0 * iv.fehler;
    return {alsPassing(lo), alsPassing(hi)};
}

double GridSearch::kreuzung(int k, const Stelle& a, const Stelle& b, double ziel, double genauigkeit) const
{
    const Intervall& iv = intervalle_[static_cast<std::size_t>(k)];
    if (!(ziel > a.p))
        return a.t;
    if (!(ziel <= b.p))
        return b.t + 1.0;
    // Newton's method kept inside the bracket [unten, oben], halving where it would leave it.
    double unten = a.t;
    double oben = b.t;
    double t = unten + (oben - unten) * ((ziel - a.p) / (b.p - a.p));
    for (int schritt = 0; schritt < 12; ++schritt) {
        const double wert = ((iv.A * t + iv.B) * t + iv.a0) * t + iv.y0 - ziel;
        if (wert < 0.0)
            unten = t;
        else
            oben = t;
        const double steigung = (3.0 * iv.A * t + 2.0 * iv.B) * t + iv.a0;
        double neu = steigung > 0.0 ? t - wert / steigung : 0.5 * (unten + oben);
        if (!(neu > unten && neu < oben))
            neu = 0.5 * (unten + oben);
        if (std::abs(neu - t) <= genauigkeit)
            return neu;
        t = neu;
    }
    return t;
}

bool GridSearch::passingBounds(std::size_t j0, std::size_t j1, float& lo, float& hi) const
{
    const Abschnitt a = abschnitt(j1);
    if (a.k < 0 || j0 < a.anfang || j0 > j1)
        return false;
    const auto [fLo, fHi] = schranken(a.k, stelle(j0, a.k), stelle(j1, a.k));
    lo = fLo;
    hi = fHi;
    return true;
}

bool GridSearch::slopesFall(std::size_t j0, std::size_t j1, double schritt) const
{
    if (j0 == 0 || j1 <= j0)
        return false;
    const Abschnitt a = abschnitt(j1);
    if (a.k < 0 || j0 - 1 < a.anfang)
        return false;
    const Intervall& iv = intervalle_[static_cast<std::size_t>(a.k)];
    if (iv.art != Art::Endlich)
        return false;
    const Stelle anfang = stelle(j0 - 1, a.k);
    const Stelle ende = stelle(j1, a.k);
    const auto [fLo, fHi] = schranken(a.k, anfang, ende);
    if (!(fLo > 0.0f && fHi < 100.0f))
        return false; // clipped values bend in their own way

    // With d = exp(x_k + h t), the passing P(d) = C(t) bends as
    //   P''(d) = (C''(t) - h C'(t)) / (h d)^2,
    // and the numerator is a quadratic in t. Its largest value on the stretch (a little wider
    // than the positions found, for their rounding) bounds the bending from above.
    const KnotenArray& x = KlassengrenzenLn();
    const auto k = static_cast<std::size_t>(a.k);
    const double h = x[k + 1] - x[k];
    const double qa = -3.0 * iv.A * h;
    const double qb = 6.0 * iv.A - 2.0 * iv.B * h;
    const double qc = 2.0 * iv.B - h * iv.a0;
    const double ta = anfang.t - 1e-12;
    const double tb = ende.t + 1e-12;
    auto zaehler = [&](double t) { return (qa * t + qb) * t + qc; };
    double zaehlerMax = std::max(zaehler(ta), zaehler(tb));
    if (qa < 0.0) {
        const double scheitel = -qb / (2.0 * qa);
        if (scheitel > ta && scheitel < tb)
            zaehlerMax = std::max(zaehlerMax, zaehler(scheitel));
    }
    // |C'| on the interval is at most this; the numerator is rounded within 1e-12 of its size.
    const double steigungC = 3.0 * std::abs(iv.A) + 2.0 * std::abs(iv.B) + std::abs(iv.a0);
    zaehlerMax +=
        1e-12 * (9.0 * std::abs(iv.A) + 4.0 * std::abs(iv.B) + std::abs(iv.a0)) * (1.0 + h) + 10.0 * iv.fehler;
    if (!(zaehlerMax < 0.0))
        return false;
    const double dUnten = d(j0 - 1);
    const double dOben = d(j1);
    const double kruemmung = zaehlerMax / (h * h * dOben * dOben); // P'' stays below this (< 0)

    // Three neighbouring points: the slopes g of the exact curve fall by at least
    // -P''max (d_j - d_j-2) / 2 >= -P''max * kleinsterSchritt. Each 32-bit passing lies within
    // half a unit of the last place of the largest one (2^-18 from 64 % up, 2^-19 below), the
    // evaluation's rounding and the rounding of t (below 1e-13 |C'|) of the exact curve, so
    // each slope within
    // rauschenSteigung of g and the difference of two within twice that (random curves come
    // within 5 % of it); the 32-bit subtraction and division add at most 2^-23 of a slope each.
    // The bend must exceed 2.5 times the rounding.
    const double kleinsterSchritt = schritt * (1.0 - 1e-3);
    const double halbeStelle = 0.5 * (static_cast<double>(std::nextafter(fHi, 200.0f)) - fHi);
    const double rauschen = halbeStelle + iv.fehler + 1e-13 * steigungC;
    const double rauschenSteigung = 2.0 * rauschen / kleinsterSchritt;
    const double groessteSteigung = steigungC / (h * dUnten) + rauschenSteigung;
    return -kruemmung * kleinsterSchritt > 2.5 * rauschenSteigung + 1e-6 * groessteSteigung;
}

} // namespace calc
