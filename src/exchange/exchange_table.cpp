#include "exchange/exchange_table.h"

#include "exchange/access_import.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/result_export.h"
#include "exchange/tab_text.h"
#include "worktable/file_dialog.h"

namespace worktable {

namespace {

// The result of a CSV or tab text import as the flows take it.
ImportErgebnis importErgebnis(const SampleImport& import)
{
    if (import.cancelled)
        return ImportErgebnis::Abgebrochen;
    return import.read ? ImportErgebnis::Gelesen : ImportErgebnis::Fehlgeschlagen;
}

} // namespace

// The program's importers and exporters, by type code.
Austausch programmAustausch(int16_t code)
{
    Austausch austausch;
    switch (code) {
    case kTypMDB:
        // Access (".mdb" and ".accdb"): the table picker with its import, and the result table
        // export into an SQLite database beside the chosen path.
        austausch.importieren = AccessTabellenWaehlen;
        austausch.exportieren = ErgebnistabelleExportieren;
        break;
    case kTypCSV:
        // CSV exchange file: import, and export with the D-values of an envelope curve.
        austausch.importieren = [](const QString& path, records::RecordFile& ziel) {
            return importErgebnis(CsvImportieren(path, ziel));
        };
        austausch.exportieren = CsvExportieren;
        break;
    case kTypTXT:
        // Tab text file: import and export.
        austausch.importieren = [](const QString& path, records::RecordFile& ziel) {
            return importErgebnis(TextdateiImportieren(path, ziel));
        };
        austausch.exportieren = TextdateiExportieren;
        break;
    default:
        break;
    }
    return austausch;
}

} // namespace worktable
