#include "records/program_state.h"
#include "records/record_file.h"
#include "support/temp_program_folder.h"

#include "platform/message_service.h"
#include "platform/own_file.h"
#include "platform/program_folder.h"
#include "platform/safe_file.h"
#include "support/named_pipe.h"
#include "support/small_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using namespace records;

namespace {

ProbenDatensatz recordNamed(int32_t nr, const QString& name, int16_t deleted = 0)
{
    ProbenDatensatz r;
    r.Nr = nr;
    r.Geloescht = deleted;
    r.Datenart = 1;
    r.Name1.set(name);
    r.kf = 0.5f;
    r.Anteil(3, VarianteMittel) = 42.0f;
    return r;
}

// Live records 1 ... count named prefix1, prefix2, ...
std::vector<ProbenDatensatz> numberedRecords(int count, const QString& prefix)
{
    std::vector<ProbenDatensatz> records;
    for (int i = 1; i <= count; ++i)
        records.push_back(recordNamed(i, prefix + QString::number(i)));
    return records;
}

void writeFile(const QString& path, const std::vector<ProbenDatensatz>& records)
{
    RecordFile f;
    ASSERT_TRUE(f.open(path));
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_TRUE(f.write(static_cast<int32_t>(i + 1), records[i]));
}

std::vector<ProbenDatensatz> readFile(const QString& path)
{
    RecordFile f;
    std::vector<ProbenDatensatz> out;
    if (!f.open(path, RecordFile::Mode::ReadOnly))
        return out;
    for (int32_t n = 1; n <= f.count(); ++n) {
        ProbenDatensatz r;
        f.read(n, r);
        out.push_back(r);
    }
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override { resetZustand(); }
    void TearDown() override { resetZustand(); }
    TempProgramFolder folder;
};

} // namespace

TEST_F(RecordFiles, RecordsAreWrittenByNumberAndReadBackWhole)
{
    const QString path = folder.file("a.SLV");
    RecordFile f;
    ASSERT_TRUE(f.open(path));
    const ProbenDatensatz r = recordNamed(3, "drei");
    ASSERT_TRUE(f.write(3, r)); // extends the file; records 1 and 2 are empty
    EXPECT_EQ(f.count(), 3);
    EXPECT_EQ(QFile(path).size(), 3 * kRecordSize);
    ProbenDatensatz back;
    ASSERT_TRUE(f.read(3, back));
    EXPECT_TRUE(back == r);
    ASSERT_TRUE(f.read(1, back));
    EXPECT_TRUE(back == ProbenDatensatz{});
    // Beyond the end: an empty record, Nr = 0.
    ASSERT_TRUE(f.read(10, back));
    EXPECT_EQ(back.Nr, 0);
    EXPECT_TRUE(back == ProbenDatensatz{});
}

TEST_F(RecordFiles, TrailingPartShorterThanARecordIsNotARecord)
{
    const QString path = folder.file("b.SLV");
    writeFile(path, {recordNamed(1, "eins")});
    {
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::Append));
        raw.write(QByteArray(100, 'x'));
    }
    RecordFile f;
    ASSERT_TRUE(f.open(path));
    EXPECT_EQ(f.count(), 1);
    ProbenDatensatz r;
    ASSERT_TRUE(f.read(2, r));
    EXPECT_EQ(r.Nr, 0);
    // Writing record 2 replaces the fragment; the file stays a whole number of records.
    ASSERT_TRUE(f.write(2, recordNamed(2, "zwei")));
    EXPECT_EQ(QFile(path).size(), 2 * kRecordSize);
}

TEST_F(RecordFiles, CopySkipsDeletedAndEmptyRecordsAndRenumbers)
{
    const QString source = folder.file("src.SLV");
    const QString target = folder.file("dst.SLV");
    writeFile(source, {recordNamed(1, "A"), recordNamed(2, "B", -1), recordNamed(0, "C"), recordNamed(4, "D")});
    writeFile(target, {recordNamed(1, "old1"), recordNamed(2, "old2"), recordNamed(3, "old3")});

    ASSERT_TRUE(DatensaetzeKopieren(source, target, 0));
    const auto copied = readFile(target);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].Nr, 1);
    EXPECT_EQ(copied[0].Name1.clean(), QString("A"));
    EXPECT_EQ(copied[1].Nr, 2);
    EXPECT_EQ(copied[1].Name1.clean(), QString("D"));
    EXPECT_EQ(zustand().AnzahlDatensaetze, 2);
    // Every other field is kept.
    ProbenDatensatz expected = recordNamed(4, "D");
    expected.Nr = 2;
    EXPECT_TRUE(copied[1] == expected);
}

TEST_F(RecordFiles, AppendNumbersAfterTheRecordsAlreadyThere)
{
    const QString source = folder.file("src.SLV");
    const QString target = folder.file("dst.SLV");
    writeFile(source, {recordNamed(1, "x"), recordNamed(2, "y"), recordNamed(3, "z")});
    writeFile(target, numberedRecords(5, "t"));
    zustand().AnzahlDatensaetze = 5;

    ASSERT_TRUE(DatensaetzeKopieren(source, target, -1));
    const auto all = readFile(target);
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(zustand().AnzahlDatensaetze, 8);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(all[i].Name1.clean(), QString("t%1").arg(i + 1));
    EXPECT_EQ(all[5].Nr, 6);
    EXPECT_EQ(all[5].Name1.clean(), QString("x"));
    EXPECT_EQ(all[7].Nr, 8);
    EXPECT_EQ(all[7].Name1.clean(), QString("z"));
}

// Appending after `running` records onto a target that holds fewer, as many, or more of them:
// the target's first records stay in front (empty records fill up to `running` where it is
// shorter), the new ones follow renumbered, and what the target held beyond them stays behind.
TEST_F(RecordFiles, AppendKeepsTheTargetAroundTheNewRecords)
{
    struct Case {
        const char* name;
        int targetRecords; // -1: no target file
        int32_t running;
    };
    const Case cases[] = {
        {"no target yet", -1, 2},
        {"target shorter than the count", 1, 3},
        {"target as long as the count", 3, 3},
        {"target longer than the count and the new records", 7, 2},
        {"nothing kept in front", 4, 0},
    };
    const QString source = folder.file("src.SLV");
    // Two live records between a deleted and an empty one.
    writeFile(source, {recordNamed(1, "x"), recordNamed(2, "weg", -1), recordNamed(0, "leer"), recordNamed(4, "y")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = folder.file("dst.SLV");
        QFile::remove(target);
        if (c.targetRecords >= 0)
            writeFile(target, numberedRecords(c.targetRecords, "t"));
        const QByteArray old = fileBytes(target);
        const QString renumbered = folder.file("renumbered.SLV");
        QFile::remove(renumbered);
        writeFile(renumbered, {recordNamed(c.running + 1, "x"), recordNamed(c.running + 2, "y")});
        const qint64 front = qint64(c.running) * kRecordSize;
        const QByteArray expected = old.left(front) + QByteArray(std::max<qint64>(front - old.size(), 0), '\0')
                                    + fileBytes(renumbered) + old.mid(front + qint64{2} * kRecordSize);
        zustand().AnzahlDatensaetze = c.running;

        ASSERT_TRUE(DatensaetzeKopieren(source, target, -1));
        EXPECT_EQ(fileBytes(target), expected);
        EXPECT_EQ(zustand().AnzahlDatensaetze, c.running + 2);
    }
}

// Given a place for the failure, the copy shows nothing and hands over the message it would have
// shown and its reason alone; the target stays as it was.
TEST_F(RecordFiles, FailureHandedToTheCallerIsNotShown)
{
    const QString target = folder.file("dst.SLV");
    writeFile(target, {recordNamed(1, "bleibt")});
    const QByteArray before = fileBytes(target);
    const QString onlyDeleted = folder.file("geloescht.SLV");
    writeFile(onlyDeleted, {recordNamed(1, "weg", -1), recordNamed(0, "leer")});
    const QString missing = folder.file("fehlt.SLV");
    struct Case {
        const char* name;
        QString source;
        LeereQuelle leer;
        QString meldung;
        QString grund;
    };
    const QString keiner = QStringLiteral("Die Datei enthält keinen Datensatz.");
    const Case cases[] = {
        {"no live record, refused", onlyDeleted, LeereQuelle::Ablehnen,
         onlyDeleted + '\r' + keiner
             + QStringLiteral(" Es wurde nichts eingelesen; die Datensätze bleiben, wie sie sind."),
         keiner},
        {"source missing", missing, LeereQuelle::Kopieren,
         "Die Datei kann nicht gelesen werden:\r" + missing + '\r' + platform::systemErrorText(ENOENT),
         platform::systemErrorText(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zustand().AnzahlDatensaetze = 1;
        platform::RecordingMessageService messages;
        platform::ScopedMessageService scope(messages);
        KopierFehler fehler;
        EXPECT_FALSE(DatensaetzeKopieren(c.source, target, 0, c.leer, &fehler));
        EXPECT_EQ(fehler.meldung, c.meldung);
        EXPECT_EQ(fehler.grund, c.grund);
        EXPECT_TRUE(messages.messages.isEmpty());
        EXPECT_EQ(fileBytes(target), before);
        EXPECT_EQ(zustand().AnzahlDatensaetze, 1);
    }
    // The same source without the refusal empties the target.
    EXPECT_TRUE(DatensaetzeKopieren(onlyDeleted, target, 0, LeereQuelle::Kopieren));
    EXPECT_EQ(QFile(target).size(), 0);
}

TEST_F(RecordFiles, EmptySourceInReplaceModeLeavesAnEmptyTarget)
{
    const QString source = folder.file("empty.SLV");
    const QString target = folder.file("dst.SLV");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    writeFile(target, {recordNamed(1, "old")});
    zustand().AnzahlDatensaetze = 1;
    ASSERT_TRUE(DatensaetzeKopieren(source, target, 0));
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(QFile(target).size(), 0);
    EXPECT_EQ(zustand().AnzahlDatensaetze, 0);
}

TEST_F(RecordFiles, UnreadableSourceLeavesTheTargetExactlyAsItWas)
{
    const QString target = folder.file("dst.SLV");
    writeFile(target, {recordNamed(1, "kostbar"), recordNamed(2, "auch")});
    const QByteArray before = fileBytes(target);
    zustand().AnzahlDatensaetze = 2;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);

    // Missing source: nothing is lost and no file appears.
    EXPECT_FALSE(DatensaetzeKopieren(folder.file("missing.SLV"), target, 0));
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(zustand().AnzahlDatensaetze, 2);
    EXPECT_FALSE(DatensaetzeKopieren(folder.file("missing.SLV"), folder.file("new.SLV"), 0));
    EXPECT_FALSE(QFile::exists(folder.file("new.SLV")));

    // A folder is no readable record file either.
    EXPECT_FALSE(DatensaetzeKopieren(folder.path(), target, 0));
    EXPECT_EQ(fileBytes(target), before);

    // Each failed copy said so once, naming the file it could not read.
    ASSERT_EQ(messages.messages.size(), 3);
    EXPECT_TRUE(
        messages.messages[0].text.startsWith("Die Datei kann nicht gelesen werden:\r" + folder.file("missing.SLV")));
    EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_EQ(messages.messages[0].title, zustand().ProgrammTitel);
}

// The copy of 20 records that replaces (or extends) a target of 3 on a disk that runs full,
// or whose sync or rename fails: the old target stays byte for byte, the record count too,
// no scratch file is left, and the user is told once.
TEST_F(RecordFiles, FailedWriteKeepsTheOldTargetAndSaysSoOnce)
{
    const QString source = folder.file("src.SLV");
    const QString target = folder.file("dst.SLV");
    writeFile(source, numberedRecords(20, "neu"));
    writeFile(target, {recordNamed(1, "alt1"), recordNamed(2, "alt2"), recordNamed(3, "alt3")});
    const QByteArray before = fileBytes(target);

    struct Case {
        const char* name;
        platform::SimulatedWriteFaults faults;
    };
    const Case cases[] = {
        {"no room at all", {0, false, false}},
        {"room for 19 records and part of the 20th", {19 * kRecordSize + 100, false, false}},
        {"room for all but the last byte", {20 * kRecordSize - 1, false, false}},
        {"the sync fails", {-1, true, false}},
        {"the rename fails", {-1, false, true}},
    };
    for (const Case& c : cases) {
        for (const int16_t append : {int16_t(0), int16_t(-1)}) {
            SCOPED_TRACE(std::string(c.name) + (append ? ", appending" : ", replacing"));
            zustand().AnzahlDatensaetze = 3;
            platform::RecordingMessageService messages;
            platform::ScopedMessageService scope(messages);
            platform::ScopedWriteFaults faults(c.faults);
            EXPECT_FALSE(DatensaetzeKopieren(source, target, append));
            EXPECT_EQ(fileBytes(target), before);
            EXPECT_EQ(zustand().AnzahlDatensaetze, 3);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                      (QStringList{"dst.SLV", "src.SLV"}));
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].text.startsWith("Die Datei kann nicht geschrieben werden:\r" + target));
            EXPECT_TRUE(messages.messages[0].text.endsWith("Die bisherige Datei ist unverändert."));
        }
    }
    // Without a fault the same copy goes through.
    ASSERT_TRUE(DatensaetzeKopieren(source, target, 0));
    EXPECT_EQ(readFile(target).size(), 20u);
}

TEST_F(RecordFiles, RealFullDiskKeepsTheOldTarget)
{
    // Room for 25 records: the old target holds 10, the new one would need 20 more.
    SILTAVO_SMALL_TMPFS(disk, qint64{25} * kRecordSize);
    const QString source = folder.file("src.SLV");
    const QString target = disk.file("dst.SLV");
    writeFile(source, numberedRecords(20, "r"));
    writeFile(target, numberedRecords(10, "r"));
    const QByteArray before = fileBytes(target);
    zustand().AnzahlDatensaetze = 10;

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);
    EXPECT_FALSE(DatensaetzeKopieren(source, target, 0));
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(zustand().AnzahlDatensaetze, 10);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.SLV"});
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(platform::systemErrorText(ENOSPC)));
}

// A source of absurd size (100 GB, nearly all of it a hole) is copied with the memory of a small
// one: the two live records in it come through, the empty ones of the hole are skipped.
TEST_F(RecordFiles, HugeSparseSourceIsStreamed)
{
    const QString source = folder.file("riesig.SLV");
    const qint64 size = 100LL * 1024 * 1024 * 1024;
    const qint64 lastRecord = size / kRecordSize; // the file ends with a partial record
    {
        const int fd = ::open(QFile::encodeName(source).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        if (::ftruncate(fd, size) != 0) {
            ::close(fd);
            GTEST_SKIP() << "the file system takes no sparse file of 100 GB";
        }
        ::close(fd);
    }
    {
        RecordFile f;
        ASSERT_TRUE(f.open(source));
        ASSERT_TRUE(f.write(1, recordNamed(1, "vorn")));
        ASSERT_TRUE(f.write(static_cast<int32_t>(lastRecord), recordNamed(7, "hinten")));
    }
    platform::RegularFileReader probe;
    ASSERT_TRUE(probe.open(source));
    if (probe.nextData(1 << 20) == 1 << 20)
        GTEST_SKIP() << "the file system does not report the holes of a sparse file";

    ASSERT_TRUE(DatensaetzeKopieren(source, folder.file("dst.SLV"), 0));
    const auto copied = readFile(folder.file("dst.SLV"));
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].Name1.clean(), QString("vorn"));
    EXPECT_EQ(copied[1].Name1.clean(), QString("hinten"));
    EXPECT_EQ(copied[1].Nr, 2);
    EXPECT_EQ(zustand().AnzahlDatensaetze, 2);
}

// A named pipe chosen as source is refused at once, not waited on.
TEST_F(RecordFiles, NamedPipeAsSourceIsRefusedAtOnce)
{
    const QString fifo = folder.file("pipe.SLV");
    ASSERT_TRUE(makeNamedPipe(fifo));
    const QString target = folder.file("dst.SLV");
    writeFile(target, {recordNamed(1, "bleibt")});
    const QByteArray before = fileBytes(target);
    zustand().AnzahlDatensaetze = 1;

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);
    const auto copied = resultWithoutWaitingOnPipe(fifo, [&] { return DatensaetzeKopieren(fifo, target, 0); });
    ASSERT_TRUE(copied.has_value()) << "the copy waited for a writer of the named pipe";
    EXPECT_FALSE(*copied);
    EXPECT_EQ(fileBytes(target), before);
    EXPECT_EQ(zustand().AnzahlDatensaetze, 1);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith("Die Datei kann nicht gelesen werden:\r" + fifo));
}

// The work file, written in place, opens only as a regular file of its own name: a named pipe
// under its name is refused at once; a link is never followed (the records would land in
// whatever it names) but replaced by a work file of the program's own; a hard-linked work file
// becomes a file of its own before it is written, so that the other name keeps its bytes.
// Reading a file the user names still follows a link.
TEST_F(RecordFiles, TheWorkFileIsNeitherAPipeNorReachedThroughALink)
{
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope(messages);
    const QString work = ArbeitsdateiPfad();

    ASSERT_TRUE(makeNamedPipe(work));
    const auto opened = resultWithoutWaitingOnPipe(work, [] { return ArbeitsdateiOeffnen(); });
    ASSERT_TRUE(opened.has_value()) << "the open waited for a writer of the named pipe";
    EXPECT_FALSE(*opened);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:\r")
                                                     + work + QStringLiteral("\rDas ist keine gewöhnliche Datei.\r")))
        << messages.messages[0].text.toStdString();
    QFile::remove(work);

    const QString elsewhere = folder.file("fremd.SLV");
    writeFile(elsewhere, {recordNamed(1, "fremd")});
    const QByteArray before = fileBytes(elsewhere);
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        const QByteArray from = QFile::encodeName(elsewhere);
        const QByteArray to = QFile::encodeName(work);
        ASSERT_EQ(hard ? ::link(from.constData(), to.constData()) : ::symlink(from.constData(), to.constData()), 0);
        ASSERT_TRUE(ArbeitsdateiOeffnen());
        // A hard-linked work file keeps its records in a file of its own; a link is gone.
        EXPECT_EQ(Arbeitsdatei().count(), hard ? 1 : 0);
        ProbenPuffer() = recordNamed(1, "eigen");
        ASSERT_TRUE(DatensatzSchreiben(1));
        ArbeitsdateiSchliessen();
        EXPECT_EQ(fileBytes(elsewhere), before);
        EXPECT_FALSE(QFileInfo(work).isSymLink());
        QFile::remove(work);
    }
    EXPECT_EQ(messages.messages.size(), 1);

    // A user's file read through a link.
    const QString link = folder.file("Verknuepfung.SLV");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(DatensaetzeKopieren(link, folder.file("kopie.SLV"), 0));
    EXPECT_EQ(readFile(folder.file("kopie.SLV")).size(), 1u);
}

TEST_F(RecordFiles, CopyIntoTheOpenWorkFileReopensIt)
{
    ASSERT_TRUE(ArbeitsdateiOeffnen());
    EXPECT_EQ(ArbeitsdateiPfad(), folder.file("~Siltavo.TMP"));
    ProbenPuffer() = recordNamed(1, "alt");
    ASSERT_TRUE(DatensatzSchreiben(1));

    const QString resume = WiederaufnahmeDateiPfad();
    writeFile(resume, {recordNamed(1, "neu1"), recordNamed(2, "neu2")});
    ASSERT_TRUE(DatensaetzeKopieren(resume, ArbeitsdateiPfad(), 0));
    ASSERT_TRUE(ArbeitsdateiOffen());

    // The work file handle sees the new content, and writes land in the new file.
    ASSERT_TRUE(DatensatzLesen(2));
    EXPECT_EQ(ProbenPuffer().Name1.clean(), QString("neu2"));
    ProbenPuffer().Name1.set("geaendert");
    ASSERT_TRUE(DatensatzSchreiben(2));

    // Saving the open work file into an own file sees the record just written and leaves
    // the work file open for the next write.
    ASSERT_TRUE(DatensaetzeKopieren(ArbeitsdateiPfad(), folder.file("save.SLV"), 0));
    const auto saved = readFile(folder.file("save.SLV"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].Name1.clean(), QString("geaendert"));
    ASSERT_TRUE(ArbeitsdateiOffen());
    ASSERT_TRUE(DatensatzSchreiben(2));
    ArbeitsdateiSchliessen();
    ArbeitsdateiSchliessen(); // twice is harmless
    const auto all = readFile(ArbeitsdateiPfad());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Name1.clean(), QString("geaendert"));
}

TEST_F(RecordFiles, CopyLeavesTheRecordBufferAlone)
{
    const QString source = folder.file("src.SLV");
    writeFile(source, {recordNamed(1, "x")});
    ProbenPuffer() = recordNamed(9, "Puffer");
    const ProbenDatensatz before = ProbenPuffer();
    ASSERT_TRUE(DatensaetzeKopieren(source, folder.file("dst.SLV"), 0));
    EXPECT_TRUE(ProbenPuffer() == before);
}

TEST_F(RecordFiles, WorkFileThatCannotBeOpenedIsReported)
{
    platform::RecordingMessageService fake;
    platform::ScopedMessageService scope(fake);
    // A folder in place of the work file cannot be opened as a file.
    QDir(folder.path()).mkdir("~Siltavo.TMP");
    EXPECT_FALSE(ArbeitsdateiOeffnen());
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.messages[0].icon, platform::MessageIcon::Exclamation);
    // The file, the cause and the remedy.
    EXPECT_EQ(fake.messages[0].text,
              QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:\r") + ArbeitsdateiPfad()
                  + QStringLiteral("\rDas ist ein Ordner, keine Datei.\rNRV-Siltavo braucht sie als gewöhnliche "
                                   "Datei. Bitte entfernen Sie, was unter diesem Namen liegt (einen Ordner oder eine "
                                   "andere Art von Datei), oder starten Sie das Programm aus einem anderen Ordner."));
}

// A regular work file that cannot be opened holds the user's records: only what is no regular
// file is to be removed; every other cause gets its own remedy.
TEST_F(RecordFiles, AWorkFileFailureGivesTheRemedyOfItsCause)
{
    const QString remove = QStringLiteral("Bitte entfernen Sie, was unter diesem Namen liegt");
    struct Case {
        int code;
        const char* remedy;
    };
    const Case cases[] = {
        {EACCES, "Geben Sie sich das Recht, sie zu lesen und zu schreiben"},
        {EPERM, "Geben Sie sich das Recht, sie zu lesen und zu schreiben"},
        {EIO, "bitte löschen Sie sie nicht. Bitte starten Sie das Programm erneut"},
        {EMFILE, "Bitte schließen Sie andere Programme"},
        {ENFILE, "Bitte schließen Sie andere Programme"},
        {ENOMEM, "Bitte schließen Sie andere Programme"},
        {EISDIR, "Bitte entfernen Sie, was unter diesem Namen liegt"},
        {platform::kNotARegularFile, "Bitte entfernen Sie, was unter diesem Namen liegt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString text = workFileFailureMessage(ArbeitsdateiPfad(), platform::systemErrorText(c.code), c.code);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:\r")
                                    + ArbeitsdateiPfad() + QLatin1Char('\r') + platform::systemErrorText(c.code)
                                    + QLatin1Char('\r')))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.remedy))) << text.toStdString();
        const bool notARegularFile = c.code == EISDIR || c.code == platform::kNotARegularFile;
        EXPECT_EQ(text.contains(remove), notARegularFile) << text.toStdString();
    }
}

// A work file whose cause of failure has a remedy of its own (a full disk) gets that remedy
// alone, not the advice to remove what lies under the name: a hard-linked work file whose copy
// finds the disk full (a folder copied with `cp -al` on a nearly full disk), and a plain full
// disk, which gets the remedy added.
TEST_F(RecordFiles, AWorkFileOnAFullDiskAsksForRoomOnly)
{
    SILTAVO_SMALL_TMPFS(disk, 1 << 20);
    platform::RecordingMessageService fake;
    platform::ScopedMessageService scope(fake);
    struct Back {
        QString folder;
        ~Back() { platform::setProgramFolder(folder); }
    } back{folder.path()};
    ASSERT_TRUE(QDir().mkpath(disk.file("B")));
    platform::setProgramFolder(disk.file("B"));
    const QString work = ArbeitsdateiPfad();
    const QString other = disk.file("~Siltavo.TMP");
    writeFile(other, numberedRecords(70, "r")); // 641 KB: its copy does not fit beside it
    ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(work).constData()), 0);
    const QByteArray before = fileBytes(other);

    EXPECT_FALSE(ArbeitsdateiOeffnen());
    ASSERT_EQ(fake.messages.size(), 1);
    EXPECT_EQ(fake.messages[0].text, QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:\r") + work
                                         + QStringLiteral("\r") + platform::secondNameDiskFullText(work));
    EXPECT_FALSE(fake.messages[0].text.contains(QStringLiteral("entfernen")));
    EXPECT_EQ(fileBytes(other), before);
    EXPECT_EQ(fileBytes(work), before);

    EXPECT_EQ(workFileFailureMessage(work, platform::systemErrorText(ENOSPC), ENOSPC),
              QStringLiteral("Die Arbeitsdatei kann nicht geöffnet werden:\r") + work
                  + QStringLiteral("\rDer Datenträger ist voll.\rBitte schaffen Sie auf dem Datenträger Platz."));
}

TEST_F(RecordFiles, FilePaths)
{
    EXPECT_EQ(WiederaufnahmeDateiPfad(), folder.file("~Siltavo.RSM"));
    EXPECT_EQ(KompaktierungsDateiPfad(), folder.file("~Siltavo_Z1.TMP"));
}

// The same reads and writes, one record at a time and through a batch, must leave the same
// bytes in the file and read the same records, across block boundaries and with a trailing
// part shorter than a record.
TEST_F(RecordFiles, BatchReadsAndWritesAsSingleRecordsDo)
{
    struct Case {
        const char* what;
        int inFile;      // whole records in the file at the start
        int trailing;    // bytes of a trailing part after them
        int first, last; // the range gone through
        int every;       // every k-th record of the range is written back changed
    };
    const Case cases[] = {
        {"block boundary in the middle", 150, 0, 3, 140, 1},
        {"sparse writes over several blocks", 200, 0, 1, 200, 7},
        {"range beyond the end", 10, 0, 5, 80, 3},
        {"trailing part, range ends before it", 70, 1234, 1, 70, 2},
        {"trailing part, writes beyond it", 65, 500, 60, 75, 1},
        {"only reads", 100, 77, 1, 130, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString single = folder.file("single.SLV");
        const QString batched = folder.file("batched.SLV");
        for (const QString& path : {single, batched}) {
            QFile::remove(path);
            writeFile(path, numberedRecords(c.inFile, "r"));
            QFile raw(path);
            ASSERT_TRUE(raw.open(QIODevice::Append));
            raw.write(QByteArray(c.trailing, 'x'));
        }
        auto go = [&](const QString& path, bool batch, std::vector<ProbenDatensatz>& seen) {
            RecordFile f;
            ASSERT_TRUE(f.open(path));
            std::optional<RecordFile::Batch> b;
            if (batch)
                b.emplace(f, c.last);
            for (int n = c.first; n <= c.last; ++n) {
                ProbenDatensatz r;
                ASSERT_TRUE(f.read(n, r));
                seen.push_back(r);
                if (c.every > 0 && (n - c.first) % c.every == 0) {
                    r.Name2.set(QStringLiteral("neu %1").arg(n));
                    ASSERT_TRUE(f.write(n, r));
                    // Read back at once through the same object: the written record.
                    ProbenDatensatz back;
                    ASSERT_TRUE(f.read(n, back));
                    EXPECT_TRUE(back == r) << n;
                }
            }
            seen.push_back(ProbenDatensatz{});
            // Count as the file will hold it.
            seen.back().Nr = f.count();
            if (b) {
                EXPECT_TRUE(b->flush());
            }
            EXPECT_EQ(f.failedWrite(), 0);
        };
        std::vector<ProbenDatensatz> seenSingle, seenBatched;
        go(single, false, seenSingle);
        go(batched, true, seenBatched);
        ASSERT_EQ(seenSingle.size(), seenBatched.size());
        for (size_t i = 0; i < seenSingle.size(); ++i)
            EXPECT_TRUE(seenSingle[i] == seenBatched[i]) << i;
        EXPECT_EQ(fileBytes(single), fileBytes(batched));
    }
}

TEST_F(RecordFiles, BatchMovesManyRecordsPerSystemCall)
{
    // Block reading: readRecords hands out whole records and zero bytes beyond the end.
    const QString path = folder.file("block.SLV");
    writeFile(path, numberedRecords(5, "b"));
    {
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::Append));
        raw.write(QByteArray(300, 'y'));
    }
    RecordFile f;
    ASSERT_TRUE(f.open(path));
    std::vector<char> bytes(static_cast<size_t>(4 * kRecordSize), '\x55');
    int32_t whole = -1;
    ASSERT_TRUE(f.readRecords(4, 4, bytes.data(), &whole));
    EXPECT_EQ(whole, 2);
    EXPECT_TRUE(fromBytes(bytes.data()) == recordNamed(4, "b4"));
    EXPECT_TRUE(fromBytes(bytes.data() + kRecordSize) == recordNamed(5, "b5"));
    EXPECT_TRUE(
        std::all_of(bytes.begin() + std::ptrdiff_t{2} * kRecordSize, bytes.end(), [](char b) { return b == 0; }));

    // While a batch is open, gathered writes reach the file only when it moves on or ends;
    // closing the file hands them over too.
    ProbenDatensatz r;
    {
        RecordFile::Batch batch(f, 5);
        ASSERT_TRUE(f.read(1, r));
        r.Name2.set(QStringLiteral("geändert"));
        ASSERT_TRUE(f.write(1, r));
        EXPECT_EQ(readFile(path)[0].Name2.clean(), QString()); // not yet in the file
    }
    EXPECT_EQ(readFile(path)[0].Name2.clean(), QStringLiteral("geändert"));
    {
        RecordFile::Batch batch(f, 5);
        ASSERT_TRUE(f.read(2, r));
        r.Name2.set(QStringLiteral("vor dem Schließen"));
        ASSERT_TRUE(f.write(2, r));
        f.close();
    }
    EXPECT_EQ(readFile(path)[1].Name2.clean(), QStringLiteral("vor dem Schließen"));
}
