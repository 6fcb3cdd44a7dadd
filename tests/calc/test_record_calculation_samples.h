#pragma once
// Sample records for the calculation tests: class fractions (%) of the three estimates in the
// record's class order stones, gG, mG, fG, gS, mS, fS, U, T.
#include "records/sample_record.h"

#include <array>

namespace calctest {

using Fractions = std::array<float, 9>;

// A record as the earlier stages leave it: results reset, the three estimates set.
inline records::ProbenDatensatz sampleRecord(const Fractions& lower, const Fractions& mean, const Fractions& upper)
{
    records::ProbenDatensatz r;
    r.Nr = 1;
    r.Datenart = 1;
    r.Name1.set(QStringLiteral("B 1"));
    r.Petrographie.set(QStringLiteral("mS, fs, gs"));
    r.Fraktionen = mean;
    records::DatensatzLeeren(r);
    for (int k = 0; k < records::kClassCount; ++k) {
        r.Anteil(k, records::VarianteUG) = lower[k];
        r.Anteil(k, records::VarianteMittel) = mean[k];
        r.Anteil(k, records::VarianteOG) = upper[k];
    }
    return r;
}

// A medium sand with some fine sand and a little gravel and fines; the lower estimate finer,
// the upper one coarser.
inline const Fractions kSandLower{0, 0, 0, 4, 15, 34, 33, 8, 6};
inline const Fractions kSandMean{0, 0, 2, 8, 20, 35, 25, 6, 4};
inline const Fractions kSandUpper{0, 0, 5, 12, 25, 33, 20, 3, 2};

inline records::ProbenDatensatz sandRecord()
{
    return sampleRecord(kSandLower, kSandMean, kSandUpper);
}

// A widely graded gravelly sand (U well above 5).
inline const Fractions kWideLower{0, 2, 6, 10, 14, 20, 26, 14, 8};
inline const Fractions kWideMean{0, 5, 10, 15, 15, 20, 20, 10, 5};
inline const Fractions kWideUpper{0, 10, 15, 15, 15, 20, 15, 7, 3};

inline records::ProbenDatensatz wideRecord()
{
    return sampleRecord(kWideLower, kWideMean, kWideUpper);
}

} // namespace calctest
