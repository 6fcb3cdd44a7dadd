#include "exchange/exchange_table.h"

#include "exchange/access_import.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/result_export.h"
#include "exchange/tab_text.h"
#include "worktable/file_dialog.h"

namespace exchange {

namespace {

// The result of a CSV or tab text import as the flows take it.
worktable::ImportResult importErgebnis(const SampleImport& import)
{
    if (import.cancelled)
        return worktable::ImportResult::Cancelled;
    return import.read ? worktable::ImportResult::Read : worktable::ImportResult::Failed;
}

} // namespace

// The program's importers and exporters, by type code.
worktable::FileExchange programFileExchange(int16_t code)
{
    worktable::FileExchange handlers;
    switch (code) {
    case worktable::kTypMDB:
        // Access (".mdb" and ".accdb"): the table picker with its import, and the result table
        // export into an SQLite database beside the chosen path.
        handlers.importFile = AccessTabellenWaehlen;
        handlers.exportFile = ErgebnistabelleExportieren;
        break;
    case worktable::kTypCSV:
        // CSV exchange file: import, and export with the D-values of an envelope curve.
        handlers.importFile = [](const QString& path, records::RecordFile& ziel) {
            return importErgebnis(CsvImportieren(path, ziel));
        };
        handlers.exportFile = CsvExportieren;
        break;
    case worktable::kTypTXT:
        // Tab text file: import and export.
        handlers.importFile = [](const QString& path, records::RecordFile& ziel) {
            return importErgebnis(TextdateiImportieren(path, ziel));
        };
        handlers.exportFile = TextdateiExportieren;
        break;
    default: break;
    }
    return handlers;
}

} // namespace exchange
