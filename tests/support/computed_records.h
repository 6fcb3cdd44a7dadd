#pragma once
// Computed sample records for the tests of the drawings and the windows that show them: the
// three estimates of class fractions given, everything else computed as the calculation does.
// (Free of test-framework helpers, so that any test may include it.)
#include "calc/record_calculation.h"
#include "records/sample_record.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace diagram::testing_support {

// Class fractions in the record's order: stones, gG, mG, fG, gS, mS, fS, U, T (%).
using Anteile = std::array<float, 9>;

// A record with the three estimates (lower, mean, upper), computed as the calculation does
// under the description key `schluessel`.
inline records::ProbenDatensatz berechneterDatensatz(const Anteile& unten, const Anteile& mittel, const Anteile& oben,
                                                     const calc::CalculationSettings& einstellungen)
{
    records::ProbenDatensatz r;
    r.Nr = 1;
    r.Datenart = 2;
    for (int c = 0; c < records::kClassCount; ++c) {
        r.Fraktionen[std::size_t(c)] = mittel[std::size_t(c)];
        r.Anteil(c, records::VarianteUG) = unten[std::size_t(c)];
        r.Anteil(c, records::VarianteMittel) = mittel[std::size_t(c)];
        r.Anteil(c, records::VarianteOG) = oben[std::size_t(c)];
    }
    calc::computeRecord(r, einstellungen);
    r.Berechnet = records::kTrue;
    return r;
}

// The same with the settings in force, under the description key `schluessel`.
inline records::ProbenDatensatz berechneterDatensatz(const Anteile& unten, const Anteile& mittel, const Anteile& oben,
                                                     int schluessel = 1)
{
    calc::CalculationSettings einstellungen = calc::CalculationSettings::fromSettings();
    einstellungen.activeKey = schluessel;
    return berechneterDatensatz(unten, mittel, oben, einstellungen);
}

// A pure medium sand in all three estimates.
inline records::ProbenDatensatz mittelsand()
{
    const Anteile mS{0, 0, 0, 0, 0, 100, 0, 0, 0};
    return berechneterDatensatz(mS, mS, mS);
}

// A silty, gravelly sand with different lower, mean and upper estimates.
inline records::ProbenDatensatz sandMitSpanne()
{
    return berechneterDatensatz({0, 0, 2, 6, 12, 40, 25, 10, 5}, {0, 0, 5, 10, 20, 35, 20, 7, 3},
                                {0, 5, 10, 15, 25, 30, 10, 5, 0});
}

// Samples described as users describe them, with the three estimates that the pre-treatment
// and recognition make of each description (the pipeline's tests check that they do) and the
// texts they write: fine soils, a key 7 record whose lower and upper estimates hold nothing, a
// gravelly sand whose texts are long, and a gravel computed by Beyer (1964) with the tabulated
// coefficient, whose mean has no kf (its U lies beyond the method's limits) while the upper end
// of its range has one.
struct BeschriebeneProbe {
    const char* beschreibung;
    int schluessel;
    Anteile unten, mittel, oben;
    const char* vorbehandlung;
    const char* erkannt;
    const char* kornkennzahl;
    const char* kfVerfahren = nullptr; // the kf method, where not the one of the settings in force
    int beyerInterpoliert = 1;         // with kfVerfahren: 1 the interpolated, 2 the tabulated coefficient

    // The settings the sample is computed with: those in force, with its key and kf method.
    calc::CalculationSettings einstellungen() const
    {
        calc::CalculationSettings e = calc::CalculationSettings::fromSettings();
        e.activeKey = schluessel;
        if (kfVerfahren != nullptr) {
            e.kf.kfVerfahren = QString::fromUtf8(kfVerfahren);
            e.kf.beyerInterpoliert = beyerInterpoliert;
        }
        return e;
    }
};

inline constexpr BeschriebeneProbe kBeschriebeneProben[] = {
    {"U, t",
     1,
     {0, 0, 0, 0, 0, 0, 0, 85, 15},
     {0, 0, 0, 0, 0, 0, 0, 80, 20},
     {0, 0, 0, 0, 0, 0, 0, 75, 25},
     "U,t",
     "U,t3",
     "( 20 / 80 / 0 / 0 )"},
    {"U;t5,fs1",
     1,
     {0, 0, 0, 0, 0, 0, 5, 60, 35},
     {0, 0, 0, 0, 0, 0, 2.5f, 60, 37.5f},
     {0, 0, 0, 0, 0, 0, 0, 60, 40},
     "U,t5,fs1",
     "U,t5,fs1",
     "( 37,5 / 60 / 2,5 / 0 )"},
    {"U80,T20", 7, {}, {0, 0, 0, 0, 0, 0, 0, 80, 20}, {}, "U80,T20", "U80,T20", "( 20 / 80 / 0 / 0 )"},
    {"mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1",
     1,
     {0, 3.33f, 3.33f, 10, 40, 40, 3.33f, 0, 0},
     {0, 1.67f, 1.67f, 6.67f, 40, 40, 6.67f, 1.67f, 1.67f},
     {0, 0, 0, 3.33f, 40, 40, 10, 3.33f, 3.33f},
     "mS,gS,fs2,fg2,mg1,gg1,u1,t1,x1",
     "gS,mS,fg2,fs2,gg1,mg1,u1,t1",
     "( 1,67 / 1,67 / 86,67 / 10,01 )"},
    {"gG, mG, fg2, t, gg2, s3",
     1,
     {0, 45.45f, 40, 1.82f, 5.45f, 1.82f, 0, 0, 5.45f},
     {0, 42.76f, 40, 2.76f, 5.52f, 2.76f, 0.69f, 0, 5.52f},
     {0, 41.11f, 40, 3.33f, 5.56f, 3.33f, 1.11f, 0, 5.56f},
     "gG,mG,fg2,t,gg2,gs3,ms2,fs1",
     "gG,mG,gs3,t3,fg2,ms2,fs1",
     "( 5,52 / 0 / 8,97 / 85,52 )",
     "Beyer (1964)",
     2},
};

// The sample of kBeschriebeneProben with this description, computed, with its texts.
inline records::ProbenDatensatz beschriebenerDatensatz(const char* beschreibung)
{
    for (const BeschriebeneProbe& p : kBeschriebeneProben) {
        if (std::string_view(p.beschreibung) != beschreibung)
            continue;
        records::ProbenDatensatz r = berechneterDatensatz(p.unten, p.mittel, p.oben, p.einstellungen());
        r.Datenart = 1;
        r.Name1.set(QStringLiteral("B 7"));
        r.Name2.set(QStringLiteral("2,0 - 3,0 m"));
        r.Petrographie.set(QString::fromUtf8(p.beschreibung));
        r.Vorbehandlung.set(QString::fromUtf8(p.vorbehandlung));
        r.ErkanntePetrographie.set(QString::fromUtf8(p.erkannt));
        r.Kornkennzahl.set(QString::fromUtf8(p.kornkennzahl));
        return r;
    }
    return {};
}

// A clay of 100 % in all three estimates (measured fractions), computed.
inline records::ProbenDatensatz reinerTon()
{
    const Anteile ton{0, 0, 0, 0, 0, 0, 0, 0, 100};
    return berechneterDatensatz(ton, ton, ton);
}

} // namespace diagram::testing_support
