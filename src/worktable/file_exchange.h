#pragma once
// The exchange of records with the files of the three other types: the Access database ".MDB",
// the CSV exchange file ".CSV" and the tab text file ".TXT". The open, add and save flows reach
// their importers and exporters only here, through fileExchangeFor; the program's own record
// files ".SLV" are copied by the flows themselves.
//
// An importer never writes into the work file: it reads the chosen file into a new, empty record
// file, and the flow puts those records in place of the work file's (open) or after them (add)
// only when the importer has read the file. A file that cannot be read, or a picker the user
// cancels, thus leaves the records, the table and the current record exactly as they were.
#include "platform/service_slot.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace records {
class RecordFile;
}

namespace worktable {

enum class ImportResult {
    Read,      // the file was read (also when it held no record)
    Cancelled, // the user cancelled (the Access table picker); nothing to report
    Failed,    // the file could not be read; the importer has said why, once
};

struct FileExchange {
    // Reads the records of the file at `path` into `ziel`, an open, empty record file, as records
    // 1, 2, 3, ... (Nr = their number, Geloescht = 0, Berechnet = 0, Datenart = 1); the flow
    // renumbers them after the work file's records when adding. Shows its own messages.
    std::function<ImportResult(const QString& path, records::RecordFile& ziel)> importFile;
    // Writes the work table into the file at `path` (through platform::SafeFileWriter) and reports
    // its own result, success included. True when the file was written.
    std::function<bool(const QString& path)> exportFile;
};

// The table of importers and exporters by type code (kTypMDB, kTypCSV, kTypTXT). Kept the one
// way of platform/service_slot.h: the program installs its own (the exchange library's
// `programFileExchange`) once at its start, tests put theirs in place for a while. Until one is
// installed, and while an empty one is, every type is refused like an unknown one.
using FileExchangeTable = std::function<FileExchange(int16_t code)>;

// The importer and exporter of a type code from the table in force. A type whose functions are
// empty is refused by the flows like an unknown one, and nothing changes.
FileExchange fileExchangeFor(int16_t code);

// Installs the table for the whole run (an empty one takes it out again).
void setFileExchange(FileExchangeTable table);

// Puts another table in place of the program's own for the lifetime of this object (tests).
using ScopedFileExchange = platform::ScopedValue<FileExchangeTable>;

} // namespace worktable
