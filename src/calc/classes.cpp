#include "calc/classes.h"

#include "platform/numbers.h"
#include "settings/settings.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace calc {

namespace {

constexpr std::int16_t kOn = -1;

// Indices of the record's class order: stones, gG, mG, fG, gS, mS, fS, U, T.
enum Klasse { Steine, gG, mG, fG, gS, mS, fS, Schluff, Ton };

// Lower diameters of the phi classes (mm), as 32-bit values. The last four are these decimal
// values, not the exact powers of two.
constexpr std::array<float, kPhiKlassenAnzahl> kPhiDurchmesser = {
    64.0f, 32.0f,  16.0f,   8.0f,     4.0f,     2.0f,     1.0f,    0.5f,
    0.25f, 0.125f, 0.0625f, 0.03125f, 0.01562f, 0.00781f, 0.0039f, 0.00195f,
};

// Sum of three fractions in % in the given order, in double and rounded once to 32 bits.
float sum3(float a, float b, float c)
{
    return static_cast<float>(static_cast<double>(a) + static_cast<double>(b) + static_cast<double>(c));
}

} // namespace

QString Kornkennzahl(const std::array<float, 9>& f, std::int16_t sysCalcP)
{
    if (sysCalcP != kOn)
        return QStringLiteral("0");
    const float S = sum3(f[fS], f[mS], f[gS]);
    const float G = sum3(f[fG], f[mG], f[gG]);
    return QStringLiteral("( ") + platform::formatGeneral(f[Ton]) + QStringLiteral(" / ")
           + platform::formatGeneral(f[Schluff]) + QStringLiteral(" / ") + platform::formatGeneral(S)
           + QStringLiteral(" / ") + platform::formatGeneral(G) + QStringLiteral(" )");
}

QString Kornkennzahl(const std::array<float, 9>& fraktionen)
{
    return Kornkennzahl(fraktionen, settings::einstellungen().SysCalcP);
}

std::array<float, kPhiKlassenAnzahl> phiClassShares(const Kornsummenkurve& kurve)
{
    std::array<float, kPhiKlassenAnzahl> passings{};
    for (int k = 0; k < kPhiKlassenAnzahl; ++k)
        passings[k] = static_cast<float>(SiebdurchgangBei(kurve, std::log(static_cast<double>(kPhiDurchmesser[k]))));
    return phiClassShares(passings);
}

std::array<float, kPhiKlassenAnzahl> phiClassShares(const std::array<float, kPhiKlassenAnzahl>& passings)
{
    // The shares as the subtraction gives them, which the following shares are taken from, and
    // the shares as they are stored.
    std::array<float, kPhiKlassenAnzahl> computed{};
    std::array<float, kPhiKlassenAnzahl> shares{};
    float passingAbove = 100.0f;
    for (int k = 0; k < kPhiKlassenAnzahl; ++k) {
        const float passing = passings[k];
        // 100 - P_k - share_(k-1) - ... - share_1, left to right in extended precision, so
        // that each share is the part between this diameter and the one above it.
        long double rest = 100.0L - static_cast<long double>(passing);
        for (int j = k - 1; j >= 0; --j)
            rest -= static_cast<long double>(computed[j]);
        const float share = static_cast<float>(rest);
        computed[k] = std::isfinite(share) ? share : 0.0f;
        // Where the curve passes as much at this diameter as at the one above, to one step of
        // its single precision either way, the class holds nothing, and what the subtraction
        // leaves is only that step or the rounding of the shares above to single precision
        // (such as 3.8E-06, -1.9E-07 or 8.9E-08): the class's share is 0. No share is negative.
        // The following shares are still taken from the computed ones, so that they keep their
        // values and the shares add up to 100 - P_16 as before.
        const bool leer = passing >= std::nextafter(passingAbove, -std::numeric_limits<float>::infinity());
        shares[k] = leer || computed[k] < 0.0f ? 0.0f : computed[k];
        passingAbove = passing;
    }
    return shares;
}

std::array<QString, kPhiKlassenAnzahl> PhiKlassen(const Kornsummenkurve& kurve)
{
    const std::array<float, kPhiKlassenAnzahl> shares = phiClassShares(kurve);
    std::array<QString, kPhiKlassenAnzahl> texts;
    for (int k = 0; k < kPhiKlassenAnzahl; ++k)
        texts[k] = platform::formatGeneral(shares[k]);
    return texts;
}

std::optional<QString> Frostsicherheit(const QString& bodengruppe, std::int16_t sysCalcFrost,
                                       const QString& frostVerfahren)
{
    if (sysCalcFrost != kOn)
        return QStringLiteral("0");
    if (frostVerfahren != QLatin1String("ZTVE-StB 97"))
        return std::nullopt;

    // Groups with a star ("GU*", "ST*") fall into the class of their two letters.
    static const QStringList f1{"GW", "GI", "GE", "SW", "SI", "SE"};
    static const QStringList f2{"TA", "OT", "OH", "OK"};
    static const QStringList f3{"TL", "TM", "UL", "UM", "UA", "OU", "ST", "GT", "SU", "GU"};

    const QString g = bodengruppe.left(2);
    if (f1.contains(g))
        return QStringLiteral("F1");
    if (f2.contains(g))
        return QStringLiteral("F2");
    if (f3.contains(g))
        return QStringLiteral("F3");
    return std::nullopt;
}

std::optional<QString> Frostsicherheit(const QString& bodengruppe)
{
    const settings::Einstellungen& e = settings::einstellungen();
    return Frostsicherheit(bodengruppe, e.SysCalcFrost, e.FrostVerfahren);
}

} // namespace calc
