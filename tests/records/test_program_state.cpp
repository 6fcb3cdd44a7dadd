#include "records/program_state.h"
#include "support/temp_program_folder.h"
#include "platform/program_folder.h"

#include <gtest/gtest.h>

using namespace records;

TEST(ProgramState, TitleAndPaths)
{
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

TEST(ProgramState, MessageTable)
{
    resetZustand();
    ProgrammzustandStandard();
    MeldungenLaden();
    const QStringList& m = zustand().Meldungen;
    ASSERT_EQ(m.size(), 51);
    EXPECT_EQ(m[2], QString::fromUtf8("Keine Datendatei für NRV-Siltavo 1.6.17"));
    EXPECT_EQ(m[3], QString::fromUtf8("besteht bereits.\r\rMöchten Sie, dass diese Datei überschrieben wird?"));
    EXPECT_EQ(m[16], QString::fromUtf8("Ergebnistabelle '' in Datenbank '' angelegt."));
    EXPECT_EQ(m[21], QString::fromUtf8("Datenbank '' enthält keine Tabellen für NRV-Siltavo 1.6.17."));
    EXPECT_EQ(m[30], QString::fromUtf8("Diese Datensatznummer ist nicht vorhanden."));
    EXPECT_EQ(m[31], QString::fromUtf8("Hilfedatei nicht gefunden, im Installationspfad Verzeichnis 'Hilfe'."));
    for (int i : {0, 11, 18, 24, 25, 29})
        EXPECT_TRUE(m[i].isEmpty()) << i;
    for (int i = 32; i <= 50; ++i)
        EXPECT_TRUE(m[i].isEmpty()) << i;
    for (int i : {1, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 17, 19, 20, 22, 23, 26, 27, 28})
        EXPECT_FALSE(m[i].isEmpty()) << i;
    resetZustand();
}
