#pragma once
// Program-wide state of the work table that belongs to no record and no setting.
#include <QList>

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
};

Tabellenzustand& tabellenzustand();

// Back to a fresh start (for tests).
void resetTabellenzustand();

} // namespace worktable
