/*
 * Holds the one program-wide state object and fills it in steps: title and paths, printer lists,
 * message table. The functions share that object through zustand(), so what one sets the next one
 * reads. ProgrammzustandStandard() has to run before MeldungenLaden(), which copies the title into
 * two messages; a later title change reaches them only when the table is loaded again. After
 * resetZustand() both have to run again.
 */
#include "records/program_state.h"

#include "platform/program_folder.h"
#include "records/record_file.h"

namespace records {

namespace {
constexpr char16_t CR = u'\r';
}

Programmzustand& zustand()
{
    // Built on the first call; resetZustand() assigns into this same object, so references taken
    // earlier stay valid and then show the fresh values.
    static Programmzustand state;
    return state;
}

void resetZustand()
{
    // The close comes first, while the state still holds ArbeitsdateiNr; the assignment after it
    // sets that back to 0.
    ArbeitsdateiSchliessen();
    zustand() = Programmzustand{};
}

void ProgrammzustandStandard()
{
    Programmzustand& z = zustand();
    z.HauptfensterTitel = programmTitelStandard();
    z.ProgrammTitel = z.HauptfensterTitel;
    z.TempDatenbankName = QStringLiteral("_NRV_Siltavo.tmp");
    z.ProgrammPfad = platform::programFolder();
    // The file name is appended below without a separator, so the folder must end in exactly one;
    // a root folder "/" already does.
    if (!z.ProgrammPfad.endsWith('/'))
        z.ProgrammPfad += '/';
    // The temporary database is an SQLite file in the program folder.
    z.TempDatenbankPfad = z.ProgrammPfad + z.TempDatenbankName;
}

QString programmTitelStandard()
{
    return QStringLiteral("NRV-Siltavo 1.6.17");
}

QString ProgrammTitel()
{
    const QString& titel = zustand().ProgrammTitel;
    return titel.isEmpty() ? programmTitelStandard() : titel;
}

void FelderDimensionieren()
{
    Programmzustand& z = zustand();
    // 1001 entries make 1000 the last valid index; the six lists get equal lengths, so one index
    // fits them all.
    constexpr int n = 1001;
    z.DruckerName = QStringList(n);
    z.DruckerTreiber = QStringList(n);
    z.PapierBreiteMm = QList<float>(n, 0.0f);
    z.PapierHoeheMm = QList<float>(n, 0.0f);
    z.PapierFormatText = QStringList(n);
    z.PapierGroesseCode = QList<int16_t>(n, 0);
}

void MeldungenLaden()
{
    Programmzustand& z = zustand();
    // Valid indices are 0 to 50; numbers not assigned below, such as 11 or 18, stay empty strings
    // and can still be read.
    QStringList m(51);
    const QString title = z.ProgrammTitel;
    const QString name; // the name slots of the table are always empty
    m[1] = QStringLiteral("Nicht gefunden: ");
    m[2] = QStringLiteral("Keine Datendatei für ") + title;
    m[3] = QStringLiteral("besteht bereits.") + CR + CR
           + QStringLiteral("Möchten Sie, dass diese Datei überschrieben wird?");
    m[4] = QStringLiteral("Proben öffnen");
    m[5] = QStringLiteral("MS ACCESS-Datenbank");
    m[6] = QStringLiteral("Alle Dateien");
    m[7] = QStringLiteral("Tab-Text-Datei");
    m[8] = QStringLiteral("dBase-Tabelle");
    m[9] = QStringLiteral("MS EXCEL-Austauschdatei");
    m[10] = QStringLiteral("Siltavo-Datei");
    m[12] = QStringLiteral("Möchten Sie Änderungen speichern?");
    m[13] = QStringLiteral("Siltavo-Datei");
    m[14] = QStringLiteral("Analysen speichern");
    m[15] = QStringLiteral("Ungültiges Dateiformat");
    m[16] = QStringLiteral("Ergebnistabelle '") + name + QStringLiteral("' in Datenbank '") + name
            + QStringLiteral("' angelegt.");
    m[17] = QStringLiteral("Datenbank '") + name
            + QStringLiteral("' besteht nicht. Möchten Sie die Datenbank neu anlegen?");
    m[19] = QStringLiteral("Tabelle '") + name + QStringLiteral("' ist bereits vorhanden. ")
            + QStringLiteral("möchten Sie eine Sicherungskopie der Tabelle erstellen?");
    m[20] = QStringLiteral("Möchten Sie diesen Datensatz löschen?");
    m[21] = QStringLiteral("Datenbank '") + name + QStringLiteral("' enthält keine Tabellen für ") + title
            + QStringLiteral(".");
    m[22] = QStringLiteral("Keine Datenverbindung zu Datenbank '") + name + QStringLiteral("'.");
    m[23] = QStringLiteral("Temporäre Tabelle kann nicht geöffnet werden.");
    m[26] = QStringLiteral("Es stehen keine Proben zur Verfügung.");
    m[27] = QStringLiteral("Keine Proben ausgewählt.");
    m[28] = QStringLiteral("Proben hinzufügen");
    m[30] = QStringLiteral("Diese Datensatznummer ist nicht vorhanden.");
    m[31] = QStringLiteral("Hilfedatei nicht gefunden, im Installationspfad Verzeichnis 'Hilfe'.");
    z.Meldungen = m;
}

} // namespace records
