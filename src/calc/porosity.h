#pragma once

#include <QString>

#include <cstdint>

// Total porosity n, drainable porosity ne, flow-effective porosity nf and pore number e
// after the literature methods chosen in the settings. Porosities are fractions of 1,
// kf is in m/s, diameters are in mm.
//
// A method used outside its limits of application yields 0 and puts its warning in front
// of the record's remarks (never for the lower estimate, `variante` 1), unless the force
// flag is -1 (setting `AnwendungsgrenzenIgnorieren`), in which case the formula is
// evaluated whatever the inputs. A formula that cannot be evaluated (log of kf <= 0,
// division by zero, non-finite result) yields 0 without a warning.

namespace calc {

// Total porosity n by the method named `method` ("Beims & Luckner (1999)",
// "Balke et al. (2000)", "Istomina (1957)", "Helmbold"); any other name gives 0.
// Warnings are put in front of `remarks`.
float totalPorosity(const QString& method, float kf, float U, float D10, std::int16_t variante, std::int16_t force,
                    QString& remarks);

// Drainable porosity ne by the method named `method` ("Hennig (1966)", "Golf (1966)",
// "Marotz (1968)", "Helmbold (1988)", "Seiler (1975)", "Beyer & Schweiger (1969)");
// n is the total porosity, D50 in mm. Any other name gives 0.
float drainablePorosity(const QString& method, float kf, float n, float D50, std::int16_t variante, std::int16_t force,
                        QString& remarks);

// Flow-effective porosity nf by the method named `method` ("Beims & Luckner (1999)",
// "Balke et al. (2000)"); n is the total porosity. Any other name gives 0.
float flowEffectivePorosity(const QString& method, float kf, float U, float n, std::int16_t variante,
                            std::int16_t force, QString& remarks);

// The operations the calculation calls: the method comes from the settings
// (`GesamtporositaetVerfahren`, `NutzporositaetVerfahren`, `DurchflussporositaetVerfahren`)
// and warnings go in front of `Programmhinweis` of the record buffer.
float Gesamtporositaet(float kf, float U, float D10, std::int16_t variante, std::int16_t force);
// U is not used.
float EntwaesserbarePorositaet(float kf, float U, float n, float D50, std::int16_t variante, std::int16_t force);
float DurchflusswirksamePorositaet(float kf, float U, float n, std::int16_t variante, std::int16_t force);

// Pore number e = n / (1 - n) in 32-bit arithmetic; 0 for n = 1 (and for any result that is
// not finite). kf and U are not used.
float Porenzahl(float kf, float U, float n);

} // namespace calc
