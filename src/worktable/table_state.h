#pragma once
// Program-wide state of the work table that belongs to no record and no setting.
#include <QList>

#include <array>
#include <cstdint>
#include <optional>

namespace worktable {

// The add flow's switch (keep the rows and append) is records::zustand().HinzufuegenModus.
struct Tabellenzustand {
    // -1 while a new or deleted record reshapes the table: a row change then does not redraw.
    int16_t TabelleWirdGeaendert = 0;
    // Column widths of the table view in twips, index = column; absent before the first
    // SpaltenbreitenMerken. Not kept across runs.
    std::optional<QList<float>> Spaltenbreiten;
    // Type codes (1 MDB, 2 CSV, 3 TXT, 4 SLV; 0 none yet) of the file dialogs: [0] the type of
    // the file chosen in the last open or save dialog, [1] the type whose title the last save
    // dialog that gave a path carried. Not kept across runs.
    std::array<int16_t, 2> DateitypWahl{0, 0};
    // -1 once the Access import has run from its table picker; the open flow sets it to 0 first.
    int16_t ImportErfolgt = 0;
};

Tabellenzustand& tabellenzustand();

// Back to a fresh start (for tests).
void resetTabellenzustand();

} // namespace worktable
