#pragma once
// Import of samples from a table or a saved query of an Access database: the table picker lists
// the file's tables and queries; the fields chosen for name, designation and description are
// taken over, one sample record per row. Rows whose name field begins with "Name1", designation
// field with "Name2" or description field with "PetroIn" are header rows and give no record.
//
// The records go into a record file of their own (numbered 1, 2, 3, ...); the open and add flows
// put them in place of the work file's records, or after them, only when the import succeeded.
#include "exchange/access_reader.h"
#include "worktable/file_exchange.h"

#include <QString>
#include <QStringList>

namespace records {
class RecordFile;
}

namespace exchange {

// How a read of the chosen table or query ended.
enum class AccessImportResult {
    Imported,      // read, and its records written
    Failed,        // the file, the table, the query or the record file failed (said once)
    InvalidChoice, // the choice names no table, query or field of the file (said once)
    Cancelled,     // stopped by the user (Abbrechen of the picker or of the progress window)
};

// More rows than this are written with the progress window and its Abbrechen (each record is
// 9162 bytes: 2,000 of them are some 18 MB).
inline constexpr int32_t kProgressAccessRows = 2000;

// The entries of the picker's list: "*Tabellen*", every table, "*Abfragen*", every query.
QStringList TabellenListe(const AccessCatalog& catalog);

// Lists the tables and queries of the database at `path` in the picker and shows it; its OK runs
// the import into `ziel`. A file that cannot be read gives its message and no picker. Read
// when the import ran (ImportErfolgt is then -1), Cancelled when the picker was closed without
// one, Failed when the file or the chosen table or query could not be read.
worktable::ImportResult AccessTabellenWaehlen(const QString& path, records::RecordFile& ziel);

// Reads the table or query `tabelle` of the file and writes one record per row that is no
// header row into `ziel`, numbered from 1: Name1, Name2 and Petrographie from the named fields
// (found without letter case), every result cleared, Berechnet 0, Geloescht 0, Datenart 1.
// Processes pending window events once at the end.
AccessImportResult AccessTabelleImportieren(const QString& datei, const QString& tabelle, const QString& feldName1,
                                            const QString& feldName2, const QString& feldPetrographie,
                                            records::RecordFile& ziel);

// The rows of `data` as records in `ziel`, by the column indices of the three fields; `quelle`
// names the table or query in a message. A row that cannot be written is named by its number
// (counted from 1 over all rows) in the one message, with the reason when the system gives one
// (a full disk); nothing after it is written. More than kProgressAccessRows rows show the
// progress window; its Abbrechen stops the writing (Cancelled, no message).
AccessImportResult AccessZeilenUebernehmen(const AccessTable& data, int feldName1, int feldName2, int feldPetrographie,
                                           records::RecordFile& ziel, const QString& quelle);

} // namespace exchange
