#pragma once

// Subdivision of undifferentiated gravel and sand in a pre-treated description
// (components each followed by a comma, e.g. "G,s2,"). An undifferentiated component is
// replaced by its fine, medium and coarse fractions, taking the grain sizes to be spread
// around the medium fraction and weighting the outer fractions by the neighbouring
// components. Symbols and grade marks are those of the last key load.
//
// Each procedure subdivides at most one component per call, changes the text in place and
// puts its remark in front of the remarks. key is the active key (1 to 5) and is not changed.

#include <QString>

#include <cstdint>

namespace petrography {

// A secondary g ("kiesig") becomes fg, mg, gg entries; remark "kiesig differenziert".
void KiesigUntergliedern(QString& text, QString& remarks, std::int16_t& key);

// A main G becomes the main mG with the secondaries fg and gg; remark "Kies differenziert".
void KiesUntergliedern(QString& text, QString& remarks, std::int16_t& key);

// The first secondary s ("sandig") that stands as a whole symbol (no letter after it)
// becomes fs, ms, gs entries; remark "sandig differenziert".
void SandigUntergliedern(QString& text, QString& remarks, std::int16_t& key);

// A main S becomes the main mS with the secondaries fs and gs; remark "Sand differenziert".
void SandUntergliedern(QString& text, QString& remarks, std::int16_t& key);

} // namespace petrography
