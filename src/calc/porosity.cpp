#include "calc/porosity.h"

#include "calc/remarks.h"
#include "records/sample_record.h"
#include "settings/settings.h"

#include <cmath>
#include <iterator>

namespace calc {

namespace {

constexpr std::int16_t kForced = -1;
constexpr std::int16_t kLowerEstimate = 1;

// A value that cannot be stored as a finite 32-bit float counts as a failed step: 0.
float storable(double value)
{
    if (!std::isfinite(value))
        return 0.0f;
    const float f = static_cast<float>(value);
    return std::isfinite(f) ? f : 0.0f;
}

// Decimal logarithm as ln x / ln 10 (x is a widened 32-bit value).
double log10Of(float x)
{
    return std::log(static_cast<double>(x)) / std::log(10.0);
}

// Warnings are stored with their trailing ", " so that they read as in the record; the
// remark helper adds the separator itself.
void addWarning(const QString& warning, std::int16_t variante, QString& remarks)
{
    if (variante == kLowerEstimate)
        return;
    QString remark = warning;
    if (remark.endsWith(QStringLiteral(", ")))
        remark.chop(2);
    remarks = prependRemark(remark, remarks);
}

// Standard rule: outside the limits and not forced, 0 and a warning.
bool blockedByLimits(bool inside, std::int16_t force, const QString& warning, std::int16_t variante, QString& remarks)
{
    if (inside || force == kForced)
        return false;
    addWarning(warning, variante, remarks);
    return true;
}

// Storage coefficient v (%) after Beyer & Schweiger: the value of the first kf bound (m/s)
// at or above kf; above the last bound 0.
float beyerSchweigerCoefficient(float kf)
{
    struct Step {
        float bound;
        float v;
    };
    static constexpr Step steps[] = {
        {1e-8f, 6.0f},  {2e-8f, 6.2f},  {3e-8f, 6.5f},  {4e-8f, 6.6f},  {5e-8f, 7.4f},  {6e-8f, 7.6f},  {7e-8f, 8.0f},
        {8e-8f, 8.3f},  {9e-8f, 8.7f},  {1e-7f, 9.0f},  {2e-7f, 13.0f}, {3e-7f, 16.0f}, {4e-7f, 19.0f}, {5e-7f, 21.0f},
        {6e-7f, 23.0f}, {7e-7f, 24.5f}, {8e-7f, 26.0f}, {9e-7f, 27.5f}, {1e-6f, 29.0f}, {2e-6f, 40.0f}, {3e-6f, 46.0f},
        {4e-6f, 50.0f}, {5e-6f, 53.0f}, {6e-6f, 56.0f}, {7e-6f, 58.0f}, {8e-6f, 60.0f}, {9e-6f, 61.0f}, {1e-5f, 62.0f},
        {2e-5f, 69.0f}, {3e-5f, 73.0f}, {4e-5f, 76.0f}, {5e-5f, 78.0f}, {6e-5f, 79.0f}, {7e-5f, 80.0f}, {8e-5f, 81.0f},
        {9e-5f, 82.0f}, {1e-4f, 83.0f}, {2e-4f, 86.5f}, {3e-4f, 88.0f}, {4e-4f, 88.5f}, {5e-4f, 88.8f}, {6e-4f, 89.0f},
        {7e-4f, 89.4f}, {8e-4f, 89.8f}, {9e-4f, 90.0f}, {1e-3f, 90.0f},
    };
    for (const Step& s : steps) {
        if (kf <= s.bound)
            return s.v;
    }
    return 0.0f;
}

// Ratio r = nf / n after Beims & Luckner: r = 0.10 up to the first kf bound (m/s), then
// 0.01 more per bound up to 0.89; above the last bound (0.03 m/s) 0.
double beimsLucknerRatio(float kf)
{
    static constexpr float bounds[] = {
        1e-7f,   1.4e-7f,  1.8e-7f,  2.5e-7f,  3e-7f,    4e-7f,    5e-7f,    6.5e-7f, 7.5e-7f,  8.7e-7f,
        1e-6f,   1.15e-6f, 1.25e-6f, 1.35e-6f, 1.45e-6f, 1.55e-6f, 1.7e-6f,  1.8e-6f, 1.92e-6f, 2.05e-6f,
        2.2e-6f, 2.35e-6f, 2.6e-6f,  2.8e-6f,  3e-6f,    3.2e-6f,  3.45e-6f, 3.7e-6f, 3.9e-6f,  4.2e-6f,
        4.4e-6f, 4.7e-6f,  5.1e-6f,  5.5e-6f,  6e-6f,    6.5e-6f,  7e-6f,    7.5e-6f, 8.2e-6f,  9e-6f,
        1e-5f,   1.1e-5f,  1.2e-5f,  1.4e-5f,  1.7e-5f,  1.9e-5f,  2.1e-5f,  2.5e-5f, 3e-5f,    3.4e-5f,
        4e-5f,   4.8e-5f,  5.6e-5f,  6.5e-5f,  7.8e-5f,  9e-5f,    1e-4f,    1.2e-4f, 1.45e-4f, 1.7e-4f,
        2e-4f,   2.3e-4f,  3e-4f,    3.7e-4f,  4.5e-4f,  6e-4f,    8e-4f,    1e-3f,   1.4e-3f,  1.6e-3f,
        2.1e-3f, 2.5e-3f,  3e-3f,    4e-3f,    6e-3f,    7.5e-3f,  1e-2f,    1.5e-2f, 2e-2f,    3e-2f,
    };
    // The bound of r = 0.25 (1.55e-6 m/s) lies between those of 0.24 and 0.26.
    for (std::size_t i = 0; i < std::size(bounds); ++i) {
        if (kf <= bounds[i])
            return static_cast<double>(10 + i) / 100.0;
    }
    return 0.0;
}

} // namespace

float totalPorosity(const QString& method, float kf, float U, float D10, std::int16_t variante, std::int16_t force,
                    QString& remarks)
{
    const double u = U;
    if (method == QLatin1String("Beims & Luckner (1999)"))
        return storable(0.18 - 0.03 * log10Of(kf) * (1.0 + std::pow(u, -2.0 / 3.0)));

    if (method == QLatin1String("Balke et al. (2000)"))
        return storable(0.21 * (1.0 + std::pow(u, -2.0 / 3.0)));

    if (method == QLatin1String("Istomina (1957)")) {
        const bool inside = U >= 1.5f && U < 38.5f && D10 > 0.05f;
        if (blockedByLimits(inside, force,
                            QStringLiteral("Gesamtporosität (Istomina, 1957): Anwendungsgrenzen verletzt, "), variante,
                            remarks))
            return 0.0f;
        return storable(0.255 * (1.0 + std::pow(0.83, u)));
    }

    if (method == QLatin1String("Helmbold")) {
        const bool inside = kf >= 1e-9f && kf < 0.002f;
        if (blockedByLimits(inside, force, QStringLiteral("Gesamtporosität (Helmbold): Anwendungsgrenzen verletzt, "),
                            variante, remarks))
            return 0.0f;
        return storable(0.29 * std::pow(static_cast<double>(kf), -0.03));
    }

    return 0.0f;
}

float drainablePorosity(const QString& method, float kf, float n, float D50, std::int16_t variante, std::int16_t force,
                        QString& remarks)
{
    if (method == QLatin1String("Hennig (1966)")) {
        const bool inside = kf >= 1e-6f && kf <= 0.001f;
        if (blockedByLimits(inside, force,
                            QStringLiteral("Entwässerbare Porosität (Hennig, 1966): Anwendungsgrenzen verletzt, "),
                            variante, remarks))
            return 0.0f;
        return storable(0.05 * log10Of(kf) + 0.4);
    }

    if (method == QLatin1String("Golf (1966)")) {
        // Outside 1.5e-8 < kf < 0.001 m/s the method gives 0 even when forced; only a forced
        // calculation reports it.
        if (kf <= 1.5e-8f || kf >= 0.001f) {
            if (force == kForced)
                addWarning(QStringLiteral("Entwässerbare Porosität Golf, 1966): Anwendungsgrenzen verletzt, "),
                           variante, remarks);
            return 0.0f;
        }
        if (kf < 3e-5f)
            return storable((59.44 - 28.74 * std::log(std::fabs(log10Of(kf)))) / 100.0);
        return storable(473.68 * std::pow(-log10Of(kf), -2.253) / 100.0);
    }

    if (method == QLatin1String("Marotz (1968)")) {
        const bool inside = kf >= 1e-4f && kf <= 0.06f;
        if (blockedByLimits(inside, force,
                            QStringLiteral("Speichernutzbare Porosität (Marotz, 1968): Anwendungsgrenzen verletzt, "),
                            variante, remarks))
            return 0.0f;
        return storable((4.5 * log10Of(kf) + 25.5) / 100.0);
    }

    if (method == QLatin1String("Helmbold (1988)")) {
        // Above 0.002 m/s the drainable porosity is taken as constant, forced or not.
        if (kf > 0.002f)
            return 0.34f;
        if (kf > 3e-9f)
            return storable(1.33 * std::pow(static_cast<double>(kf), 0.22));
        if (force == kForced)
            addWarning(QStringLiteral("Entwässerbare Porosität (Helmbold, 1988): Anwendungsgrenzen verletzt, "),
                       variante, remarks);
        return 0.0f;
    }

    if (method == QLatin1String("Seiler (1975)")) {
        const bool inside = D50 > 1.0f && D50 < 11.0f;
        if (blockedByLimits(inside, force,
                            QStringLiteral("Entwässerbare Porosität (Seiler, 1975): Anwendungsgrenzen verletzt, "),
                            variante, remarks))
            return 0.0f;
        const double nd = n;
        return storable(0.625 * nd * nd);
    }

    if (method == QLatin1String("Beyer & Schweiger (1969)")) {
        const bool inside = kf >= 1e-8f && kf <= 0.001f;
        if (blockedByLimits(
                inside, force,
                QStringLiteral("Entwässerbare Porosität nach Beyer & Schweiger (1969): Anwendungsgrenzen verletzt, "),
                variante, remarks))
            return 0.0f;
        return storable(static_cast<double>(beyerSchweigerCoefficient(kf)) * n / 100.0);
    }

    return 0.0f;
}

float flowEffectivePorosity(const QString& method, float kf, float U, float n, std::int16_t variante,
                            std::int16_t force, QString& remarks)
{
    if (method == QLatin1String("Beims & Luckner (1999)")) {
        // Unlike the other methods, a forced calculation outside the limits is reported too.
        const bool inside = kf > 1e-7f && kf <= 0.05f;
        if (!inside) {
            addWarning(
                QStringLiteral("Durchflusswirksame Porosität (Beims & Luckner, 1999): Anwendungsgrenzen verletzt, "),
                variante, remarks);
            if (force != kForced)
                return 0.0f;
        }
        return storable(beimsLucknerRatio(kf) * n);
    }

    if (method == QLatin1String("Balke et al. (2000)")) {
        // The factor 1 - sqrt(U)/12 turns negative for U > 144; a porosity below 0 is no
        // porosity, so such very wide gradings give 0.
        const double nf = (1.0 - std::sqrt(static_cast<double>(U)) / 12.0) * n;
        return storable(nf > 0.0 ? nf : 0.0);
    }

    return 0.0f;
}

namespace {

// Runs one porosity method on the remarks of the record buffer; the field is written back
// only when a warning was put in front of it.
template <typename Method>
float withRecordRemarks(Method method)
{
    records::Text255& field = records::ProbenPuffer().Programmhinweis;
    const QString before = field.raw();
    QString remarks = before;
    const float value = method(remarks);
    if (remarks != before)
        field.set(remarks);
    return value;
}

} // namespace

float Gesamtporositaet(float kf, float U, float D10, std::int16_t variante, std::int16_t force)
{
    const QString& method = settings::einstellungen().GesamtporositaetVerfahren;
    return withRecordRemarks(
        [&](QString& remarks) { return totalPorosity(method, kf, U, D10, variante, force, remarks); });
}

float EntwaesserbarePorositaet(float kf, float /*U*/, float n, float D50, std::int16_t variante, std::int16_t force)
{
    const QString& method = settings::einstellungen().NutzporositaetVerfahren;
    return withRecordRemarks(
        [&](QString& remarks) { return drainablePorosity(method, kf, n, D50, variante, force, remarks); });
}

float DurchflusswirksamePorositaet(float kf, float U, float n, std::int16_t variante, std::int16_t force)
{
    const QString& method = settings::einstellungen().DurchflussporositaetVerfahren;
    return withRecordRemarks(
        [&](QString& remarks) { return flowEffectivePorosity(method, kf, U, n, variante, force, remarks); });
}

float Porenzahl(float /*kf*/, float /*U*/, float n)
{
    const float rest = 1.0f - n;
    if (rest == 0.0f)
        return 0.0f;
    const float e = n / rest;
    return std::isfinite(e) ? e : 0.0f;
}

} // namespace calc
