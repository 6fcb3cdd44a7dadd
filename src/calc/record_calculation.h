#pragma once
// One record computed in memory: from the class fractions of its three estimates to every
// result field, without a file and without a window. The calculation run calls it for each
// record it reads from the work file; tests and benchmarks call it on a record of their own.
//
// The single values come from the mean estimate (2): grain-size curve, D-values, dg, dk, DX,
// code number, kf, U, porosities, permeability class, soil group, phi classes, frost class and
// the TRASK / Kelley statistics. The ranges come from the lower and upper estimates (1 and 3),
// see result_ranges.h. A record whose mean estimate holds no grain-size data is only marked
// computed. Lengths in mm, fractions in %, porosities as fractions of 1, kf in the display
// unit of the settings.
#include "calc/curve.h"
#include "calc/diameters.h"
#include "calc/kf.h"
#include "records/sample_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>

namespace calc {

// The settings a calculation reads, taken once when a run starts (they cannot change while it
// runs). A switch is on only when its setting is -1.
struct CalculationSettings {
    bool dg = true;           // SysCalcDg: DG and its range
    bool dk = true;           // SysCalcDk: KennkornDk and its range
    bool dx = true;           // SysCalcDx: DX
    bool stat = true;         // SysCalcStat: TRASK / Kelley values and ranges
    bool p = true;            // SysCalcP: total porosity, its range and the code number
    bool np = true;           // SysCalcNp: drainable porosity
    bool dp = true;           // SysCalcDp: flow-effective porosity
    bool permeability = true; // SysCalc18130: permeability class text
    bool soilGroup = true;    // SysCalcPetro18196: soil group text
    int16_t frost = -1;       // SysCalcFrost, handed to the frost class as it stands
    bool c = true;            // SysCalcC: curvature and its range
    bool e = true;            // SysCalcE: pore number and its range
    bool kfRange = true;      // SysCalcKfMaxMin: kfMin, kfMax
    bool uRange = true;       // SysCalcUMaxMin: UMin, UMax

    int16_t force = 0;                  // AnwendungsgrenzenIgnorieren: -1 computes porosities beyond limits
    int activeKey = 1;                  // description key in force: 1, 2, 3, 4, 5 or 7
    float nForKf = 0.54f;               // PorositaetKf * 0.01: total porosity for Wittmann and Slichter
    float schrankenwertProzent = 43.0f; // % passing of the threshold diameter DX
    QString gliederung = QStringLiteral("DIN 18130");
    QString totalPorosityMethod = QStringLiteral("Balke et al. (2000)");
    QString drainablePorosityMethod = QStringLiteral("Hennig (1966)");
    QString flowPorosityMethod = QStringLiteral("Balke et al. (2000)");
    QString frostVerfahren = QStringLiteral("ZTVE-StB 97");
    KfEinstellungen kf; // method, unit, temperature, Beyer and Zieschang options

    // The current settings of the program (settings::einstellungen()).
    static CalculationSettings fromSettings();
};

// Processes pending window events; an empty pump does nothing.
using EventPump = std::function<void()>;

// The working values of one record. A fresh set is made for every record, so nothing carries
// over from the record before, also not after a step that failed.
struct RecordWorkingValues {
    Kornsummenkurve meanCurve;         // curve of the mean estimate
    DWerte mean;                       // its 18 D-values (mm)
    float dg = 0.0f;                   // dg of the mean curve (mm), when its switch is on
    float dk = 0.0f;                   // dk of the mean curve (mm), when its switch is on
    float U = 0.0f;                    // D60 / D10 of the mean estimate, then as the kf routine left it
    QString kfText1, kfText2, kfText3; // kf method texts of the lower, mean and upper estimate
};

// The class fractions (%) of estimate `variante` (1 lower, 2 mean, 3 upper) in record order.
std::array<float, 9> estimateFractions(const records::ProbenDatensatz& record, int variante);

// Builds the curve of one estimate with its tangents. Returns kKeineKornverteilung when the
// mean or upper estimate holds no grain-size data; the curve is built all the same.
int buildEstimateCurve(const records::ProbenDatensatz& record, int variante, Kornsummenkurve& curve);

// kf of one estimate or range bound in the display unit, through the kf routine with the curve
// `curve` for the methods that read the curve; writes the method text of `variante` and the
// record's Verfahren. U receives D60 / D10 of the values passed.
float kfOfEstimate(records::ProbenDatensatz& record, const CalculationSettings& settings, RecordWorkingValues& work,
                   const Kornsummenkurve& curve, int16_t variante, const KfDWerte& d, float& U);

// The porosity methods of the settings on a record: kf in m/s, warnings put in front of the
// record's Programmhinweis (never for the lower estimate).
float totalPorosityOf(records::ProbenDatensatz& record, const CalculationSettings& settings, float kfMs, float U,
                      float D10, int16_t variante);
float drainablePorosityOf(records::ProbenDatensatz& record, const CalculationSettings& settings, float kfMs, float n,
                          float D50, int16_t variante);
float flowPorosityOf(records::ProbenDatensatz& record, const CalculationSettings& settings, float kfMs, float U,
                     float n, int16_t variante);

// kf of the display unit in m/s (0 when the quotient is not a finite number).
float kfMs(const CalculationSettings& settings, float kf);

// Shows the text of an error that ended a step of the calculation in a message box
// (exclamation icon, title ProgrammTitel).
void reportStepError(const std::exception& error);

// Runs one step of the calculation. A step that throws has its error shown and the calculation
// goes on with the next step.
template <typename Step>
void runStep(Step&& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        reportStepError(error);
    }
}

// Computes every result of the record from its three estimates, writes them into the record
// and sets Berechnet to -1. Fields that a step does not reach keep what the record held.
// `pump` is called where the calculation lets pending window events through.
void computeRecord(records::ProbenDatensatz& record, const CalculationSettings& settings, const EventPump& pump = {});

} // namespace calc
