#pragma once

// Two helpers of the component recognition: coarse, medium and fine silt written as secondary
// components are read as plain silt, and the percentages that key 7 ("DIN 4022 plus
// Prozentanteil") writes behind every symbol are taken over as the mean class fractions.

#include <QString>

#include <array>
#include <cstdint>

namespace records {
struct ProbenDatensatz;
}

namespace petrography {

// Turns every ",gu", ",mu" and ",fu" of a framed description text into ",u" (a grade mark
// after it stays). When two or more were turned, the silt entries with a grade digit
// (",u1" ... ",u5") are merged: only the leftmost entry of the highest grade remains.
// Entries ",u" without a digit stay. The text holds no blanks afterwards.
// ",mS,gu2,fu3," gives ",mS,u3,"; ",mS,gu2," gives ",mS,u2,".
void SchluffanteileZusammenfassen(QString& text);

// The percentages written behind the symbols of a key-7 description, in class order stones,
// gG, mG, fG, gS, mS, fS, U, T. Main and secondary symbols read alike; the value of a symbol
// is the text behind its first occurrence up to the next comma, as a whole number in the
// user's locale (halves to even); a symbol that does not occur, or a text that is no number
// in the 16-bit range, gives 0. Undifferentiated sand, gravel and stones are not read.
// "mS73,fs19,gs8" gives gS 8, mS 73, fS 19 and 0 for the rest.
std::array<std::int16_t, 9> prozenteAusText(const QString& text);

// Key 7: enters the percentages of the text as the mean-estimate class fractions of the
// record (the lower and upper estimates are not touched) and puts "Komponentensumme > 100 %"
// or "Komponentensumme < 100 %" in front of the remarks when the percentages do not add up to
// 100; the remark stands alone when the remarks are empty (no trailing ", ").
void PruefeKomponentensumme(records::ProbenDatensatz& datensatz, const QString& text, QString& remarks);

} // namespace petrography
