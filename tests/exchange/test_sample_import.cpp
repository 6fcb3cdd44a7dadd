// Reading of the exchange files that both imports share: the encoding a file is read in, the line
// ends of every system, the header words, the fields of an imported record, the size limits that
// stop an import before it writes anything, and files that cannot be read.
#include "exchange_test.h"

#include "platform/cp1252.h"
#include "support/named_pipe.h"
#include "support/small_tmpfs.h"
#include "exchange/sample_import.h"
#include "calc/driver.h"
#include "exchange/csv_import.h"
#include "worktable/file_dialog.h"
#include "worktable/file_exchange.h"
#include "exchange/tab_text.h"

#include <algorithm>

#include <QDir>

namespace {

using namespace worktable;
using namespace exchange;
using exchange::testing_support::ExchangeTest;
using exchange::testing_support::Texts;
using exchange::testing_support::writeBytes;

// Bytes of plain ASCII read the same in both encodings, so ASCII and an empty file are given out
// as Windows-1252. The answer is for the file as a whole: one broken sequence, even after a
// correct UTF-8 umlaut, makes it Windows-1252.
TEST(ExchangeEncoding, FileIsReadAsUtf8OnlyWithAByteOrderMarkOrAsValidUtf8BeyondAscii)
{
    // A hex escape in a C++ literal takes in as many hex digits as follow it, so a literal is
    // split where the next letter is one of a to f: "\xdfe" would be read as one number. Keep the
    // splits when rows are added or changed.
    const struct {
        const char* what;
        QByteArray bytes;
        TextEncoding expected;
    } cases[] = {
        {"plain ASCII", "Probe 1\tmS, fs", TextEncoding::Windows1252},
        {"empty", "", TextEncoding::Windows1252},
        {"Windows-1252 umlauts",
         "Gr\xfc\xdf"
         "e \xc4rger",
         TextEncoding::Windows1252},
        {"Windows-1252 euro sign", "\x80 5", TextEncoding::Windows1252},
        {"UTF-8 umlauts",
         "Gr\xc3\xbc\xc3\x9f"
         "e",
         TextEncoding::Utf8},
        {"UTF-8 euro sign", "\xe2\x82\xac 5", TextEncoding::Utf8},
        {"UTF-8 beyond the basic plane", "\xf0\x9f\x98\x80", TextEncoding::Utf8},
        {"byte-order mark before ASCII", "\xef\xbb\xbfProbe", TextEncoding::Utf8},
        {"UTF-8 followed by a Windows-1252 umlaut",
         "Gr\xc3\xbc\xdf"
         "e",
         TextEncoding::Windows1252},
        {"overlong form", "\xc0\xaf", TextEncoding::Windows1252},
        {"surrogate", "\xed\xa0\x80", TextEncoding::Windows1252},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", TextEncoding::Windows1252},
        {"sequence cut at the end", "ab\xe2\x82", TextEncoding::Windows1252},
        {"lone continuation byte", "a\xbc", TextEncoding::Windows1252},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectEncoding(c.bytes), c.expected) << c.what;
}

// CR LF is one line end, but LF CR is two: "a\n\rb" gives "a", "" and "b". A line end closes its
// line and opens no further one, so "a\r\n" is one line, "\r\n" is one empty line and an empty
// file has none.
TEST(ExchangeLines, CrLfLoneCrAndLoneLfEachEndALine)
{
    const struct {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a", {"a"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\tb\tc\r\nd\ne\rf", {"a\tb\tc", "d", "e", "f"}},
    };
    for (const auto& c : cases) {
        for (ExchangeFormat format : {ExchangeFormat::Csv, ExchangeFormat::Tab}) {
            std::vector<RawLine> lines;
            ASSERT_TRUE(splitRecords(c.bytes, format, lines));
            QList<QByteArray> got;
            for (const RawLine& l : lines)
                got << l.line.toByteArray();
            EXPECT_EQ(got, c.lines) << c.bytes.toStdString();
        }
    }
}

// With a limit of 3, "a\nb\nc\n" passes because its last line end opens no line, while
// "a\nb\nc\n\n" is refused for its fourth, empty line.
TEST(ExchangeLines, MoreLinesThanTheLimitAreRefused)
{
    std::vector<RawLine> lines;
    EXPECT_TRUE(splitRecords("a\nb\nc", ExchangeFormat::Tab, lines, 3));
    EXPECT_TRUE(splitRecords("a\nb\nc\n", ExchangeFormat::Tab, lines, 3));
    EXPECT_FALSE(splitRecords("a\nb\nc\nd", ExchangeFormat::Tab, lines, 3));
    EXPECT_FALSE(splitRecords("a\nb\nc\n\n", ExchangeFormat::Tab, lines, 3));
}

// One field that begins with the word of its own column is enough, as in "x", "Name2 (Tiefe)",
// "mS". Position, letter case and leading blanks count: "Name1" in the second field, "name1" and "
// Name1" make no header. Since the rest of the field is ignored, a sample called "Name10" is taken
// for a header too.
TEST(ExchangeHeader, HeaderWordsAreComparedWithTheFieldsBeginningAndLetterCase)
{
    const struct {
        SampleFields fields;
        bool header;
    } cases[] = {
        {{"Name1", "Name2", "Petrographie"}, true}, {{"Name1", "", ""}, true},     {{"Name10", "B", "mS"}, true},
        {{"x", "Name2 (Tiefe)", "mS"}, true},       {{"x", "y", "PetroIn"}, true}, {{"x", "y", "PetroInfo"}, true},
        {{"name1", "name2", "petroin"}, false},     {{" Name1", "y", "z"}, false}, {{"Name", "Name", "Petro"}, false},
        {{"x", "Name1", "Name2"}, false},           {{"", "", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isHeaderLine(c.fields), c.header)
            << c.fields.name1.toStdString() << "|" << c.fields.name2.toStdString() << "|"
            << c.fields.petrographie.toStdString();
}

// Adds nothing to ExchangeTest; GoogleTest builds a new fixture object for each test, so what the
// fixture holds does not pass to the next one.
class SampleImportTest : public ExchangeTest { };

TEST_F(SampleImportTest, ImportedRecordsAreFreshLiveDescriptionRecordsNumberedOnFromTheFirstNumber)
{
    const QString path = writeBytes(folder.file("p.txt"), "A\tB\tmS, fs\r\nC\tD\tG\r\n");
    // A record with results sits where the import writes, as in a work file that is added to.
    records::ProbenDatensatz old = exchange::testing_support::sampleRecord("alt", "alt", "alt");
    // These values differ from those of an emptied record, so a field the import fails to
    // overwrite shows up in the comparison of whole records below.
    old.Berechnet = records::kTrue;
    old.kf = 0.5f;
    old.Fraktionen[3] = 40.0f;
    old.Programmhinweis.set("Hinweis");
    ASSERT_TRUE(target().write(7, old));

    // The third argument is the number of the first record: two lines from 7 on become records 7
    // and 8, and lastNumber is 8.
    const SampleImport result = TextdateiImportieren(path, target(), 7);

    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.lastNumber, 8);
    records::ProbenDatensatz expected;
    // The expected record is an emptied one with five fields set. The comparison covers the whole
    // record, so an import that fills a further field needs that field here too.
    records::DatensatzLeeren(expected);
    expected.Datenart = 1;
    expected.Nr = 7;
    expected.Name1.set("A");
    expected.Name2.set("B");
    expected.Petrographie.set("mS, fs");
    records::ProbenDatensatz got;
    ASSERT_TRUE(target().read(7, got));
    EXPECT_TRUE(got == expected) << "nothing of the record that stood there survives";
    ASSERT_TRUE(target().read(8, got));
    EXPECT_EQ(got.Nr, 8);
    // raw() gives the field with its padding: "C" followed by 254 blanks, 255 characters in all.
    EXPECT_EQ(got.Name1.raw(), QString("C").leftJustified(255, ' '));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(SampleImportTest, UmlautsAndEuroSignArriveFromEveryEncodingAndLineEnd)
{
    const QString text = QStringLiteral("Bohrung Süd\tÄ 1 € 5\tmS, fs, g' (grün)");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"Windows-1252, CR LF", platform::toCp1252(text + "\r\n" + text + "\r\n")},
        {"Windows-1252, lone CR", platform::toCp1252(text + "\r" + text)},
        {"UTF-8, lone LF", (text + "\n" + text + "\n").toUtf8()},
        {"UTF-8 with byte-order mark, CR LF", "\xef\xbb\xbf" + (text + "\r\n" + text).toUtf8()},
    };
    for (const auto& c : cases) {
        SampleImport result;
        const Texts expected{"Bohrung Süd", "Ä 1 € 5", "mS, fs, g' (grün)"};
        EXPECT_EQ(importFresh(TextdateiImportieren, writeBytes(folder.file("enc.txt"), c.bytes), &result),
                  (std::vector<Texts>{expected, expected}))
            << c.what;
        EXPECT_TRUE(result.read) << c.what;
        EXPECT_EQ(result.lastNumber, 2) << c.what;
    }
}

// Excel's "Unicode text" and LibreOffice's export in the character set "Unicode": UTF-16 with a
// byte-order mark, little or big endian, in either import.
TEST_F(SampleImportTest, Utf16FilesWithAByteOrderMarkAreDecoded)
{
    const QString text = QStringLiteral("Name1\tName2\tPetrographie\r\nBohrung Süd\tÄ 1 € 5\tmS, fs\r\nP2\t\tU\r\n");
    QByteArray le("\xff\xfe"), be("\xfe\xff");
    for (QChar c : text) {
        // Little endian puts the low byte first: "Ä" (U+00C4) becomes C4 00 here and 00 C4 in the
        // big endian buffer, "€" (U+20AC) becomes AC 20 and 20 AC. The mark at the start of each
        // buffer tells the import which order to undo.
        le += char(c.unicode() & 0xff);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xff);
    }
    QByteArray csvLe("\xff\xfe");
    // The LF stands inside quotes, so it belongs to the second field and arrives as a blank, "a
    // b"; a split at that character would give two records.
    for (QChar c : QStringLiteral("\"Ölweg\";\"a\nb\";c\r\n")) {
        csvLe += char(c.unicode() & 0xff);
        csvLe += char(c.unicode() >> 8);
    }
    const std::vector<Texts> expected{{"Bohrung Süd", "Ä 1 € 5", "mS, fs"}, {"P2", "", "U"}};
    EXPECT_EQ(importFresh(TextdateiImportieren, writeBytes(folder.file("le.txt"), le)), expected);
    EXPECT_EQ(importFresh(TextdateiImportieren, writeBytes(folder.file("be.txt"), be)), expected);
    EXPECT_EQ(importFresh(CsvImportieren, writeBytes(folder.file("le.csv"), csvLe)),
              (std::vector<Texts>{{"Ölweg", "a b", "c"}}));
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Bytes that are no text in any of the three encodings: nothing is written, one message.
TEST_F(SampleImportTest, AFileThatIsNoTextIsRefusedWithOneMessage)
{
    QByteArray utf16WithoutMark;
    for (QChar c : QStringLiteral("P1\tB\tmS\r\n")) {
        utf16WithoutMark += char(c.unicode() & 0xff);
        utf16WithoutMark += char(c.unicode() >> 8);
    }
    // The lengths are given because a QByteArray made from a bare literal ends at its first NUL:
    // the 16 bytes of the second row would shrink to 8 and the 10 bytes of the third to 4.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 without byte-order mark", utf16WithoutMark},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"text with one NUL byte", QByteArray("P1\tB\0\tmS\r\n", 10)},
        {"UTF-16 holding a NUL character", QByteArray("\xff\xfeP\0\0\0", 6)},
    };
    for (const auto& c : cases) {
        for (auto importer : {TextdateiImportieren, CsvImportieren}) {
            // Both imports run on the same file, so the list is emptied before each run to check
            // for exactly one message per run.
            messages.messages.clear();
            const QString path = writeBytes(folder.file("binaer.dat"), c.bytes);
            SampleImport result;
            EXPECT_TRUE(importFresh(importer, path, &result).empty()) << c.what;
            EXPECT_FALSE(result.read) << c.what;
            EXPECT_EQ(messageTexts(), QStringList{"Die Datei ist keine Textdatei in UTF-8, UTF-16 oder Windows-1252:\r"
                                                  + path + "\rEs wurde nichts eingelesen."})
                << c.what;
        }
    }
}

// A UTF-8 file with one stray Windows-1252 byte: each line is read in its own encoding, so the
// umlauts of every other line stay intact.
TEST_F(SampleImportTest, AUtf8FileWithAStrayWindows1252ByteIsReadLineByLine)
{
    // As a whole these bytes are no valid UTF-8. Reading the whole file as Windows-1252 for that
    // reason would turn the "ü" of the first line into two characters, since UTF-8 stores it in
    // two bytes. Line by line, just the one with "Mühle" is read as Windows-1252.
    const QByteArray bytes = QStringLiteral("Grüße\tÄ 1\tmS\r\n").toUtf8() + QByteArray("M\xfchle\tx\ty\r\n")
                             + QStringLiteral("Straße\t€\tü\r\n").toUtf8();
    EXPECT_EQ(importFresh(TextdateiImportieren, writeBytes(folder.file("gemischt.txt"), bytes)),
              (std::vector<Texts>{{"Grüße", "Ä 1", "mS"}, {"Mühle", "x", "y"}, {"Straße", "€", "ü"}}));
    // With the UTF-8 byte-order mark too.
    EXPECT_EQ(importFresh(CsvImportieren, writeBytes(folder.file("gemischt.csv"), "\xef\xbb\xbf"
                                                                                  "a;\xc4\r\n\xc3\xa4;b")),
              (std::vector<Texts>{{"a", "Ä", ""}, {"ä", "b", ""}}));
}

// A file of several MB shows the progress window with its cancel button; cancelling stops the
// import: the open flow takes nothing over and says nothing.
TEST_F(SampleImportTest, ALargeFileShowsTheProgressWindowAndCanBeCancelled)
{
    // 20,000 lines of 250 bytes (a long fourth field, which the import drops).
    const QByteArray line = "Bohrung 1;2,0-3,0 m;\"mS, fs, g'\";" + QByteArray(213, 'x') + "\r\n";
    const QString path = writeBytes(folder.file("gross.csv"), line.repeated(20000));
    // Below the threshold no window appears, and the checks that follow would fail for the wrong
    // reason. Raise the number of lines if kProgressImportBytes grows.
    ASSERT_GT(QFileInfo(path).size(), kProgressImportBytes);

    SampleImport result;
    EXPECT_EQ(importFresh(CsvImportieren, path, &result).size(), 20000u);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(progress.captions.value(0), QStringLiteral("NRV-Siltavo liest die Datei"));
    EXPECT_TRUE(progress.cancellable);
    EXPECT_FALSE(progress.loaded) << "unloaded at the end";
    // std::all_of is true for an empty range, so the list must first be shown to hold something.
    EXPECT_FALSE(progress.busyDuringEvents.empty());
    EXPECT_TRUE(
        std::all_of(progress.busyDuringEvents.begin(), progress.busyDuringEvents.end(), [](bool b) { return b; }));

    // Cancelled while the lines are split, and while the records are written.
    for (int at : {1, 9}) {
        int calls = 0;
        // The lambda refers to calls and tests for equality, so it asks for the cancel once per
        // run, at the first or the ninth event round. Setting calls back to 0 arms it again for
        // the second run.
        progress.onEvents = [&] {
            if (++calls == at)
                calc::BerechnungAbbrechen();
        };
        const SampleImport cancelled = CsvImportieren(path, target());
        EXPECT_TRUE(cancelled.cancelled) << at;
        EXPECT_FALSE(cancelled.read) << at;
        EXPECT_EQ(calc::AbbruchAngefordert(), 0) << "the request is cleared afterwards";
        calls = 0;
        EXPECT_EQ(fileExchangeFor(kTypCSV).importFile(path, target()) == ImportResult::Cancelled, true) << at;
    }
    EXPECT_TRUE(messages.messages.isEmpty());

    // A small file shows no progress window.
    progress.captions.clear();
    importFresh(CsvImportieren, writeBytes(folder.file("klein.csv"), line));
    EXPECT_TRUE(progress.captions.isEmpty());
}

TEST_F(SampleImportTest, CharactersWindows1252CannotHoldBecomeQuestionMarks)
{
    // One question mark stands for one character, not for one byte: "Ω" takes two bytes in UTF-8
    // and still becomes a single "?".
    const QString path = writeBytes(folder.file("u.txt"), QStringLiteral("Probe Ω\tα-β\tmS").toUtf8());
    TextdateiImportieren(path, target());
    EXPECT_EQ(textsIn(target()), (std::vector<Texts>{{"Probe ?", "?-?", "mS"}}));
}

TEST_F(SampleImportTest, FilesThatCannotBeReadWriteNothingAndSaySoOnce)
{
    QDir(folder.path()).mkdir("ordner");
    // Reading a named pipe waits for a writer. Nothing writes to this one, so an import that
    // opened it like an ordinary file would hang the test.
    ASSERT_TRUE(makeNamedPipe(folder.file("pipe.txt")));
    const QString cases[] = {folder.file("fehlt.txt"), folder.file("ordner"), folder.file("pipe.txt")};
    for (const QString& path : cases) {
        messages.messages.clear();
        const SampleImport result = TextdateiImportieren(path, target(), 4);
        EXPECT_FALSE(result.read) << path.toStdString();
        // Nothing was written, so lastNumber is one less than the first number: 4 - 1 = 3.
        EXPECT_EQ(result.lastNumber, 3);
        EXPECT_EQ(target().count(), 0);
        ASSERT_EQ(messages.messages.size(), 1) << path.toStdString();
        EXPECT_TRUE(messages.messages[0].text.startsWith("Die Datei kann nicht gelesen werden:\r" + path + "\r"))
            << messages.messages[0].text.toStdString();
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("NRV-Siltavo"));
    }
}

TEST_F(SampleImportTest, AFileOverTheSizeOrLineLimitStopsBeforeWritingAnything)
{
    // Over 1 GB: a sparse file, which takes no room on the disk.
    const QString huge = folder.file("gross.txt");
    {
        // The inner block closes the file before the import opens it. Its first line is a correct
        // record, so a count of 0 afterwards shows that the import stopped before writing even
        // that one.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.write("A\tB\tC\r\n") == 7);
        ASSERT_TRUE(f.resize(Q_INT64_C(1073741825))); // 1 GB and one byte
    }
    // 1,000,000 lines are read; one more line is too many.
    const QByteArray million = QByteArray("x\n").repeated(1000000);
    std::vector<RawLine> lines;
    EXPECT_TRUE(splitRecords(million, ExchangeFormat::Tab, lines));
    EXPECT_EQ(lines.size(), 1000000u);
    const QString overLimit = writeBytes(folder.file("million1.txt"), million + "y");

    const struct {
        QString path;
        QString message;
    } refused[] = {
        {huge, "Die Datei ist für den Import zu groß (mehr als 1 GB):\r" + huge + "\rEs wurde nichts eingelesen."},
        {overLimit, "Die Datei hat für den Import zu viele Zeilen (mehr als 1.000.000):\r" + overLimit
                        + "\rEs wurde nichts eingelesen."},
    };
    for (const auto& c : refused) {
        messages.messages.clear();
        const SampleImport result = TextdateiImportieren(c.path, target());
        EXPECT_FALSE(result.read);
        EXPECT_EQ(result.lastNumber, 0);
        EXPECT_EQ(target().count(), 0);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, c.message);
    }
}

TEST_F(SampleImportTest, ARecordThatCannotBeWrittenEndsTheImportWithOneMessage)
{
    const QString path = writeBytes(folder.file("p.txt"), "A\r\nB\r\nC\r\n");
    // This record file is not opened, so writing the first record fails although the text file can
    // be read. lastNumber stays at 3 - 1 = 2, and the message names record 3.
    records::RecordFile closed;
    const SampleImport result = TextdateiImportieren(path, closed, 3);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.lastNumber, 2);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("Der Datensatz 3 kann nicht in die Arbeitsdatei geschrieben werden."));
}

// The records go to the file in blocks of 64, so a full disk shows when a block is written: when
// the import moves on to the next block, or at its end for the last one. Either way the import
// fails with one message naming the first record of the block that was lost, and every record
// before it is in the file as read.
TEST_F(SampleImportTest, ABlockThatDoesNotFitOnTheDiskEndsTheImportWithOneMessage)
{
    // Room for 100 records (a tmpfs counts whole pages of 4096 bytes).
    SILTAVO_SMALL_TMPFS(disk, qint64{100} * records::kRecordSize);
    // Records 1 to 64 form the first block and 65 to 128 the second. 90 records fit into the room
    // for 100. With 120 the second block, 65 to 120, fails when the import ends; with 200 it fails
    // at the move to record 129. In both cases record 65 is the first one lost and lastNumber is
    // 64.
    const struct {
        const char* what;
        int lines;
        bool read;
        int32_t lastNumber;
    } cases[] = {
        {"fits", 90, true, 90},
        {"the last block fails when the import ends", 120, false, 64},
        {"a block fails when the import moves on", 200, false, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text;
        for (int i = 1; i <= c.lines; ++i)
            text += "P" + QByteArray::number(i) + "\tT\tmS\r\n";
        const QString path = writeBytes(folder.file("voll.txt"), text);
        // The text file lies outside the small disk, so the record file has that room to itself.
        const QString name = disk.file("import.tmp");
        QFile::remove(name);
        records::RecordFile file;
        ASSERT_TRUE(file.open(name));
        messages.messages.clear();

        const SampleImport result = TextdateiImportieren(path, file, 1);
        EXPECT_EQ(result.read, c.read);
        EXPECT_EQ(result.lastNumber, c.lastNumber);
        if (c.read) {
            EXPECT_TRUE(messages.messages.isEmpty());
        } else {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages[0].text.toStdString(),
                      QStringLiteral("Der Datensatz %1 kann nicht in die Arbeitsdatei geschrieben werden.")
                          .arg(c.lastNumber + 1)
                          .toStdString());
        }
        for (int32_t n = 1; n <= result.lastNumber; ++n) {
            records::ProbenDatensatz r;
            ASSERT_TRUE(file.read(n, r));
            EXPECT_EQ(r.Nr, n);
            EXPECT_EQ(r.Name1.clean(), QStringLiteral("P%1").arg(n));
        }
        // On Unix a removed file keeps its room while it is open, so it is closed first; otherwise
        // the next case would start on a disk that is partly used.
        file.close();
        QFile::remove(name);
    }
}

} // namespace
