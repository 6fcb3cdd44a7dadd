#include "calc/record_calculation.h"

#include "calc/classes.h"
#include "calc/permeability_class.h"
#include "calc/porosity.h"
#include "calc/result_ranges.h"
#include "calc/soil_group.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "settings/settings.h"

#include <cmath>

namespace calc {

namespace {

constexpr int16_t kOn = -1;

// Positions of stones and clay in the record's class order.
constexpr int kSteine = 0;
constexpr int kTon = 8;

// The limit of clay and of stones (%) from which kf and the values that need it are left out.
constexpr float kGrenzeTonSteine = 40.0f;

// The 255 characters of a text field (Text255::raw). One record's calculation reads its remarks
// and its method text a dozen times, mostly unchanged, so the texts decoded last on this thread
// are handed out again while the field holds the same bytes.
QString feldText(const records::Text255& feld)
{
    struct Gemerkt {
        std::array<char, records::kTextSize> bytes{};
        QString text;
        bool belegt = false;
    };
    thread_local std::array<Gemerkt, 2> gemerkt;
    thread_local std::size_t naechster = 0;
    for (const Gemerkt& g : gemerkt)
        if (g.belegt && g.bytes == feld.bytes)
            return g.text;
    Gemerkt& neu = gemerkt[naechster];
    naechster = (naechster + 1) % gemerkt.size();
    neu.bytes = feld.bytes;
    neu.text = feld.raw();
    neu.belegt = true;
    return neu.text;
}

// Runs one porosity method on the remarks of a record; the field is written back only when the
// method put a warning in front of it.
template <typename Method>
float withRemarks(records::ProbenDatensatz& record, Method method)
{
    const QString before = feldText(record.Programmhinweis);
    QString remarks = before;
    const float value = method(remarks);
    if (remarks != before)
        record.Programmhinweis.set(remarks);
    return std::isfinite(value) ? value : 0.0f;
}

void storeMeanDValues(records::ProbenDatensatz& r, const DWerte& d)
{
    r.D2 = d.D2;
    r.D3 = d.D3;
    r.D4 = d.D4;
    r.D10 = d.D10;
    r.D17 = d.D17;
    r.D20 = d.D20;
    r.D30 = d.D30;
    r.D50 = d.D50;
    r.D60 = d.D60;
    r.D80 = d.D80;
    r.D5 = d.D5;
    r.D16 = d.D16;
    r.D25 = d.D25;
    r.D75 = d.D75;
    r.D84 = d.D84;
    r.D90 = d.D90;
    r.D95 = d.D95;
    r.D99 = d.D99;
}

void pump(const EventPump& p)
{
    if (p)
        p();
}

} // namespace

CalculationSettings CalculationSettings::fromSettings()
{
    const settings::Einstellungen& e = settings::einstellungen();
    CalculationSettings s;
    s.dg = e.SysCalcDg == kOn;
    s.dk = e.SysCalcDk == kOn;
    s.dx = e.SysCalcDx == kOn;
    s.stat = e.SysCalcStat == kOn;
    s.p = e.SysCalcP == kOn;
    s.np = e.SysCalcNp == kOn;
    s.dp = e.SysCalcDp == kOn;
    s.permeability = e.SysCalc18130 == kOn;
    s.soilGroup = e.SysCalcPetro18196 == kOn;
    s.frost = e.SysCalcFrost;
    s.c = e.SysCalcC == kOn;
    s.e = e.SysCalcE == kOn;
    s.kfRange = e.SysCalcKfMaxMin == kOn;
    s.uRange = e.SysCalcUMaxMin == kOn;
    s.force = e.AnwendungsgrenzenIgnorieren;
    s.activeKey = settings::GewaehlterSchluessel(e);
    // % to a fraction of 1: the product in 64 bits, kept as a 32-bit value.
    s.nForKf = static_cast<float>(static_cast<double>(e.PorositaetKf) * 0.01);
    s.schrankenwertProzent = e.SchrankenwertProzent;
    s.gliederung = e.DurchlaessigkeitsGliederung;
    s.totalPorosityMethod = e.GesamtporositaetVerfahren;
    s.drainablePorosityMethod = e.NutzporositaetVerfahren;
    s.flowPorosityMethod = e.DurchflussporositaetVerfahren;
    s.frostVerfahren = e.FrostVerfahren;
    s.kf = KfEinstellungen::ausEinstellungen();
    return s;
}

std::array<float, 9> estimateFractions(const records::ProbenDatensatz& record, int variante)
{
    std::array<float, 9> f{};
    if (variante < 1 || variante > 3)
        return f;
    for (int k = 0; k < records::kClassCount; ++k)
        f[k] = record.Anteil(k, variante);
    return f;
}

int buildEstimateCurve(const records::ProbenDatensatz& record, int variante, Kornsummenkurve& curve)
{
    const int status = KornsummenkurveAusFraktionen(estimateFractions(record, variante), variante, curve);
    KurvenSteigungen(curve);
    return status;
}

float kfMs(const CalculationSettings& settings, float kf)
{
    return KfInMeterProSekunde(kf, settings.kf.kfEinheit);
}

float kfOfEstimate(records::ProbenDatensatz& record, const CalculationSettings& settings, RecordWorkingValues& work,
                   const Kornsummenkurve& curve, int16_t variante, const KfDWerte& d, float& U)
{
    const KfProbendaten probe = KfProbendatenAus(record, curve);

    // The record's method text as it stands; a never-written field counts as blanks.
    QString verfahren = feldText(record.Verfahren);
    verfahren.replace(QChar(0), QLatin1Char(' '));
    const QString before = verfahren;
    const float kf = BerechneKfWert(settings.kf, probe, work.kfText1, work.kfText2, work.kfText3, variante,
                                    settings.nForKf, d, U, verfahren);
    if (verfahren != before)
        record.Verfahren.set(verfahren);
    if (!std::isfinite(U))
        U = 0.0f;
    return std::isfinite(kf) ? kf : 0.0f;
}

float totalPorosityOf(records::ProbenDatensatz& record, const CalculationSettings& settings, float kfMs, float U,
                      float D10, int16_t variante)
{
    return withRemarks(record, [&](QString& remarks) {
        return totalPorosity(settings.totalPorosityMethod, kfMs, U, D10, variante, settings.force, remarks);
    });
}

float drainablePorosityOf(records::ProbenDatensatz& record, const CalculationSettings& settings, float kfMs, float n,
                          float D50, int16_t variante)
{
    return withRemarks(record, [&](QString& remarks) {
        return drainablePorosity(settings.drainablePorosityMethod, kfMs, n, D50, variante, settings.force, remarks);
    });
}

float flowPorosityOf(records::ProbenDatensatz& record, const CalculationSettings& settings, float kfMs, float U,
                     float n, int16_t variante)
{
    return withRemarks(record, [&](QString& remarks) {
        return flowEffectivePorosity(settings.flowPorosityMethod, kfMs, U, n, variante, settings.force, remarks);
    });
}

void reportStepError(const std::exception& error)
{
    platform::messageService().show(QString::fromLocal8Bit(error.what()), records::ProgrammTitel(),
                                    platform::MessageIcon::Exclamation, platform::MessageButtons::Ok,
                                    platform::MessageAnswer::Ok);
}

namespace {

// The D-values of the mean curve with dg, dk and DX as their switches ask, written into the
// record as they are found.
void meanDiameters(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work,
                   const EventPump& events)
{
    runStep([&] {
        BestimmeDWerte(work.meanCurve, work.mean);
        storeMeanDValues(r, work.mean);
    });
    pump(events);

    runStep([&] {
        if (s.dg)
            BestimmeDg(work.meanCurve, work.dg);
        r.DG = s.dg ? work.dg : 0.0f;
    });
    runStep([&] {
        if (s.dk)
            BestimmeKennkornBieske(work.meanCurve, work.dk);
        r.KennkornDk = s.dk ? work.dk : 0.0f;
    });
    runStep([&] {
        float dx = 0.0f;
        if (s.dx)
            BestimmeSchrankenwert(work.meanCurve, s.schrankenwertProzent, dx);
        r.DX = dx;
    });

    runStep([&] {
        BestimmeDWerteStatistik(work.meanCurve, work.mean);
        storeMeanDValues(r, work.mean);
    });
    pump(events);

    // Uniformity of the mean estimate; without a D10 it is undefined and taken as 0.
    if (work.mean.D10 != 0.0f) {
        const float quotient = work.mean.D60 / work.mean.D10;
        work.U = std::isfinite(quotient) ? quotient : 0.0f;
    }
}

// kf of the mean estimate and the porosities that need it, in the order each needs the one
// before.
void meanKfAndPorosities(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work)
{
    float kf = 0.0f;
    float n = 0.0f;
    runStep([&] {
        KfDWerte d;
        d.D2 = work.mean.D2;
        d.D3 = work.mean.D3;
        d.D4 = work.mean.D4;
        d.D10 = work.mean.D10;
        d.D20 = work.mean.D20;
        d.D25 = work.mean.D25;
        d.D50 = work.mean.D50;
        d.D60 = work.mean.D60;
        kf = kfOfEstimate(r, s, work, work.meanCurve, records::VarianteMittel, d, work.U);
        r.kf = kf;
        r.U = work.U;
    });
    const float kfMeter = kfMs(s, kf);
    runStep([&] {
        n = 0.0f;
        if (s.p && kf != 0.0f)
            n = totalPorosityOf(r, s, kfMeter, work.U, work.mean.D10, records::VarianteMittel);
        r.p = n;
    });
    runStep(
        [&] { r.NP = s.np ? drainablePorosityOf(r, s, kfMeter, n, work.mean.D50, records::VarianteMittel) : 0.0f; });
    runStep([&] { r.DP = s.dp ? flowPorosityOf(r, s, kfMeter, work.U, n, records::VarianteMittel) : 0.0f; });
    runStep([&] {
        if (s.permeability)
            r.Wasserdurchlaessigkeit.set(GliederungDurchlaessigkeit(kfMeter, s.gliederung));
        else
            r.Wasserdurchlaessigkeit.set(QStringLiteral("0"));
    });
}

// Soil group, phi classes and frost class of the mean estimate.
void meanClasses(records::ProbenDatensatz& r, const CalculationSettings& s, const RecordWorkingValues& work,
                 const std::array<float, 9>& mittel, const EventPump& events)
{
    runStep([&] {
        if (s.soilGroup) {
            // Cc here is computed whatever its own switch says and is not stored.
            const float cc = Kruemmungszahl(work.mean.D60, work.mean.D30, work.mean.D10);
            r.Bodengruppe.set(BodengruppeDIN18196(work.U, cc, mittel));
        } else {
            r.Bodengruppe.set(QStringLiteral("0"));
        }
    });
    runStep([&] {
        const std::array<QString, kPhiKlassenAnzahl> phi = PhiKlassen(work.meanCurve);
        for (int k = 0; k < kPhiKlassenAnzahl; ++k)
            r.PhiKlassen[k].set(phi[k]);
    });
    pump(events);
    runStep([&] {
        const std::optional<QString> frost = Frostsicherheit(r.Bodengruppe.raw(), s.frost, s.frostVerfahren);
        if (frost)
            r.Frostsicherheit.set(*frost);
    });
}

// TRASK's grading statistics of the mean estimate, when their switch is on.
void meanTraskStatistics(records::ProbenDatensatz& r, const CalculationSettings& s, const RecordWorkingValues& work)
{
    runStep([&] {
        const DWerte& d = work.mean;
        r.MdTRASK = s.stat ? MedianTrask(d.D50) : 0.0f;
        r.MTRASK = s.stat ? MittelTrask(d.D25, d.D75) : 0.0f;
        r.SoTRASK = s.stat ? SortierungTrask(d.D25, d.D75) : 0.0f;
        r.SkTRASK = s.stat ? SchiefeTrask(d.D25, d.D50, d.D75) : 0.0f;
        r.KTRASK = s.stat ? KurtosisKelley(d.D10, d.D25, d.D75, d.D90) : 0.0f;
    });
}

// The ranges from the lower and upper estimates (or the mean values for a single-class
// sample), the mean D-values stored again, the values of description key 7 and the ranges put
// in order.
void rangesOfRecord(records::ProbenDatensatz& r, const CalculationSettings& s, RecordWorkingValues& work,
                    const EventPump& events)
{
    if (isSingleClass(r))
        runStep([&] { singleClassRanges(r, s, work); });
    else
        runStep([&] { estimateRanges(r, s, work); });

    // Every stored D-value is the mean estimate's, whatever the range step used. The mean
    // curve is kept apart from the curves of the range step, so its D-values need no new march.
    pump(events);
    storeMeanDValues(r, work.mean);

    runStep([&] { key7Values(r, s, work); });
    runStep([&] { orderRanges(r, s); });
    if (!isSingleClass(r))
        runStep([&] { putRangesInOrder(r); });
}

} // namespace

void computeRecord(records::ProbenDatensatz& r, const CalculationSettings& s, const EventPump& events)
{
    // Every working value starts fresh here.
    RecordWorkingValues work;
    bool hasData = false;

    // The curve of the mean estimate; without grain-size data the record is only marked.
    runStep([&] {
        const int status = KornsummenkurveAusFraktionen(estimateFractions(r, records::VarianteMittel),
                                                        records::VarianteMittel, work.meanCurve);
        hasData = status != kKeineKornverteilung;
    });

    if (hasData) {
        runStep([&] { KurvenSteigungen(work.meanCurve); });
        pump(events);
        meanDiameters(r, s, work, events);

        const std::array<float, 9> mittel = estimateFractions(r, records::VarianteMittel);
        runStep([&] { r.Kornkennzahl.set(Kornkennzahl(mittel, s.p ? kOn : int16_t(0))); });

        // Clay or stones of 40 % or more: no kf and nothing that needs it (exactly 40 counts).
        const bool tonSteine = mittel[kTon] >= kGrenzeTonSteine || mittel[kSteine] >= kGrenzeTonSteine;
        if (!tonSteine) {
            meanKfAndPorosities(r, s, work);
            meanClasses(r, s, work, mittel, events);
        }

        pump(events);
        meanTraskStatistics(r, s, work);
        rangesOfRecord(r, s, work, events);
    }

    r.Berechnet = records::kTrue;
}

} // namespace calc
