#pragma once
// Program-wide state that is not a setting: title, paths, record counters, the work file and
// the message table.
#include <QString>
#include <QStringList>
#include <QList>
#include <cstdint>

namespace records {

struct Programmzustand {
    QString HauptfensterTitel;
    QString ProgrammTitel;     // title of every message box
    QString ProgrammPfad;      // program folder with a trailing separator
    QString TempDatenbankName; // file name of the temporary database
    QString TempDatenbankPfad; // ProgrammPfad + TempDatenbankName (SQLite file)
    QStringList Meldungen;     // indices 0..50

    // Lists of the printer survey, created anew by FelderDimensionieren (indices 0..1000).
    QStringList DruckerName;
    QStringList DruckerTreiber;
    QList<float> PapierBreiteMm;
    QList<float> PapierHoeheMm;
    QStringList PapierFormatText;
    QList<int16_t> PapierGroesseCode;

    int16_t ArbeitsdateiNr = 0; // nonzero once the work file was opened
    int32_t AktuellerDatensatz = 0;
    int32_t AnzahlDatensaetze = 0;

    // Files and records of the main window.
    int16_t HinzufuegenModus = 0; // -1 while "Hinzufügen" reads a file, 0 otherwise
    QString DateiAnzeige;         // file name shown in the main window's caption
    QString AktuelleDatei;        // record file a plain "Speichern" writes to; empty: ask
    int16_t DatenGeaendert = 0;   // -1 = records changed since the last open or save
    // Why the end of the last run could not write its records into the resume file (they stayed
    // in its work file); empty when it could. Taken from the lock file at start, so that the
    // start that rescues those records can say what happened.
    QString EndeOhneWiederaufnahme;
};

Programmzustand& zustand();

// Back to a fresh start (for tests): closes the work file, empties everything.
void resetZustand();

// Title, program folder and temporary-database path as the start sets them.
void ProgrammzustandStandard();

// Creates the printer-survey lists anew (earlier contents are lost).
void FelderDimensionieren();

// Fills the message table: entries 1..31, the others empty. Entries 2 and 21 take the program
// title as it stands now.
void MeldungenLaden();

// The program's title, as the initialisation sets it.
QString programmTitelStandard();

// The program title every message box carries; before the initialisation has set it (a message
// of the very start), the program's title all the same.
QString ProgrammTitel();

} // namespace records
