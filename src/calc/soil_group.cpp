#include "calc/soil_group.h"

#include "records/sample_record.h"

namespace calc {

namespace {

// Positions of the classes in a fraction array (record order).
constexpr std::size_t kGS = 4, kMS = 5, kFS = 6, kSchluff = 7, kTon = 8;

} // namespace

int Abstufungsklasse(float U, float Cc)
{
    if (U < 6.0f)
        return 1;
    if (Cc > 1.0f && Cc < 3.0f)
        return 2;
    return 3;
}

QString BodengruppeDIN18196(float U, float Cc, const std::array<float, 9>& f)
{
    const float schluff = f[kSchluff];
    const float ton = f[kTon];
    const float feinanteil = ton + schluff;
    const float sand = f[kFS] + f[kMS] + f[kGS];
    // Sand soils from 60 % sand on (gravel then is at most about 40 %, as DIN 18196 puts it).
    const bool sandig = sand >= 60.0f;

    if (feinanteil > 40.0f)
        return QStringLiteral("bindiges Sediment");

    if (feinanteil >= 5.0f) {
        // Mixed soil, 5 to 40 % fines; the grading is not used. Equal silt and clay count as silt.
        const bool schluffig = schluff >= ton;
        const bool stark = feinanteil >= 15.0f;
        if (!sandig) {
            if (schluffig)
                return stark ? QStringLiteral("GU* - Kies-Schluff-Gemisch")
                             : QStringLiteral("GU - Kies-Schluff-Gemisch");
            return stark ? QStringLiteral("GT* - Kies-Ton-Gemisch") : QStringLiteral("GT - Kies-Ton-Gemisch");
        }
        if (schluffig)
            return stark ? QStringLiteral("SU* - Sand-Schluff-Gemisch") : QStringLiteral("SU - Sand-Schluff-Gemisch");
        return stark ? QStringLiteral("ST* - Sand-Ton-Gemisch") : QStringLiteral("ST - Sand-Ton-Gemisch");
    }

    // Coarse soil with less than 5 % fines: named by its grading.
    switch (Abstufungsklasse(U, Cc)) {
    case 1: return sandig ? QStringLiteral("SE - enggestufte Sande") : QStringLiteral("GE - enggestufte Kies");
    case 2:
        return sandig ? QStringLiteral("SW - weitgestufte Sand-Kies-Gemische")
                      : QStringLiteral("GW - weitgestufte Kies-Sand-Gemische");
    default:
        return sandig ? QStringLiteral("SI - intermittierend gestufte Sand-Kies-Gemische")
                      : QStringLiteral("GI - intermittierend gestufte Kies-Sand-Gemische");
    }
}

QString BodengruppeDIN18196(float U, float Cc)
{
    const records::ProbenDatensatz& r = records::ProbenPuffer();
    std::array<float, 9> mittel{};
    for (int k = 0; k < records::kClassCount; ++k)
        mittel[static_cast<std::size_t>(k)] = r.Anteil(k, records::VarianteMittel);
    return BodengruppeDIN18196(U, Cc, mittel);
}

} // namespace calc
