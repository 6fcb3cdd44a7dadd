#pragma once

// Verbal permeability class of a hydraulic conductivity, after one of four schemes.

#include <QString>

namespace calc {

// Class text of kf (m/s, whatever the display unit) in the scheme named by `gliederung`:
// "DIN 18130" or "DIN 18130-1 (1998)", "AG Boden (1994)", "HK 50 (1987)", "Breddin (1963)".
// Every class is lower < kf <= upper; kf <= 0 falls into the bottom class; an unknown
// scheme text gives the empty text.
QString GliederungDurchlaessigkeit(float kfMeterProSekunde, const QString& gliederung);

// The same with the scheme of the setting DurchlaessigkeitsGliederung.
QString GliederungDurchlaessigkeit(float kfMeterProSekunde);

} // namespace calc
