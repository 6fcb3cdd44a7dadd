#pragma once
// The four file types the program opens and saves: its own record file "SLV", the Access database
// "MDB", the CSV exchange file "CSV" and the tab text file "TXT". Each has its text (the file
// extension, and the value of the setting Standarddateityp), the code under which the work table's
// state keeps the type last chosen (DateitypWahl), and the entry of the message table that
// describes it (the file dialogs' filter and the explanation in the settings window).

#include <QStringView>

#include <array>
#include <cstdint>

namespace settings {

inline constexpr int16_t kTypMDB = 1;
inline constexpr int16_t kTypCSV = 2;
inline constexpr int16_t kTypTXT = 3;
inline constexpr int16_t kTypSLV = 4;

struct Dateityp {
    QStringView text;
    int16_t code;
    int meldung; // index into records::zustand().Meldungen
};

// In the order of the settings list.
inline constexpr std::array<Dateityp, 4> kDateitypen{{
    {u"SLV", kTypSLV, 10},
    {u"MDB", kTypMDB, 5},
    {u"CSV", kTypCSV, 9},
    {u"TXT", kTypTXT, 7},
}};

} // namespace settings
