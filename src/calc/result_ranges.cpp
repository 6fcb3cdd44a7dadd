#include "calc/result_ranges.h"

#include "calc/porosity.h"
#include "platform/numbers.h"

#include <algorithm>
#include <utility>

namespace calc {

namespace {

constexpr int kSteine = 0;
constexpr int kTon = 8;
constexpr float kGrenzeTonSteine = 40.0f; // %, as in the mean stage

// The TRASK / Kelley statistics of one set of D-values, or all 0 when the switch is off.
struct Trask {
    float median = 0.0f, mean = 0.0f, sort = 0.0f, schiefe = 0.0f, kurtosis = 0.0f;
};

Trask traskOf(const DWerte& d, bool on)
{
    Trask t;
    if (!on)
        return t;
    t.median = MedianTrask(d.D50);
    t.mean = MittelTrask(d.D25, d.D75);
    t.sort = SortierungTrask(d.D25, d.D75);
    t.schiefe = SchiefeTrask(d.D25, d.D50, d.D75);
    t.kurtosis = KurtosisKelley(d.D10, d.D25, d.D75, d.D90);
    return t;
}

// The curve and D-values of the lower or upper estimate, each march starting from 0.
struct Estimate {
    Kornsummenkurve curve;
    DWerte d;
};

void determine(const records::ProbenDatensatz& record, int variante, Estimate& est)
{
    runStep([&] { buildEstimateCurve(record, variante, est.curve); });
    runStep([&] { BestimmeDWerte(est.curve, est.d); });
    runStep([&] { BestimmeDWerteStatistik(est.curve, est.d); });
}

bool belowClayStoneLimit(const records::ProbenDatensatz& r, int variante)
{
    return r.Anteil(kTon, variante) < kGrenzeTonSteine && r.Anteil(kSteine, variante) < kGrenzeTonSteine;
}

// A value as its text in the user's locale and back: at most seven significant digits.
float throughText(float value)
{
    bool ok = false;
    const double back = platform::parseNumber(platform::formatGeneral(value), &ok);
    return ok ? static_cast<float>(back) : value;
}

// The outputs of one combination of the range step.
struct Combination {
    float* kf; // kfMax or kfMin
    float* U;  // UMin or UMax
    float* c;  // cMax or cMin
    float* p;  // pMax or pMin
    float* np; // NPMax or NPMin
    float* dp; // DPMax or DPMin
    float* e;  // eMin or eMax
};

// One combination: kf from the paired D10 and D60 (D20 with D10), U, Cc, n, ne, nf and e.
// The D-values other than the paired ones are those of the upper estimate.
void combination(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work, int16_t variante,
                 const DWerte& d, const Kornsummenkurve& upperCurve, float d10kf, float d20kf, float d60kf, float d10cc,
                 float d60cc, const Combination& out)
{
    float U = 0.0f;
    runStep([&] {
        if (!belowClayStoneLimit(r, variante))
            return; // kf keeps what the record holds, U stays 0
        if (s.kfRange && s.activeKey != 7) {
            KfDWerte kd;
            kd.D2 = d.D2;
            kd.D3 = d.D3;
            kd.D4 = d.D4;
            kd.D10 = d10kf;
            kd.D20 = d20kf;
            kd.D25 = d.D25;
            kd.D50 = d.D50;
            kd.D60 = d60kf;
            *out.kf = kfOfEstimate(r, s, work, upperCurve, variante, kd, U);
        } else {
            *out.kf = 0.0f;
        }
    });
    *out.U = s.uRange ? U : 0.0f;

    // The D10 handed to the total porosity is the paired one only when Cc is computed.
    float d10 = d.D10;
    runStep([&] {
        if (s.c) {
            *out.c = Kruemmungszahl(d60cc, d.D30, d10cc);
            d10 = d10cc;
        } else {
            *out.c = 0.0f;
        }
    });

    const float kf = *out.kf;
    const float kfMeter = kfMs(s, kf);
    float n = 0.0f;
    runStep([&] {
        if (s.p && kf != 0.0f)
            n = totalPorosityOf(r, s, kfMeter, U, d10, variante);
        *out.p = n;
    });
    runStep([&] { *out.np = s.np ? drainablePorosityOf(r, s, kfMeter, n, d.D50, variante) : 0.0f; });
    runStep([&] { *out.dp = s.dp ? flowPorosityOf(r, s, kfMeter, U, n, variante) : 0.0f; });
    runStep([&] { *out.e = s.e ? Porenzahl(kfMeter, U, n) : 0.0f; });
}

} // namespace

bool isSingleClass(const records::ProbenDatensatz& record)
{
    for (int k = 0; k < records::kClassCount; ++k) {
        if (record.Anteil(k, records::VarianteMittel) == 100.0f)
            return true;
    }
    return false;
}

void singleClassRanges(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work)
{
    // The mean curve and its D-values are those of the mean stage: the same curve, the same marches.
    const DWerte& d = work.mean;
    const int16_t v = records::VarianteMittel;

    runStep([&] {
        const Trask t = traskOf(d, s.stat);
        r.MdTRASK = t.median;
        r.MTRASK = t.mean;
        r.SoTRASK = t.sort;
        r.SkTRASK = t.schiefe;
        r.KTRASK = t.kurtosis;
    });
    if (s.dg)
        r.DG = r.DGMin = r.DGMax = work.dg;
    else
        r.DG = 0.0f;
    if (s.dk)
        r.KennkornDk = r.KennkornDkMin = r.KennkornDkMax = work.dk;
    else
        r.KennkornDk = 0.0f;
    runStep([&] {
        if (s.c)
            r.c = r.cMin = r.cMax = Kruemmungszahl(d.D60, d.D30, d.D10);
        else
            r.c = 0.0f;
    });

    // kf as the record holds it (no kf for clay or stones of 40 % and more), U of the mean stage.
    const float kfMeter = kfMs(s, r.kf);
    const float U = work.U;
    float n = 0.0f;
    runStep([&] {
        if (s.p)
            n = totalPorosityOf(r, s, kfMeter, U, d.D10, v);
        r.p = r.pMin = r.pMax = n;
    });
    runStep([&] {
        if (s.np)
            r.NP = r.NPMin = r.NPMax = drainablePorosityOf(r, s, kfMeter, n, d.D50, v);
        else
            r.NP = 0.0f;
    });
    runStep([&] {
        if (s.dp)
            r.DP = r.DPMin = r.DPMax = flowPorosityOf(r, s, kfMeter, U, n, v);
        else
            r.DP = 0.0f;
    });
    runStep([&] {
        if (s.e)
            r.e = r.eMin = r.eMax = Porenzahl(kfMeter, U, n);
        else
            r.e = 0.0f;
    });
}

void estimateRanges(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work)
{
    // TRASK and Kelley statistics, dg and dk of one estimate into the given fields, each
    // step on its own so that a failing one leaves the others.
    auto statistics = [&](const Estimate& e, float& median, float& mean, float& sort, float& schiefe, float& kurtosis,
                          float& dgField, float& dkField) {
        runStep([&] {
            const Trask t = traskOf(e.d, s.stat);
            median = t.median;
            mean = t.mean;
            sort = t.sort;
            schiefe = t.schiefe;
            kurtosis = t.kurtosis;
        });
        runStep([&] {
            float dg = 0.0f;
            if (s.dg)
                BestimmeDg(e.curve, dg);
            dgField = dg;
        });
        runStep([&] {
            float dk = 0.0f;
            if (s.dk)
                BestimmeKennkornBieske(e.curve, dk);
            dkField = dk;
        });
    };

    // Lower estimate: its values go into the Max fields.
    Estimate lower;
    determine(r, records::VarianteUG, lower);
    statistics(lower, r.MedianTRASKMax, r.MeanTRASKMax, r.SortTRASKMax, r.SchiTRASKMax, r.KurtTRASKMax, r.DGMax,
               r.KennkornDkMax);

    // Upper estimate: its values go into the Min fields; from here on its curve and D-values
    // are the working ones.
    Estimate upper;
    determine(r, records::VarianteOG, upper);
    statistics(upper, r.MedianTRASKMin, r.MeanTRASKMin, r.SortTRASKMin, r.SchiTRASKMin, r.KurtTRASKMin, r.DGMin,
               r.KennkornDkMin);

    rangeCombinations(r, s, work, lower.d, upper.d, upper.curve);
}

void rangeCombinations(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work,
                       const DWerte& lower, const DWerte& upperD, const Kornsummenkurve& upperCurve)
{
    // Pairing: the smaller and the larger of the two estimates' values.
    auto pair = [](float a1, float a3, float& lo, float& hi) {
        if (a1 < a3) {
            lo = a1;
            hi = a3;
        } else {
            lo = a3;
            hi = a1;
        }
    };
    float d60lo, d60hi, d20lo, d20hi, d10lo, d10hi;
    pair(lower.D60, upperD.D60, d60lo, d60hi);
    pair(lower.D20, upperD.D20, d20lo, d20hi);
    pair(lower.D10, upperD.D10, d10lo, d10hi);

    // Upper combination (estimate 3): large D10, small D60 -> the larger kf, the smaller U.
    combination(r, s, work, records::VarianteOG, upperD, upperCurve, d10hi, d20hi, d60lo, d10lo, d60lo,
                {&r.kfMax, &r.UMin, &r.cMax, &r.pMax, &r.NPMax, &r.DPMax, &r.eMin});
    // Lower combination (estimate 1): small D10, large D60.
    combination(r, s, work, records::VarianteUG, upperD, upperCurve, d10lo, d20lo, d60hi, d10hi, d60hi,
                {&r.kfMin, &r.UMax, &r.cMin, &r.pMin, &r.NPMin, &r.DPMin, &r.eMax});
}

void key7Values(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work)
{
    if (s.activeKey != 7)
        return;
    const int16_t v = records::VarianteMittel;
    const float U = r.U;
    const float kfMeter = kfMs(s, r.kf);
    const DWerte& d = work.mean;
    float n = 0.0f;
    runStep([&] {
        if (s.p) {
            n = totalPorosityOf(r, s, kfMeter, U, d.D10, v);
            r.p = r.pMax = n;
        } else {
            r.p = 0.0f;
        }
    });
    runStep([&] {
        if (s.np)
            r.NP = r.NPMax = drainablePorosityOf(r, s, kfMeter, n, d.D50, v);
        else
            r.NP = 0.0f;
    });
    runStep([&] {
        if (s.dp)
            r.DP = r.DPMax = flowPorosityOf(r, s, kfMeter, U, n, v);
        else
            r.DP = 0.0f;
    });
    runStep([&] {
        if (s.e)
            r.e = r.eMax = Porenzahl(kfMeter, U, n);
        else
            r.e = 0.0f;
    });
    r.cMin = 0.0f;
}

void orderRanges(records::ProbenDatensatz& r, const CalculationSettings& s)
{
    if (r.pMin > r.pMax) {
        if (s.activeKey == 7) {
            r.pMin = r.p;
            r.pMax = r.p;
        } else {
            std::swap(r.pMin, r.pMax);
            r.pMin = throughText(r.pMin);
            r.pMax = throughText(r.pMax);
        }
    }
    if (r.eMin > r.eMax) {
        std::swap(r.eMin, r.eMax);
        r.eMin = throughText(r.eMin);
        r.eMax = throughText(r.eMax);
    }
}

void putRangesInOrder(records::ProbenDatensatz& r)
{
    // Each estimate may take another kf method (automatic choice), and the estimates' dg, dk and
    // statistics need not follow the order of the estimates, so a range runs from the smallest to
    // the largest of its values: minimum, value and maximum. 0 stands for "no value" (switched
    // off, not computable, or a value of the mean that only single-class records have): a range
    // with an end 0 stays as it is, and a value 0 takes no part.
    auto spanne = [](float& min, float wert, float& max) {
        if (min == 0.0f || max == 0.0f)
            return;
        float kleinster = std::min(min, max);
        float groesster = std::max(min, max);
        if (wert != 0.0f) {
            kleinster = std::min(kleinster, wert);
            groesster = std::max(groesster, wert);
        }
        min = kleinster;
        max = groesster;
    };
    spanne(r.kfMin, r.kf, r.kfMax);
    spanne(r.UMin, r.U, r.UMax);
    spanne(r.cMin, r.c, r.cMax);
    spanne(r.pMin, r.p, r.pMax);
    spanne(r.NPMin, r.NP, r.NPMax);
    spanne(r.DPMin, r.DP, r.DPMax);
    spanne(r.eMin, r.e, r.eMax);
    spanne(r.DGMin, r.DG, r.DGMax);
    spanne(r.KennkornDkMin, r.KennkornDk, r.KennkornDkMax);
    spanne(r.MedianTRASKMin, r.MdTRASK, r.MedianTRASKMax);
    spanne(r.MeanTRASKMin, r.MTRASK, r.MeanTRASKMax);
    spanne(r.SortTRASKMin, r.SoTRASK, r.SortTRASKMax);
    spanne(r.SchiTRASKMin, r.SkTRASK, r.SchiTRASKMax);
    spanne(r.KurtTRASKMin, r.KTRASK, r.KurtTRASKMax);
}

} // namespace calc
