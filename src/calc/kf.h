#pragma once

// Hydraulic conductivity kf of one estimate: the method chosen in the settings or the
// automatic choice, the unit of display, the temperature correction and the method
// texts of the three estimates joined into the record's Verfahren field.

#include <array>
#include <cstdint>

#include <QString>

#include "calc/kf_methods.h"
#include "records/sample_record.h"

namespace calc {

// Factor from kf in m/s to the display unit: "cm/s" 100, "m/s" 1, "m/Tag" 86 400,
// "m/Jahr" 31 536 000, any other text 1.
double KfEinheitFaktor(const QString& kfEinheit);
// The same for the setting KfEinheit.
double KfEinheitFaktor();

// kf shown in the unit `kfEinheit` back in m/s (kf / KfEinheitFaktor), as the
// permeability class and the porosities need it.
float KfInMeterProSekunde(float kf, const QString& kfEinheit);
// The same for the setting KfEinheit.
float KfInMeterProSekunde(float kf);

// Viscosity correction to the groundwater temperature T (degrees Celsius) of the methods
// without a temperature factor: (1 + 0.0337 T + 0.00022 T^2) / 1.359, the viscosity of water
// at 10 degrees over that at T. 1 at 10 degrees, 1.2965 at 20: warmer water flows more easily,
// as the factor 0.7 + 0.03 T of the other methods says too.
double PoiseuilleFaktor(float gwTemperatur);

// The methods BerechneKfWert can run.
enum class KfMethode { Keine, Beyer, Hazen, Seelheim, Bialas, Zieschang, Kaubisch, Wittmann, Casati, Seiler, Slichter };

// The method whose setting text equals `kfVerfahren` exactly; Keine for any other text
// (also for "automatisch ermitteln").
KfMethode KfMethodeAusText(const QString& kfVerfahren);

// The automatic choice: the first method valid for the D-values (mm), U and the mean
// estimate's fines F = clay + silt (%), in the order Beyer, Hazen, Zieschang, Bialas,
// and Wittmann when none of them is.
KfMethode KfAutomatischeWahl(float D10, float D20, float U, float feinanteil);

// Verfahren from the method texts of the lower, mean and upper estimate: the mean text
// when text 3 = text 2 and text 1 = text 2 are both true or both false, else
// "text 1 / text 2 / text 3".
QString VerfahrenVerbinden(const QString& text1, const QString& text2, const QString& text3);

// The settings BerechneKfWert reads.
struct KfEinstellungen {
    QString kfVerfahren = settings::kKfAutomatisch;
    QString kfEinheit = QStringLiteral("m/s");
    float gwTemperatur = 10.0f; // degrees Celsius
    int beyerInterpoliert = 1;
    QString glimmergehaltWahl = QStringLiteral("kein Glimmergehalt bis Spuren");

    // The current values of settings::einstellungen().
    static KfEinstellungen ausEinstellungen();
};

// The characteristic diameters (mm) of the estimate or bound being computed.
struct KfDWerte {
    float D2 = 0.0f;
    float D3 = 0.0f;
    float D4 = 0.0f;
    float D10 = 0.0f;
    float D20 = 0.0f;
    float D25 = 0.0f;
    float D50 = 0.0f;
    float D60 = 0.0f;
};

// What the methods read besides the D-values: the mean estimate's class fractions (%,
// record order stones ... clay; Wittmann and the automatic choice use them for every
// estimate) and the curve built last (Kaubisch and Casati).
struct KfProbendaten {
    std::array<float, 9> fraktionenMittel{};
    SiebdurchgangFunktion siebdurchgang; // % passing at ln(d mm); none: 0 everywhere
    float kurvenAnfang = 0.0f;           // start diameter of the march along the curve (mm)
};

// kf of one estimate in the unit of the settings, by the chosen method or the automatic
// choice. U receives D60 / D10 (0 when D10 is 0). When U < 1 the result is 0 and neither
// the texts nor `verfahren` change. Otherwise the method text goes into text 1, 2 or 3
// by `variante` (1 lower, 2 mean, 3 upper) and `verfahren` (in: the record's current
// Verfahren text, out: the new one) is joined from the three. n is the total porosity
// (fraction of 1) of Wittmann and Slichter. An unknown method text gives kf = 0 and
// takes the current Verfahren, without blank or NUL padding, as its method text.
float BerechneKfWert(const KfEinstellungen& einstellungen, const KfProbendaten& probe, QString& text1, QString& text2,
                     QString& text3, int16_t variante, float n, const KfDWerte& d, float& U, QString& verfahren);

// The data of the methods for a record's mean estimate and the curve of the estimate being
// computed (read by Kaubisch and Casati). The result refers to `kurve`, which must outlive it.
KfProbendaten KfProbendatenAus(const records::ProbenDatensatz& record, const Kornsummenkurve& kurve);

} // namespace calc
