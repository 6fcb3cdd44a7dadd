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

namespace worktable {

// An import stops before it writes anything when its file is larger than this (1 GB) ...
inline constexpr qint64 kMaxImportBytes = qint64(1) << 30;
// ... or has more lines than this.
inline constexpr qsizetype kMaxImportLines = 1000000;

// The encodings an exchange file is read in.
enum class TextEncoding { Windows1252, Utf8 };

// The encoding of a file's bytes: UTF-8 when they begin with the UTF-8 byte-order mark, or when
// they are valid UTF-8 and hold at least one character beyond ASCII (a Windows-1252 text with
// umlauts practically never forms valid UTF-8: "ü" would have to be followed by a character such
// as "¼"); Windows-1252 otherwise, also for plain ASCII.
TextEncoding detectEncoding(QByteArrayView bytes);

// Whether the bytes are valid UTF-8 (shortest forms, no surrogates, nothing above U+10FFFF) and
// hold at least one multi-byte character.
bool isUtf8BeyondAscii(QByteArrayView bytes);

// The lines of the bytes: a line ends at CR LF, at a lone CR and at a lone LF; the end of the
// bytes ends the last line, and nothing after the last line end makes no further line. The
// terminators are not part of the lines. False, with `lines` incomplete, when there are more than
// `maxLines` lines.
bool splitLines(QByteArrayView bytes, std::vector<QByteArrayView>& lines, qsizetype maxLines = kMaxImportLines);

// The three input fields of one line.
struct SampleFields {
    QString name1;
    QString name2;
    QString petrographie;
};

// A header line: its first field begins with "Name1", its second with "Name2" or its third with
// "PetroIn" (letter case significant). It gives no record.
bool isHeaderLine(const SampleFields& fields);

// Splits one decoded line into its fields.
using LineSplitter = std::function<SampleFields(const QString& line)>;

struct SampleImport {
    bool read = false;      // the file was read and every record written
    int32_t lastNumber = 0; // number of the last record written; first - 1 when none was
};

// Reads the file at `path` and writes one record per line that is no header line into `ziel`,
// numbered on from `first`: Nr = its number, Berechnet 0, Geloescht 0, Datenart 1, Name1, Name2,
// Petrographie from the line's fields (cut to 255 characters), everything else empty. A file
// that cannot be read, that is larger than 1 GB or has more than 1,000,000 lines writes nothing;
// this, and a record that cannot be written (which ends the import), is said once in a message
// box.
SampleImport importSamples(const QString& path, records::RecordFile& ziel, int32_t first,
                           const LineSplitter& split);

} // namespace worktable
