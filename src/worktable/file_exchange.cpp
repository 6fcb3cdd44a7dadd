#include "worktable/file_exchange.h"

#include "worktable/access_import.h"
#include "worktable/csv_export.h"
#include "worktable/csv_import.h"
#include "worktable/file_dialog.h"
#include "worktable/result_export.h"
#include "worktable/tab_text.h"

namespace worktable {

namespace {

// The result of a CSV or tab text import as the flows take it.
ImportErgebnis importErgebnis(const SampleImport& import)
{
    if (import.cancelled)
        return ImportErgebnis::Abgebrochen;
    return import.read ? ImportErgebnis::Gelesen : ImportErgebnis::Fehlgeschlagen;
}

// The program's importers and exporters, by type code. Each type gets its importer and
// exporter here as they are built; until then its functions stay empty.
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

std::function<Austausch(int16_t)>& table()
{
    static std::function<Austausch(int16_t)> current = programmAustausch;
    return current;
}

} // namespace

Austausch austauschFuer(int16_t code)
{
    return table()(code);
}

ScopedAustausch::ScopedAustausch(std::function<Austausch(int16_t code)> replacement)
    : previous_(std::move(table()))
{
    table() = std::move(replacement);
}

ScopedAustausch::~ScopedAustausch()
{
    table() = std::move(previous_);
}

} // namespace worktable
