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
#include <QString>

#include <cstdint>
#include <functional>

namespace records {
class RecordFile;
}

namespace worktable {

enum class ImportResult {
    Read,       // the file was read (also when it held no record)
    Cancelled,  // the user cancelled (the Access table picker); nothing to report
    Failed,     // the file could not be read; the importer has said why, once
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

// The importer and exporter of a type code (kTypMDB, kTypCSV, kTypTXT), from the table the
// program installed (the exchange library's `programFileExchange`). A type whose functions are
// empty is refused by the flows like an unknown one, and nothing changes.
FileExchange fileExchangeFor(int16_t code);

// Installs the table of importers and exporters for the whole run (the program does so once at
// its start; an empty function takes it out again).
void setFileExchange(std::function<FileExchange(int16_t code)> table);

// Puts other importers and exporters in place of the program's own for the lifetime of this
// object (tests).
class ScopedFileExchange {
public:
    explicit ScopedFileExchange(std::function<FileExchange(int16_t code)> table);
    ~ScopedFileExchange();
    ScopedFileExchange(const ScopedFileExchange&) = delete;
    ScopedFileExchange& operator=(const ScopedFileExchange&) = delete;

private:
    std::function<FileExchange(int16_t)> previous_;
};

} // namespace worktable
