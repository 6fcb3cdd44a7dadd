#pragma once
// Import of the CSV exchange file ".CSV" ("MS EXCEL-Austauschdatei"): fields separated by ";",
// a field may be enclosed in double quotes, which protect the ";" inside it.
#include "records/record_file.h"
#include "exchange/sample_import.h"

#include <QString>

#include <cstdint>

namespace exchange {

// The fields of one line, read as a state machine over quotes and ";" (see splitRecords and
// fieldText):
// - a double quote outside quoting starts quoting, wherever it stands in a field;
// - inside quoting, a double quote directly followed by ";" or the line end ends quoting, two
//   double quotes in a row stand for one double quote of the text (as spreadsheet programs write
//   a quote inside a quoted field), and any other double quote is an ordinary character;
// - ";" outside quoting ends a field; from the ended field one leading and then one trailing
//   double quote are removed, each on its own;
// - a trailing ";" makes no extra empty field;
// - in a file, a line break inside quoting belongs to the field (a cell of several lines); a
//   field still inside quoting when the file ends is dropped at the end of its line, and from
//   there on quoting never reaches past a line end.
// Field 1 gives Name1, 2 Name2, 3 Petrographie; later fields are dropped, missing ones stay empty.
// Blanks are kept; line breaks and TABs inside a field become blanks.
SampleFields splitCsvLine(const QString& line);

// Imports the CSV file at `path` into `ziel` as records `first`, first + 1, ... (header lines,
// tested after the quotes were removed, skipped); see importSamples.
SampleImport CsvImportieren(const QString& path, records::RecordFile& ziel, int32_t first = 1);

} // namespace exchange
