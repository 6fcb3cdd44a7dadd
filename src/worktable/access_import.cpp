#include "worktable/access_import.h"

#include "calc/progress_service.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "worktable/access_picker.h"
#include "worktable/access_query.h"
#include "worktable/sample_import.h"
#include "worktable/table_state.h"
#include "worktable/window_services.h"

#include <optional>

namespace worktable {

namespace {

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

// The import behind one picker: the file's catalog, and the last query run, so that OK after
// choosing a query does not run it a second time.
class PickerImport : public AccessPickerHandlers {
public:
    PickerImport(const QString& path, const AccessCatalog& catalog, records::RecordFile& ziel)
        : path_(path)
        , catalog_(catalog)
        , ziel_(ziel)
    {
    }

    ImportErgebnis ergebnis() const { return ergebnis_; }

    std::optional<QStringList> tabelleGewaehlt(const QString& eintrag) override
    {
        if (running_) {
            // Chosen while the query of an import runs: it goes on. Chosen while the query of
            // an earlier choice runs: that one stops, and the newer choice is read in its place.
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
            if (!pending_)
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
        if (eintrag.isEmpty() || eintrag.startsWith(QLatin1Char('*')))
            return std::nullopt;
        QStringList names;
        QString error;
        const AccessTable* data = columnsOf(eintrag, &error);
        if (!data) {
            // The lists stay empty; the one message says why (none when the user stopped it).
            if (!error.isEmpty())
                showError(error);
            return names;
        }
        for (const AccessColumn& c : data->columns)
            names << c.name;
        return names;
    }

    bool okGeklickt(const QString& tabelle, const QString& feldName1, const QString& feldName2,
                    const QString& feldPetrographie) override
    {
        if (running_)
            return false;  // a query still runs: the picker stays open
        QString check;
        if (tabelle.trimmed().isEmpty() || tabelle == kTabellenUeberschrift || tabelle == kAbfragenUeberschrift)
            check = QStringLiteral("Keine Tabelle ausgewählt.");
        else if (feldName1.trimmed().isEmpty() || feldName2.trimmed().isEmpty())
            check = QStringLiteral("Namensfelder wurden nicht vollständig zugewiesen.");
        else if (feldPetrographie.trimmed().isEmpty())
            check = QStringLiteral("Kein Petrographiefeld zugewiesen.");
        if (!check.isEmpty()) {
            showError(check);
            return false;
        }
        importing_ = true;
        const AccessImportErgebnis result = importiere(tabelle, feldName1, feldName2, feldPetrographie);
        importing_ = false;
        if (closed_) {
            // The picker was closed while the chosen query ran.
            ergebnis_ = ImportErgebnis::Abgebrochen;
            return true;
        }
        if (result == AccessImportErgebnis::AuswahlUngueltig)
            return false;
        ergebnis_ = result == AccessImportErgebnis::Importiert ? ImportErgebnis::Gelesen : ImportErgebnis::Fehlgeschlagen;
        return true;
    }

    AccessImportErgebnis importiere(const QString& tabelle, const QString& feldName1, const QString& feldName2,
                                    const QString& feldPetrographie)
    {
        const std::optional<Source> source = findSource(catalog_, tabelle);
        if (!source) {
            showError(QStringLiteral("Die Tabelle oder Abfrage '%1' gibt es in der Datei nicht.").arg(tabelle));
            return AccessImportErgebnis::AuswahlUngueltig;
        }
        const QStringList fields{feldName1, feldName2, feldPetrographie};
        AccessTable data;
        QString error;
        const AccessTable* rows = nullptr;
        if (source->query) {
            rows = queryResult(source->name, &error);
        } else if (readAccessTable(path_, source->name, data, &error, true, fields)) {
            rows = &data;
        }
        if (!rows) {
            if (!error.isEmpty())
                showError(error);
            return AccessImportErgebnis::Fehlgeschlagen;
        }
        QStringList missing;
        int index[3];
        for (int f = 0; f < 3; ++f) {
            index[f] = rows->columnIndex(fields[f]);
            if (index[f] < 0 && !missing.contains(fields[f]))
                missing << fields[f];
        }
        if (!missing.isEmpty()) {
            showError((missing.size() == 1 ? QStringLiteral("Das Feld '%1' gibt es in '%2' nicht.")
                                           : QStringLiteral("Die Felder '%1' gibt es in '%2' nicht."))
                          .arg(missing.join(QStringLiteral("', '")), source->name));
            return AccessImportErgebnis::AuswahlUngueltig;
        }
        return AccessZeilenUebernehmen(*rows, index[0], index[1], index[2], ziel_, source->name);
    }

private:
    // The columns of a table (without its rows) or the whole result of a query.
    const AccessTable* columnsOf(const QString& entry, QString* error)
    {
        const std::optional<Source> source = findSource(catalog_, entry);
        if (!source) {
            *error = QStringLiteral("Die Tabelle oder Abfrage '%1' gibt es in der Datei nicht.").arg(entry);
            return nullptr;
        }
        if (source->query)
            return queryResult(source->name, error);
        if (!readAccessTable(path_, source->name, columns_, error, false))
            return nullptr;
        return &columns_;
    }

    const AccessTable* queryResult(const QString& query, QString* error)
    {
        if (lastQuery_ == query)
            return &lastResult_;
        lastQuery_.clear();
        // While the query runs in its child, window events go through: the picker repaints,
        // and a new choice or closing it stops the query (the modal picker keeps the main
        // window's commands away).
        running_ = true;
        cancel_ = false;
        const bool ran = runAccessQuery(path_, query, lastResult_, error, [this] {
            calc::progressService().processEvents();
            return !cancel_;
        });
        running_ = false;
        if (!ran)
            return nullptr;
        lastQuery_ = query;
        return &lastResult_;
    }

    QString path_;
    AccessCatalog catalog_;
    records::RecordFile& ziel_;
    ImportErgebnis ergebnis_ = ImportErgebnis::Abgebrochen;
    AccessTable columns_;
    QString lastQuery_;
    AccessTable lastResult_;
    bool running_ = false;   // a query runs, and window events go through
    bool cancel_ = false;    // the running query is to stop
    bool importing_ = false; // OK's import runs
    bool closed_ = false;    // the picker was closed
    std::optional<QString> pending_;  // chosen while a query ran
};

} // namespace

QStringList TabellenListe(const AccessCatalog& catalog)
{
    QStringList list;
    list << kTabellenUeberschrift << catalog.tables << kAbfragenUeberschrift << catalog.queries;
    return list;
}

ImportErgebnis AccessTabellenWaehlen(const QString& path, records::RecordFile& ziel)
{
    int16_t& importErfolgt = tabellenzustand().ImportErfolgt;
    importErfolgt = 0;
    AccessCatalog catalog;
    QString error;
    if (!readAccessCatalog(path, catalog, &error)) {
        showError(error);
        return ImportErgebnis::Fehlgeschlagen;
    }
    PickerImport import(path, catalog, ziel);
    accessTablePicker().zeigen(path, TabellenListe(catalog), import);
    if (import.ergebnis() == ImportErgebnis::Gelesen)
        importErfolgt = -1;
    return import.ergebnis();
}

AccessImportErgebnis AccessTabelleImportieren(const QString& datei, const QString& tabelle, const QString& feldName1,
                                              const QString& feldName2, const QString& feldPetrographie,
                                              records::RecordFile& ziel)
{
    AccessCatalog catalog;
    QString error;
    if (!readAccessCatalog(datei, catalog, &error)) {
        showError(error);
        return AccessImportErgebnis::Fehlgeschlagen;
    }
    return PickerImport(datei, catalog, ziel).importiere(tabelle, feldName1, feldName2, feldPetrographie);
}

AccessImportErgebnis AccessZeilenUebernehmen(const AccessTable& data, int feldName1, int feldName2,
                                             int feldPetrographie, records::RecordFile& ziel, const QString& quelle)
{
    auto text = [&](const std::vector<QVariant>& row, int column) {
        const AccessColumn& c = data.columns[static_cast<size_t>(column)];
        // A record text is a single line: line breaks and TABs become blanks.
        return singleLineText(accessValueText(row[static_cast<size_t>(column)], c.kind));
    };
    int32_t n = 0;
    for (size_t i = 0; i < data.rows.size(); ++i) {
        const auto& row = data.rows[i];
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
        if (!ziel.write(n, record)) {
            showError(QStringLiteral("Zeile %1 aus '%2' kann nicht übernommen werden:").arg(i + 1).arg(quelle) + kCR
                      + QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(ziel.path()));
            return AccessImportErgebnis::Fehlgeschlagen;
        }
    }
    calc::progressService().processEvents();
    return AccessImportErgebnis::Importiert;
}

} // namespace worktable
