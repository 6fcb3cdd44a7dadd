#pragma once
// Computed sample records for the tests of the drawings and the windows that show them: the
// three estimates of class fractions given, everything else computed as the calculation does.
// (Free of test-framework helpers, so that any test may include it.)
#include "calc/record_calculation.h"
#include "records/sample_record.h"

#include <array>
#include <cstddef>

namespace diagram::testing_support {

// Class fractions in the record's order: stones, gG, mG, fG, gS, mS, fS, U, T (%).
using Anteile = std::array<float, 9>;

// A record with the three estimates (lower, mean, upper), computed as the calculation does.
inline records::ProbenDatensatz berechneterDatensatz(const Anteile& unten, const Anteile& mittel,
                                                     const Anteile& oben)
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
    calc::computeRecord(r, calc::CalculationSettings::fromSettings());
    r.Berechnet = records::kTrue;
    return r;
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

} // namespace diagram::testing_support
