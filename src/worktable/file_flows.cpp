#include "worktable/file_flows.h"

#include "platform/message_service.h"
#include "platform/own_file.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "worktable/file_dialog.h"
#include "worktable/file_exchange.h"
#include "worktable/record_commands.h"
#include "worktable/row_writing.h"
#include "worktable/table_state.h"
#include "worktable/temp_database.h"
#include "worktable/window_services.h"

#include <QFile>
#include <QFileInfo>

namespace worktable {

namespace {

constexpr QChar kCR = QChar(u'\r');

// Dialog titles by type code 1 MDB, 2 CSV, 3 TXT, 4 SLV.
QString oeffnenTitel(int16_t code)
{
    switch (code) {
    case kTypMDB: return QStringLiteral("MS Access-Datenbank öffnen");
    case kTypCSV: return QStringLiteral("CSV-Datei (MS Excel) öffnen");
    case kTypTXT: return QStringLiteral("Textdatei öffnen");
    case kTypSLV: return QStringLiteral("Siltavo-Datei öffnen");
    default: return QString();
    }
}

QString speichernTitel(int16_t code)
{
    switch (code) {
    case kTypMDB: return QStringLiteral("MS Access-Datenbank speichern");
    case kTypCSV: return QStringLiteral("CSV-Datei (MS Excel) speichern");
    case kTypTXT: return QStringLiteral("Textdatei speichern");
    case kTypSLV: return QStringLiteral("Siltavo-Datei speichern");
    default: return QString();
    }
}

void inform(const QString& text, platform::MessageIcon icon)
{
    platform::messageService().show(text, records::ProgrammTitel(), icon, platform::MessageButtons::Ok,
                                    platform::MessageAnswer::Ok);
}

void unknownType(const QString& path, bool reading)
{
    inform((reading ? QStringLiteral("Dateien dieses Typs können nicht geöffnet werden:")
                    : QStringLiteral("Dateien dieses Typs können nicht gespeichert werden:"))
               + kCR + path + kCR + QStringLiteral("Möglich sind die Endungen .SLV, .CSV, .TXT und .MDB."),
           platform::MessageIcon::Exclamation);
}

// The hourglass from its construction to the end of the scope.
class Hourglass {
public:
    Hourglass() { mainWindowFrame().SanduhrAn(); }
    ~Hourglass() { mainWindowFrame().SanduhrAus(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Reads a file of another type through its importer into a new record file (the compaction
// scratch file, emptied first), then puts its records in place of the work file's or after them.
// True when the work file now holds them.
bool importieren(int16_t code, const QString& path, int16_t append)
{
    const FileExchange handlers = fileExchangeFor(code);
    if (!handlers.importFile) {
        unknownType(path, true);
        return false;
    }
    const QString scratch = records::KompaktierungsDateiPfad();
    records::RecordFile neu;
    // Whatever lies under the scratch name (an earlier scratch file, a link, a pipe, an empty
    // folder) goes first; what cannot go is named with its cause.
    QString blocked;
    if (!platform::clearOwnName(scratch, platform::RegularFile::Remove, &blocked) || !neu.open(scratch)) {
        showError(QStringLiteral("Die Hilfsdatei kann nicht angelegt werden:") + kCR + scratch + kCR
                  + (blocked.isEmpty() ? neu.errorString() : blocked));
        return false;
    }
    const ImportResult ergebnis = handlers.importFile(path, neu);
    neu.close();
    const bool read =
        ergebnis == ImportResult::Read && records::DatensaetzeKopieren(scratch, records::ArbeitsdateiPfad(), append);
    // The scratch file is as large as the records read: it goes at once, also after a failure
    // (a full disk stays full otherwise until the end of the program).
    QFile::remove(scratch);
    return read;
}

// A record file whose end is not a whole record has been read as far as its records go; the
// rest is named once.
bool endsInAPartialRecord(const QString& path)
{
    const qint64 rest = QFileInfo(path).size() % records::kRecordSize;
    if (rest == 0)
        return false;
    inform(path + kCR
               + QStringLiteral("Die Datei ist unvollständig: Die letzten %1 Bytes ergeben keinen ganzen "
                                "Datensatz und wurden nicht gelesen. Die Datei bleibt, wie sie ist; "
                                "\"Speichern\" fragt nach einem Dateinamen.")
                     .arg(rest),
           platform::MessageIcon::Exclamation);
    return true;
}

} // namespace

void DateiOeffnen()
{
    records::Programmzustand& z = records::zustand();
    // The flow ends in the open mode, whichever way it ends.
    struct AddModeOff {
        ~AddModeOff() { records::zustand().HinzufuegenModus = 0; }
    } addModeOff;
    const bool adding = z.HinzufuegenModus == records::kTrue;
    // Opening replaces the records: changed ones are offered for saving first.
    if (!adding && AenderungenSpeichernFragen() == -1)
        return;

    const QString t = settings::einstellungen().Standarddateityp.trimmed();
    const int16_t last = tabellenzustand().DateitypWahl[0];
    const QString titel = oeffnenTitel(last != 0 ? last : typCode(t));
    const QString path = DateiDialog(1, t, titel);
    if (path.isEmpty())
        return;

    const int16_t code = typCodeOfPath(path);
    if (code == 0) {
        unknownType(path, true);
        return;
    }

    Hourglass hourglass;
    const int32_t before = z.AnzahlDatensaetze;
    const int16_t append = adding ? records::kTrue : records::kFalse;
    // Nothing is replaced before the whole file has been read.
    // A record file that yields no record replaces nothing and adds nothing.
    const bool read = code == kTypSLV ? records::DatensaetzeKopieren(path, records::ArbeitsdateiPfad(), append,
                                                                     records::LeereQuelle::Ablehnen)
                                      : importieren(code, path, append);
    if (!read)
        return;

    if (code == kTypSLV) {
        // A damaged file is never the silent target of a plain save.
        if (!endsInAPartialRecord(path))
            z.AktuelleDatei = path;
        else if (!adding)
            z.AktuelleDatei.clear();
    } else if (!adding) {
        z.AktuelleDatei.clear();
    }
    z.DateiAnzeige = path;
    mainWindowFrame().FensterTitelSetzen();

    TabelleBinden();
    TabelleNeuLaden();
    if (adding)
        z.AktuellerDatensatz = z.AnzahlDatensaetze;
    else
        z.AktuellerDatensatz = z.AnzahlDatensaetze > 0 ? 1 : 0;
    // Opened records are as their file holds them; added ones are in no file yet.
    if (!adding)
        z.DatenGeaendert = 0;
    else if (z.AnzahlDatensaetze > before)
        z.DatenGeaendert = -1;

    DatensatzAnzeigen(0);
    SheetRedraw& redraw = sheetRedraw();
    redraw.MauspunkteLoeschen();
    redraw.BlattZeichnen(2);
}

bool DateiSpeichern(int16_t flag)
{
    records::Programmzustand& z = records::zustand();
    const QString work = records::ArbeitsdateiPfad();
    if (!z.AktuelleDatei.isEmpty() && flag != -1) {
        if (!records::DatensaetzeKopieren(work, z.AktuelleDatei, 0))
            return false;
        z.DateiAnzeige = z.AktuelleDatei;
        mainWindowFrame().FensterTitelSetzen();
        z.DatenGeaendert = 0;
        return true;
    }

    const QString& standard = settings::einstellungen().Standarddateityp;
    std::array<int16_t, 2>& wahl = tabellenzustand().DateitypWahl;
    // The title of the first save dialog that gave a path stays for every later one.
    const int16_t offered = wahl[1] != 0 ? wahl[1] : typCode(standard);
    const QString path = DateiDialog(2, standard, speichernTitel(offered));
    if (path.isEmpty())
        return false;

    bool saved = false;
    const int16_t code = typCodeOfPath(path);
    if (code == kTypSLV) {
        saved = records::DatensaetzeKopieren(work, path, 0);
        if (saved) {
            z.AktuelleDatei = path;
            z.DateiAnzeige = path;
            mainWindowFrame().FensterTitelSetzen();
            z.DatenGeaendert = 0;
        }
    } else if (code != 0) {
        const FileExchange handlers = fileExchangeFor(code);
        if (handlers.exportFile)
            saved = handlers.exportFile(path);
        else
            unknownType(path, false);
    } else {
        unknownType(path, false);
    }
    wahl[1] = offered;
    return saved;
}

int16_t AenderungenSpeichernFragen()
{
    const records::Programmzustand& z = records::zustand();
    if (z.AnzahlDatensaetze <= 0 || z.DatenGeaendert == 0)
        return 0;
    const platform::MessageAnswer answer = platform::messageService().show(
        z.Meldungen.value(12), records::ProgrammTitel(), platform::MessageIcon::Question,
        platform::MessageButtons::YesNoCancel, platform::MessageAnswer::Yes);
    if (answer == platform::MessageAnswer::Cancel)
        return -1;
    if (answer != platform::MessageAnswer::Yes)
        return 0;
    return DateiSpeichern(0) ? 0 : -1;
}

} // namespace worktable
