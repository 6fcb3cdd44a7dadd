#pragma once
// Minimum and maximum of a record's results. Normally they come from the lower and upper
// estimates (1 and 3): the D-values of both are determined, D10, D20 and D60 are paired into an
// upper and a lower combination, and kf, U, Cc, the porosities and the pore number are computed
// for each combination. A record whose mean estimate is one class at exactly 100 % takes the
// mean values as its minimum and maximum instead. Records of description key 7 get their mean
// porosities and pore number anew at the end, and the ranges of total porosity and pore number
// are put in order.
//
// "Max" and "Min" first name the estimate or combination a value comes from, not its size; at the
// end every range of a record with ranges is put in order (putRangesInOrder): it runs from the
// smallest to the largest of minimum, value and maximum. These steps run inside computeRecord,
// in the order: isSingleClass, singleClassRanges or estimateRanges, (the mean D-values stored
// again), key7Values, orderRanges, putRangesInOrder (not for a single class).
#include "calc/record_calculation.h"

namespace calc {

// True when one of the nine class fractions of the mean estimate is exactly 100.0 (32-bit).
bool isSingleClass(const records::ProbenDatensatz& record);

// Single-class record: dg, dk, Cc, n, ne, nf and e of the mean estimate are written as value,
// minimum and maximum, from the record's kf and the mean U; kf, U and TRASK / Kelley ranges
// are not written.
void singleClassRanges(records::ProbenDatensatz& record, const CalculationSettings& settings,
                       RecordWorkingValues& work);

// The range step from the lower and upper estimates: their curves and D-values, the Max fields
// of dg, dk and TRASK / Kelley from the lower estimate, the Min fields from the upper one, then
// rangeCombinations.
void estimateRanges(records::ProbenDatensatz& record, const CalculationSettings& settings, RecordWorkingValues& work);

// The two combinations of the range step from the D-values (mm) of the lower and the upper
// estimate. D10, D20 and D60 are paired: the upper combination takes the larger D10 and D20
// with the smaller D60 (kfMax, UMin, cMax, pMax, NPMax, DPMax, eMin), the lower combination
// the smaller D10 and D20 with the larger D60 (kfMin, UMax, cMin, pMin, NPMin, DPMin, eMax).
// All other D-values are the upper estimate's, and the kf routine reads `upperCurve`.
void rangeCombinations(records::ProbenDatensatz& record, const CalculationSettings& settings, RecordWorkingValues& work,
                       const DWerte& lower, const DWerte& upper, const Kornsummenkurve& upperCurve);

// Description key 7: total, drainable and flow-effective porosity and pore number of the mean
// estimate computed anew from the record's kf and U, also as maximum; cMin := 0. Does nothing
// for any other key.
void key7Values(records::ProbenDatensatz& record, const CalculationSettings& settings, RecordWorkingValues& work);

// Puts pMin / pMax and eMin / eMax in order (exchanged when Min > Max; key 7 sets both
// porosities to p). An exchanged value keeps at most seven significant digits, as its text.
void orderRanges(records::ProbenDatensatz& record, const CalculationSettings& settings);

// Every range (kf, U, Cc, n, ne, nf, e, dg, dk and the TRASK / Kelley statistics) runs from the
// smallest to the largest of its minimum, value and maximum, so minimum <= value <= maximum:
// each estimate may take another kf method. 0 means "no value": a range with an end 0 stays as
// it is, a value 0 (c and e of the mean without a single class) takes no part.
void putRangesInOrder(records::ProbenDatensatz& record);

} // namespace calc
