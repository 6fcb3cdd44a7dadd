#pragma once
// The tab text file ".TXT" ("Tab-Text-Datei"): fields separated by TAB (character 9). The import
// makes a record of the first three fields of every line; the export writes the work table with
// a line of column names.
#include "records/record_file.h"
#include "exchange/sample_import.h"

#include <QString>

#include <cstdint>

namespace exchange {

// The fields of one line: field 1 Name1, 2 Name2, 3 Petrographie, as they stand between the TABs
// (no trimming); a field that begins and ends with a double quote, as spreadsheet programs write
// a text with their text delimiter, loses these two quotes and its doubled quotes are halved;
// quotes elsewhere are ordinary characters. In a file, a quoted field may hold TABs and line
// breaks (see splitRecords); these become blanks. Later fields are dropped, missing ones stay
// empty.
SampleFields splitTabLine(const QString& line);

// Imports the tab text file at `path` into `ziel` as records `first`, first + 1, ... (header
// lines skipped); see importSamples.
SampleImport TextdateiImportieren(const QString& path, records::RecordFile& ziel, int32_t first = 1);

// Writes the work table to the file at `path`: a line with the name of every column but "#", then
// one line per row with the cells' texts, each followed by one TAB, every line ended with CR LF.
// A line break or TAB inside a text is written as a blank, so that every row stays one line; a
// text that begins with a double quote is enclosed in double quotes with its quotes doubled, so
// that the import reads it back unchanged. Every other text is written as it is.
// Reports the outcome in one message ("Daten ohne Fehler exportiert."); an empty work table
// writes nothing and says "Keine Daten vorhanden.". True when the file was written.
bool TextdateiExportieren(const QString& path);

} // namespace exchange
