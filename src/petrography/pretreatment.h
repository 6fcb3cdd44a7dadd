#pragma once

// Pre-treatment of the petrographic description: the first stage of every calculation.
// The raw description of a record ("mS-gS;fs4,fg2,u1") becomes the cleaned, comma-separated
// text the component recognition reads ("mS,gS,fs4,fg2,u1"); what was done on the way is
// noted in the record's remarks, newest remark first.

#include <QString>

#include <cstdint>

namespace petrography {

// The pre-treated description and the remarks of one description, each at most
// 255 characters (what a record text holds).
struct PretreatedDescription {
    QString text;    // goes to Vorbehandlung
    QString remarks; // goes to Programmhinweis (always empty for key 7)
};

// Cleans and converts one description written in the given active key (1 to 5 or 7, as
// BeschreibungsSchluesselLaden returned it): removes genesis codes and unusable annotations,
// turns separators into single commas, applies the semicolon rule, upper-cases a leading
// secondary symbol, subdivides undifferentiated gravel and sand and reads coarse silt as
// silt as the settings ask. Key 7 gives the cleaned description unchanged.
// Uses the symbols and grade marks of the last key load and the pre-treatment settings;
// touches no file and no record.
PretreatedDescription pretreatDescription(const QString& description, std::int16_t key);

// The remarks with every pair of "Vermutlich falscher Beschreibungsschlüssel gewählt"
// joined by ", " reduced to one copy (one pass from the left, so three in a row become two).
QString collapseRepeatedKeyWarning(const QString& remarks);

// Pre-treats records first to last of the work file: loads the description key once, then
// for each record reads it into ProbenPuffer, resets its results, writes the cleaned
// description back into Petrographie, the pre-treated text into Vorbehandlung and the remarks
// into Programmhinweis (not for key 7), and writes the record back to the same number.
// Nothing happens to the records when first > last. Numbers outside the work file
// (below 1 or beyond its last record) and records that cannot be read are skipped, so the
// work file never gains or loses a record here. Shows no window and no message.
void VorbehandlungPetrographie(std::int32_t first, std::int32_t last);

} // namespace petrography
