#pragma once
// The tab text file ".TXT" ("Tab-Text-Datei"): fields separated by TAB (character 9). The import
// makes a record of the first three fields of every line; the export writes the work table with
// a line of column names.
#include "records/record_file.h"
#include "worktable/sample_import.h"

#include <QString>

#include <cstdint>

namespace worktable {

// The fields of one line: field 1 Name1, 2 Name2, 3 Petrographie, exactly as they stand between
// the TABs (no trimming, quotes are ordinary characters); later fields are dropped, missing ones
// stay empty.
SampleFields splitTabLine(const QString& line);

// Imports the tab text file at `path` into `ziel` as records `first`, first + 1, ... (header
// lines skipped); see importSamples.
SampleImport TextdateiImportieren(const QString& path, records::RecordFile& ziel, int32_t first = 1);

// Writes the work table to the file at `path`: a line with the name of every column but "#", then
// one line per row with the cells' texts, each followed by one TAB, every line ended with CR LF.
// Reports the outcome in one message ("Daten ohne Fehler exportiert."); an empty work table
// writes nothing and says "Keine Daten vorhanden.". True when the file was written.
bool TextdateiExportieren(const QString& path);

} // namespace worktable
