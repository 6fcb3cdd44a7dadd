#pragma once
// Program-wide state of the work table that belongs to no record and no setting.
#include <QList>

#include <cstdint>
#include <optional>

namespace worktable {

struct Tabellenzustand {
    // -1 while the add flow runs: the reload keeps the rows already in the table and appends.
    int16_t HinzufuegenModus = 0;
    // -1 while a new or deleted record reshapes the table: a row change then does not redraw.
    int16_t TabelleWirdGeaendert = 0;
    // Column widths of the table view in twips, index = column; absent before the first
    // SpaltenbreitenMerken. Not kept across runs.
    std::optional<QList<float>> Spaltenbreiten;
};

Tabellenzustand& tabellenzustand();

// Back to a fresh start (for tests).
void resetTabellenzustand();

} // namespace worktable
