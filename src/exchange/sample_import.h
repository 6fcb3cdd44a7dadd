#pragma once
// What the tab text and the CSV import share: reading an exchange file (checked against the size
// limits, its encoding recognised), splitting it into lines, the header words, and writing one
// new record per sample line. The two imports differ only in how a line is split into fields.
#include "records/record_file.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace exchange {

// An import stops before it writes anything when its file is larger than this (1 GB) ...
inline constexpr qint64 kMaxImportBytes = qint64(1) << 30;
// ... or has more lines than this.
inline constexpr qsizetype kMaxImportLines = 1000000;

// The encodings an exchange file is read in.
enum class TextEncoding { Windows1252, Utf8 };

// The encoding of a file's bytes as a whole: UTF-8 when they begin with the UTF-8 byte-order
// mark, or when they are valid UTF-8 and hold at least one character beyond ASCII (a
// Windows-1252 text with umlauts practically never forms valid UTF-8: "ü" would have to be
// followed by a character such as "¼"); Windows-1252 otherwise, also for plain ASCII. A file that
// is not UTF-8 as a whole is still read line by line (see importSamples): a line that is valid
// UTF-8 beyond ASCII is read as UTF-8, every other line as Windows-1252.
TextEncoding detectEncoding(QByteArrayView bytes);

// Whether the bytes are valid UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF) and
// hold at least one multi-byte character.
bool isUtf8BeyondAscii(QByteArrayView bytes);

// The text of an exchange file's bytes as the imports read them: a file beginning with the
// UTF-16 byte-order mark (FF FE little endian, FE FF big endian, as Excel's "Unicode text" is
// written) is decoded and handed on as UTF-8; a UTF-8 byte-order mark is dropped. False for
// bytes that are no text: a NUL byte in a byte-oriented file (UTF-8 or Windows-1252), a NUL
// character in a UTF-16 one.
bool exchangeText(const QByteArray& bytes, QByteArray& text, bool& utf8Marked);

// The three input fields of one line.
struct SampleFields {
    QString name1;
    QString name2;
    QString petrographie;
};

// A header line: its first field begins with "Name1", its second with "Name2" or its third with
// "PetroIn" (letter case significant). It gives no record.
bool isHeaderLine(const SampleFields& fields);

// How the fields of a line are separated and quoted.
enum class ExchangeFormat {
    // ";" between fields; a double quote anywhere in a field starts quoting, which protects ";"
    // and line breaks (see splitRecords).
    Csv,
    // TAB between fields; a field that begins and ends with a double quote is quoted as
    // spreadsheet programs write it (see splitRecords).
    Tab,
};

// One line of an exchange file as it stands in the file's bytes: the whole line (without its
// terminator) and its first three fields, quotes still in place. A line may span several
// physical lines when a quoted field holds line breaks.
struct RawLine {
    QByteArrayView line;
    QByteArrayView fields[3];
};

// Splits the bytes into lines and the first three fields of each, in one pass over the bytes
// (";", TAB, the double quote, CR and LF are single bytes in UTF-8 and in Windows-1252 alike).
// A CR LF, a lone CR and a lone LF end a line outside quoting; the end of the bytes ends the last
// line, and nothing after the last line end makes no further line.
//
// CSV: a double quote outside quoting starts quoting, wherever it stands in a field; inside
// quoting a double quote followed by ";", by a line end or by the end of the bytes ends quoting,
// two double quotes in a row stand for one quote of the text, any other double quote is an
// ordinary character. ";" outside quoting ends a field. A line break inside quoting belongs to
// the field, as spreadsheet programs write a cell of several lines. When the bytes end inside
// quoting (a quote that is never closed), quoting does not reach past a line end from the line
// where that quote stands on: there and in every later line a field still inside quoting at the
// line end is dropped, and the next line is read as usual.
//
// Tab text: a field that begins with a double quote and is closed by a double quote directly
// before a TAB, a line end or the end of the bytes is a quoted field: inside it two double quotes
// stand for one, and TABs and line breaks belong to it. Every other field runs to the next TAB or
// line end with its quotes as ordinary characters. When the bytes end inside a quoted field, no
// later quoted field reaches past a line end.
//
// False, with `lines` incomplete, when there are more than `maxLines` lines. `progress`, when
// given, is called now and then with the offset reached; false from it stops the split (false).
bool splitRecords(QByteArrayView bytes, ExchangeFormat format, std::vector<RawLine>& lines,
                  qsizetype maxLines = kMaxImportLines, const std::function<bool(qsizetype)>& progress = {});

// The text of a field as splitRecords found it, still in the file's bytes:
// - CSV: the field read again by the quoting rules, a doubled quote inside quoting halved, then
//   one leading and then one trailing double quote removed, each on its own;
// - tab text: a field that begins and ends with a double quote (two characters at least) loses
//   these two and its doubled quotes are halved; any other field stays as it is.
// Then every CR LF, lone CR, lone LF and TAB becomes one blank: a record text is a single line.
QByteArray fieldText(QByteArrayView field, ExchangeFormat format);

// The fields of one line of decoded text (its first line when it holds several), read as
// splitRecords and fieldText read them.
SampleFields splitLine(const QString& line, ExchangeFormat format);

// A text as a single line: every CR LF, lone CR, lone LF and TAB becomes one blank. The imports
// store and the exports write every text so.
QString singleLineText(const QString& text);

struct SampleImport {
    bool read = false;      // the file was read and every record written
    bool cancelled = false; // the user stopped the import in the progress window
    int32_t lastNumber = 0; // number of the last record written; first - 1 when none was
};

// The progress window of a long import with its cancel button ("<title> liest die Datei"); nothing
// when not `shown`. Reading takes the first tenth of the bar, writing the rest.
class ImportProgress {
public:
    // `bytes`: the size of what is read, for the bar of reading.
    ImportProgress(bool shown, qint64 bytes);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // False when the user has cancelled.
    bool reading(qsizetype offset);
    bool writing(int32_t i, int32_t count);
    bool shown() const { return shown_; }

private:
    bool step(double share, const QString& label);
    bool shown_;
    qint64 bytes_;
    qint64 startMs_ = 0; // when reading began, on the program's steady clock
};

// Files larger than this show the progress window with its cancel button while they are read.
inline constexpr qint64 kProgressImportBytes = qint64(4) << 20;

// Reads the file at `path` and writes one record per line that is no header line into `ziel`,
// numbered on from `first`: Nr = its number, Berechnet 0, Geloescht 0, Datenart 1, Name1, Name2,
// Petrographie from the line's fields (cut to 255 characters), everything else empty. Each field
// is decoded on its own: in UTF-8 when the file is UTF-8 as a whole (detectEncoding) or the line
// is valid UTF-8 beyond ASCII, else in Windows-1252. A file that cannot be read, that is no text
// (exchangeText), that is larger than 1 GB or has more than 1,000,000 lines writes nothing;
// this, and a record that cannot be written (which ends the import), is said once in a message
// box. The records are written in blocks of 64 (records::RecordFile::Batch); when a block cannot
// be written, the message names its first record and lastNumber is the record before it. A file over
// kProgressImportBytes shows the progress window; its cancel button stops the import without a message (cancelled).
SampleImport importSamples(const QString& path, records::RecordFile& ziel, int32_t first, ExchangeFormat format);

} // namespace exchange
