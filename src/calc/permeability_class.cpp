/*
 * Maps a hydraulic conductivity to a German class text. The scheme text selects a table of
 * descending lower bounds, and klasseVon scans it for the first bound below kf. The one-argument
 * overload takes the scheme from the settings and forwards to the other, so both share the same
 * tables.
 */
#include "calc/permeability_class.h"

#include <array>

#include "settings/settings.h"

namespace calc {

namespace {

// One class: kf above `untergrenze` (m/s, 32-bit) and up to the class above it.
// The rows run from the top class down; the bottom row takes everything left.
struct Klasse {
    float untergrenze;
    // Must end in a zero character, because fromUtf16 is given no length; the string literals in
    // the tables do.
    const char16_t* text;
};

template <std::size_t N>
QString klasseVon(float kf, const std::array<Klasse, N>& klassen, const char16_t* unterste)
{
    // The comparison is strict and the first hit wins, so the bounds must descend. With DIN 18130,
    // kf = 1e-4f fails against 1e-2f and 1e-4f, passes 1e-6f and gives "durchlässig".
    for (const Klasse& k : klassen) {
        if (kf > k.untergrenze)
            return QString::fromUtf16(k.text);
    }
    // A NaN also ends here, since each comparison with it is false.
    return QString::fromUtf16(unterste);
}

} // namespace

QString GliederungDurchlaessigkeit(float kf, const QString& gliederung)
{
    if (gliederung == QStringLiteral("DIN 18130") || gliederung == QStringLiteral("DIN 18130-1 (1998)")) {
        static constexpr std::array<Klasse, 4> klassen = {{
            {1e-2f, u"sehr stark durchlässig"},
            {1e-4f, u"stark durchlässig"},
            {1e-6f, u"durchlässig"},
            {1e-8f, u"schwach durchlässig"},
        }};
        return klasseVon(kf, klassen, u"sehr schwach durchlässig");
    }
    if (gliederung == QStringLiteral("AG Boden (1994)")) {
        // The m/s values of 300, 100, 40, 10 and 1 cm per day.
        static constexpr std::array<Klasse, 5> klassen = {{
            {3.47e-5f, u"äußerst hoch"},
            {1.16e-5f, u"sehr hoch"},
            {4.63e-6f, u"hoch"},
            {1.16e-6f, u"mittel"},
            {1.16e-7f, u"gering"},
        }};
        return klasseVon(kf, klassen, u"sehr gering");
    }
    if (gliederung == QStringLiteral("HK 50 (1987)")) {
        static constexpr std::array<Klasse, 1> klassen = {{
            {1e-5f, u"Grundwasserleiter"},
        }};
        return klasseVon(kf, klassen, u"Grundwassergeringleiter");
    }
    if (gliederung == QStringLiteral("Breddin (1963)")) {
        static constexpr std::array<Klasse, 5> klassen = {{
            {0.003f, u"sehr hoch"},
            {0.0006f, u"hoch"},
            {0.0003f, u"mittel"},
            {0.00003f, u"gering"},
            {1e-6f, u"sehr gering"},
        }};
        return klasseVon(kf, klassen, u"praktisch undurchlässig");
    }
    return QString();
}

QString GliederungDurchlaessigkeit(float kfMeterProSekunde)
{
    return GliederungDurchlaessigkeit(kfMeterProSekunde, settings::einstellungen().DurchlaessigkeitsGliederung);
}

} // namespace calc
