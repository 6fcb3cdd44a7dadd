/*
 * Checks how the shared program state is filled: ProgrammzustandStandard derives the titles and
 * paths, the latter from the current program folder, and MeldungenLaden adds the message table.
 * State and folder outlive a single call, so each test begins and ends with resetZustand. The
 * tests set the folder before ProgrammzustandStandard runs, and call it again after changing the
 * folder.
 */
#include "records/program_state.h"
#include "support/temp_program_folder.h"
#include "platform/program_folder.h"

#include <gtest/gtest.h>
#include <map>

using namespace records;

TEST(ProgramState, TitleAndPaths)
{
    // Constructing this already makes the temporary folder the program folder, so the first checks
    // need no setProgramFolder call.
    TempProgramFolder folder;
    resetZustand();
    ProgrammzustandStandard();
    EXPECT_EQ(zustand().HauptfensterTitel, QString("NRV-Siltavo 1.6.17"));
    EXPECT_EQ(zustand().ProgrammTitel, QString("NRV-Siltavo 1.6.17"));
    EXPECT_EQ(zustand().ProgrammPfad, folder.path() + "/");
    EXPECT_EQ(zustand().TempDatenbankPfad, folder.path() + "/_NRV_Siltavo.tmp");

    // A folder given with its separator gets no second one.
    platform::setProgramFolder(folder.path() + "/");
    ProgrammzustandStandard();
    EXPECT_EQ(zustand().ProgrammPfad, folder.path() + "/");
    resetZustand();
}

TEST(ProgramState, RootFolderGetsNoSecondSeparator)
{
    resetZustand();
    platform::setProgramFolder("/");
    ProgrammzustandStandard();
    // The root is itself the separator: adding another would give "//" here and
    // "//_NRV_Siltavo.tmp" below.
    EXPECT_EQ(zustand().ProgrammPfad, QString("/"));
    EXPECT_EQ(zustand().TempDatenbankPfad, QString("/_NRV_Siltavo.tmp"));
    // No TempProgramFolder is used in this test, so the folder is cleared by hand.
    platform::setProgramFolder(QString());
    resetZustand();
}

TEST(ProgramState, MessageTable)
{
    resetZustand();
    ProgrammzustandStandard();
    // Called after ProgrammzustandStandard, which sets the title text that entries 2 and 21
    // contain.
    MeldungenLaden();
    const QStringList& m = zustand().Meldungen;
    // Stops the test on a wrong size, because the loop below indexes entries 0 to 50 directly.
    ASSERT_EQ(m.size(), 51);
    // Every entry as the table has it; the name slots are always empty.
    const QString title = QString::fromUtf8("NRV-Siltavo 1.6.17");
    // Keyed by message number and sparse: a number left out, such as 0, 11 or 18, stands for an
    // entry that must be empty.
    const std::map<int, QString> expected = {
        {1, QString::fromUtf8("Nicht gefunden: ")},
        {2, QString::fromUtf8("Keine Datendatei für ") + title},
        {3, QString::fromUtf8("besteht bereits.\r\rMöchten Sie, dass diese Datei überschrieben wird?")},
        {4, QString::fromUtf8("Proben öffnen")},
        {5, QString::fromUtf8("MS ACCESS-Datenbank")},
        {6, QString::fromUtf8("Alle Dateien")},
        {7, QString::fromUtf8("Tab-Text-Datei")},
        {8, QString::fromUtf8("dBase-Tabelle")},
        {9, QString::fromUtf8("MS EXCEL-Austauschdatei")},
        {10, QString::fromUtf8("Siltavo-Datei")},
        {12, QString::fromUtf8("Möchten Sie Änderungen speichern?")},
        {13, QString::fromUtf8("Siltavo-Datei")},
        {14, QString::fromUtf8("Analysen speichern")},
        {15, QString::fromUtf8("Ungültiges Dateiformat")},
        {16, QString::fromUtf8("Ergebnistabelle '' in Datenbank '' angelegt.")},
        {17, QString::fromUtf8("Datenbank '' besteht nicht. Möchten Sie die Datenbank neu anlegen?")},
        {19, QString::fromUtf8("Tabelle '' ist bereits vorhanden. möchten Sie eine Sicherungskopie der "
                               "Tabelle erstellen?")},
        {20, QString::fromUtf8("Möchten Sie diesen Datensatz löschen?")},
        {21, QString::fromUtf8("Datenbank '' enthält keine Tabellen für ") + title + "."},
        {22, QString::fromUtf8("Keine Datenverbindung zu Datenbank ''.")},
        {23, QString::fromUtf8("Temporäre Tabelle kann nicht geöffnet werden.")},
        {26, QString::fromUtf8("Es stehen keine Proben zur Verfügung.")},
        {27, QString::fromUtf8("Keine Proben ausgewählt.")},
        {28, QString::fromUtf8("Proben hinzufügen")},
        {30, QString::fromUtf8("Diese Datensatznummer ist nicht vorhanden.")},
        {31, QString::fromUtf8("Hilfedatei nicht gefunden, im Installationspfad Verzeichnis 'Hilfe'.")},
    };
    for (int i = 0; i <= 50; ++i) {
        const auto it = expected.find(i);
        // For i = 11 the lookup fails and an empty string is expected; for i = 12 the mapped text
        // is. Qt compares null and empty strings as equal, so either passes for a gap.
        EXPECT_EQ(m[i], it == expected.end() ? QString() : it->second) << i;
    }
    resetZustand();
}
