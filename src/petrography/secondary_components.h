#pragma once

// Secondary components of a description: the qualifier table of each description key, the
// mark written after a secondary symbol, its qualifier grade 1 ("sehr schwach") to
// 5 ("sehr stark"), and the percentage range of that grade entered for the three estimates.

#include "petrography/keys.h"

#include <QString>

#include <cstdint>

namespace petrography {

// Sets the qualifier table of the settings (ZusatzzeichenMin, ZusatzzeichenMax,
// ZusatzzeichenKuerzel) for a recognition run in the given chosen key:
//   key 1: 0-5 "1", 5-15 "2", 15-25 "3", 25-35 "4", 35-40 "5" (%);
//   key 2: grades 1 and 5 empty, 0-15, 15-30, 30-40, no marks;
//   key 3: grades 1 and 5 empty, 0-15 "'", 15-30 no mark, 30-40 "*";
//   key 4: grades 1 and 5 empty, 0-10 ")", 10-30 "(", 30-40 "!";
//   key 5: the ranges the user entered stay, marks "''", "'", none, "-", "=";
//   key 7 (or any other number): the table is left as it is.
void ZusatzzeichenFuerSchluesselSetzen(std::int16_t key);

// Sets the ranges once more for descriptions converted faultily from key 3 or 4 into the
// key-1 notation: grades 1 and 5 empty, grade 2 0 to m, grade 3 m to 30, grade 4 30 to 40 (%),
// with m = 15 for key 3 and m = 10 for key 4. The marks stay. Other keys change nothing.
void KonvertierungsbereicheSetzen(std::int16_t key);

// Translates the mark read after a secondary symbol into a grade text by the key in force:
// keys 2 and 3 "'" -> "2", "" -> "3", "*" -> "4"; key 4 ")" -> "2", "(" -> "3", "!" -> "4";
// key 5 "''" -> "1", "'" -> "2", "" -> "3", "-" -> "4", "=" -> "5"; keys 1 and 7 and every
// mark not listed stay unchanged (for key 1 the mark is the grade digit itself).
QString zusatzzeichenUebersetzen(const QString& mark, std::int16_t key);

// Finds the secondary components of one framed description text (",mS,fs2,u,") in the key in
// force (after the conversion of keys 3 and 4 to key 1) and enters them:
//   text:       the description, framed by commas, in the symbols of the last key load;
//   erste:      component index of the coarser main component (0 when there is none);
//   hauptListe: HauptkomponentenListe of the record ("mS," or "gS,,fS");
//   nk:         AnteileNK; for every component found with a grade 1 to 5 its range is entered,
//               lower limit in the lower estimate for components finer than the coarser main
//               component (upper limit for coarser ones or the same one), the middle of the
//               range in the mean estimate; a range text that is no number leaves its
//               entries as they are;
//   nebenListe: NebenkomponentenListe; an entry (grade text, symbol, blanks) is appended for
//               every component found that is not also a main component (compared ignoring
//               case).
// The highest mark of several occurrences of one symbol wins. A symbol without a mark gets
// grade 3. For keys 1 and 3 the finest sand is added to the fine sand afterwards.
void NebenkomponentenErkennen(const QString& text, std::int16_t key, std::int16_t erste, const QString& hauptListe,
                              Komponententabelle& nk, QString& nebenListe);

} // namespace petrography
