#include "exchange/access_import.h"

#include "calc/progress_service.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "exchange/access_picker.h"
#include "exchange/access_query.h"
#include "exchange/sample_import.h"
#include "worktable/table_state.h"
#include "worktable/window_services.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace exchange {

namespace {

// The message for a table or query the file does not hold.
QString noSuchSource(const QString& name)
{
    return QStringLiteral("Die Tabelle oder Abfrage '%1' gibt es in der Datei nicht.").arg(name);
}

constexpr QChar kCR = QChar(u'\r');

const QString kTabellenUeberschrift = QStringLiteral("*Tabellen*");
const QString kAbfragenUeberschrift = QStringLiteral("*Abfragen*");

// A row is a header row when one of its three texts begins with its header word (letter case
// significant).
bool isHeaderRow(const QString& name1, const QString& name2, const QString& petrographie)
{
    return name1.startsWith(QStringLiteral("Name1")) || name2.startsWith(QStringLiteral("Name2"))
           || petrographie.startsWith(QStringLiteral("PetroIn"));
}

// The name of the file's table or query that `entry` names (letter case not significant), and
// whether it is a query; nothing when the file has no such table or query.
struct Source {
    QString name;
    bool query = false;
};
std::optional<Source> findSource(const AccessCatalog& catalog, const QString& entry)
{
    for (int pass = 0; pass < 2; ++pass) {
        const Qt::CaseSensitivity cs = pass == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
        for (const QString& t : catalog.tables) {
            if (t.compare(entry, cs) == 0)
                return Source{t, false};
        }
        for (const QString& q : catalog.queries) {
            if (q.compare(entry, cs) == 0)
                return Source{q, true};
        }
    }
    return std::nullopt;
}

// The import behind one picker: the file's catalog and whether a read runs, so that a new
// choice or closing the picker stops it.
class PickerImport : public AccessPickerHandlers {
public:
    PickerImport(const QString& path, const AccessCatalog& catalog, records::RecordFile& ziel)
        : path_(path), catalog_(catalog), ziel_(ziel)
    {
    }

    worktable::ImportResult ergebnis() const { return ergebnis_; }

    std::optional<QStringList> tabelleGewaehlt(const QString& eintrag) override
    {
        if (running_) {
            // Chosen while the import runs: it goes on. Chosen while the fields of an earlier
            // choice are read: that read stops, and the newer choice is read in its place.
            if (importing_)
                return std::nullopt;
            pending_ = eintrag;
            cancel_ = true;
            return std::nullopt;
        }
        QString current = eintrag;
        for (;;) {
            pending_.reset();
            std::optional<QStringList> names = felderVon(current);
            if (!pending_ || closed_)
                return names;
            current = *pending_;
        }
    }

    void abgebrochen() override
    {
        cancel_ = true;
        closed_ = true;
    }

    std::optional<QStringList> felderVon(const QString& eintrag)
    {
        // Only the two headings are no choice: a table or query may begin with "*" too.
        if (eintrag.isEmpty() || eintrag == kTabellenUeberschrift || eintrag == kAbfragenUeberschrift)
            return std::nullopt;
        QStringList names;
        QString error;
        AccessTable columns;
        if (!columnsOf(eintrag, columns, &error)) {
            // The lists stay empty; the one message says why (none when the user stopped it).
            if (!error.isEmpty())
                worktable::showError(error);
            return names;
        }
        for (const AccessColumn& c : columns.columns)
            names << c.name;
        return names;
    }

    bool okGeklickt(const QString& tabelle, const QString& feldName1, const QString& feldName2,
                    const QString& feldPetrographie) override
    {
        if (running_)
            return false; // a read still runs: the picker stays open
        QString check;
        if (tabelle.trimmed().isEmpty() || tabelle == kTabellenUeberschrift || tabelle == kAbfragenUeberschrift)
            check = QStringLiteral("Keine Tabelle ausgewählt.");
        else if (feldName1.trimmed().isEmpty() || feldName2.trimmed().isEmpty())
            check = QStringLiteral("Namensfelder wurden nicht vollständig zugewiesen.");
        else if (feldPetrographie.trimmed().isEmpty())
            check = QStringLiteral("Kein Petrographiefeld zugewiesen.");
        if (!check.isEmpty()) {
            worktable::showError(check);
            return false;
        }
        importing_ = true;
        const AccessImportResult result = importiere(tabelle, feldName1, feldName2, feldPetrographie);
        importing_ = false;
        if (closed_ || result == AccessImportResult::Cancelled) {
            // The picker was closed, or the progress window's Abbrechen clicked, while the
            // import ran.
            ergebnis_ = worktable::ImportResult::Cancelled;
            return true;
        }
        if (result == AccessImportResult::InvalidChoice)
            return false;
        ergebnis_ =
            result == AccessImportResult::Imported ? worktable::ImportResult::Read : worktable::ImportResult::Failed;
        return true;
    }

    AccessImportResult importiere(const QString& tabelle, const QString& feldName1, const QString& feldName2,
                                  const QString& feldPetrographie)
    {
        const std::optional<Source> source = findSource(catalog_, tabelle);
        if (!source) {
            worktable::showError(noSuchSource(tabelle));
            return AccessImportResult::InvalidChoice;
        }
        // Only the three fields are read: what the import takes over, and no more.
        const QStringList fields{feldName1, feldName2, feldPetrographie};
        AccessTable rows;
        QString error;
        const bool read = running([&] {
            return source->query ? runAccessQuery(path_, source->name, rows, &error, wait(), fields)
                                 : readAccessTable(path_, source->name, rows, &error, true, fields, wait());
        });
        if (!read) {
            if (error.isEmpty())
                return AccessImportResult::Cancelled; // stopped by the user
            worktable::showError(error);
            return AccessImportResult::Failed;
        }
        QStringList missing;
        int index[3];
        for (int f = 0; f < 3; ++f) {
            index[f] = rows.columnIndex(fields[f]);
            if (index[f] < 0 && !missing.contains(fields[f]))
                missing << fields[f];
        }
        if (!missing.isEmpty()) {
            worktable::showError((missing.size() == 1 ? QStringLiteral("Das Feld '%1' gibt es in '%2' nicht.")
                                                      : QStringLiteral("Die Felder '%1' gibt es in '%2' nicht."))
                                     .arg(missing.join(QStringLiteral("', '")), source->name));
            return AccessImportResult::InvalidChoice;
        }
        return AccessZeilenUebernehmen(rows, index[0], index[1], index[2], ziel_, source->name);
    }

private:
    // While a child reads, window events go through: the picker repaints, and a new choice or
    // closing it stops the read (the modal picker keeps the main window's commands away).
    ChildWait wait()
    {
        return [this] {
            calc::progressService().processEvents();
            return !cancel_;
        };
    }

    template <typename Read>
    bool running(Read read)
    {
        running_ = true;
        cancel_ = closed_;
        const bool done = read();
        running_ = false;
        return done;
    }

    // The columns of a table or query, without their rows (a query is prepared, not run).
    bool columnsOf(const QString& entry, AccessTable& columns, QString* error)
    {
        const std::optional<Source> source = findSource(catalog_, entry);
        if (!source) {
            *error = noSuchSource(entry);
            return false;
        }
        return running([&] {
            return source->query ? runAccessQuery(path_, source->name, columns, error, wait(), {}, false)
                                 : readAccessTable(path_, source->name, columns, error, false, {}, wait());
        });
    }

    QString path_;
    AccessCatalog catalog_;
    records::RecordFile& ziel_;
    worktable::ImportResult ergebnis_ = worktable::ImportResult::Cancelled;
    bool running_ = false;           // a child reads, and window events go through
    bool cancel_ = false;            // the running read is to stop
    bool importing_ = false;         // OK's import runs
    bool closed_ = false;            // the picker was closed
    std::optional<QString> pending_; // chosen while a read ran
};

// Why a record could not be written, in words: a full disk is named.
QString writeFailureReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral(" Auf dem Datenträger ist kein Platz mehr.");
    case EDQUOT: return QStringLiteral(" Der zugeteilte Speicherplatz ist aufgebraucht.");
    case EFBIG: return QStringLiteral(" Die Datei wäre zu groß.");
    case EIO: return QStringLiteral(" Der Datenträger meldet einen Schreibfehler.");
    default: return QString();
    }
}

} // namespace

QStringList TabellenListe(const AccessCatalog& catalog)
{
    QStringList list;
    list << kTabellenUeberschrift << catalog.tables << kAbfragenUeberschrift << catalog.queries;
    return list;
}

worktable::ImportResult AccessTabellenWaehlen(const QString& path, records::RecordFile& ziel)
{
    int16_t& importErfolgt = worktable::tabellenzustand().ImportErfolgt;
    importErfolgt = 0;
    AccessCatalog catalog;
    QString error;
    if (!readAccessCatalog(path, catalog, &error)) {
        worktable::showError(error);
        return worktable::ImportResult::Failed;
    }
    PickerImport import(path, catalog, ziel);
    accessTablePicker().zeigen(path, TabellenListe(catalog), import);
    if (import.ergebnis() == worktable::ImportResult::Read)
        importErfolgt = -1;
    return import.ergebnis();
}

AccessImportResult AccessTabelleImportieren(const QString& datei, const QString& tabelle, const QString& feldName1,
                                            const QString& feldName2, const QString& feldPetrographie,
                                            records::RecordFile& ziel)
{
    AccessCatalog catalog;
    QString error;
    if (!readAccessCatalog(datei, catalog, &error)) {
        worktable::showError(error);
        return AccessImportResult::Failed;
    }
    return PickerImport(datei, catalog, ziel).importiere(tabelle, feldName1, feldName2, feldPetrographie);
}

AccessImportResult AccessZeilenUebernehmen(const AccessTable& data, int feldName1, int feldName2, int feldPetrographie,
                                           records::RecordFile& ziel, const QString& quelle)
{
    auto text = [&](const std::vector<QVariant>& row, int column) {
        const AccessColumn& c = data.columns[static_cast<size_t>(column)];
        // A record text is a single line: line breaks and TABs become blanks.
        return singleLineText(accessValueText(row[static_cast<size_t>(column)], c.kind));
    };
    const int32_t count = static_cast<int32_t>(std::min<size_t>(data.rows.size(), kMostAccessRows));
    // Many rows show the progress window with its Abbrechen; only that window takes input
    // while it lets events through.
    std::optional<calc::BusyGuard> busy;
    if (count > kProgressAccessRows)
        busy.emplace();
    ImportProgress progress(count > kProgressAccessRows, 0);
    // The records go out in blocks (RecordFile::Batch); the row of each record names the one
    // that could not be written.
    std::vector<int32_t> rowOfRecord;
    rowOfRecord.reserve(static_cast<size_t>(count));
    int32_t n = 0;
    int32_t failedRecord = 0; // the first record that could not be written
    {
        records::RecordFile::Batch batch(ziel, count);
        for (int32_t i = 0; i < count && !failedRecord; ++i) {
            if ((i & 1023) == 0 && !progress.writing(i, count))
                return AccessImportResult::Cancelled;
            const auto& row = data.rows[static_cast<size_t>(i)];
            // A Null gives a blank text, in the names as in the description.
            const QString name1 = text(row, feldName1);
            const QString name2 = text(row, feldName2);
            const QString petrographie = text(row, feldPetrographie);
            if (isHeaderRow(name1, name2, petrographie))
                continue;
            // Every record starts empty: nothing of a record read before reaches it.
            records::ProbenDatensatz record;
            records::DatensatzLeeren(record);
            record.Nr = ++n;
            record.Berechnet = records::kFalse;
            record.Geloescht = records::kFalse;
            record.Datenart = 1;
            record.Name1.set(name1);
            record.Name2.set(name2);
            record.Petrographie.set(petrographie);
            rowOfRecord.push_back(i + 1);
            if (!ziel.write(n, record) || ziel.failedWrite())
                failedRecord = ziel.failedWrite() ? ziel.failedWrite() : n;
        }
        if (!failedRecord && !batch.flush())
            failedRecord = ziel.failedWrite() ? ziel.failedWrite() : n;
    }
    if (failedRecord) {
        // The first record the file does not hold whole is the one that failed.
        const int32_t record = std::max(failedRecord, ziel.count() + 1);
        const int32_t row =
            record <= static_cast<int32_t>(rowOfRecord.size()) ? rowOfRecord[static_cast<size_t>(record - 1)] : record;
        worktable::showError(QStringLiteral("Zeile %1 aus '%2' kann nicht übernommen werden:").arg(row).arg(quelle)
                             + kCR + QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(ziel.path())
                             + writeFailureReason(ziel.lastWriteError()));
        return AccessImportResult::Failed;
    }
    calc::progressService().processEvents();
    return AccessImportResult::Imported;
}

} // namespace exchange
