/*
 * Turns a text file into numbered records in a work file, in two phases. First the whole file is
 * loaded, its encoding is judged once from the raw bytes, and the bytes are cut into lines; a
 * failure up to here ends the import before the first write. Then each line is decoded, handed to
 * the caller's splitter and, unless it is a header, written at once. The lines are views into the
 * loaded bytes, so that buffer must outlive the loop.
 */
#include "worktable/sample_import.h"

#include "platform/cp1252.h"
#include "platform/safe_file.h"
#include "records/sample_record.h"
#include "worktable/window_services.h"

#include <QByteArray>

namespace worktable {

namespace {

const QChar kCR(u'\r');

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

bool startsWithBom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == kBom[0]
           && static_cast<unsigned char>(bytes[1]) == kBom[1] && static_cast<unsigned char>(bytes[2]) == kBom[2];
}

// Decoding after the line split is sound for UTF-8 too: CR and LF bytes never occur inside a
// multi-byte character.
QString decode(QByteArrayView line, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(line);
    return platform::fromCp1252(line.data(), line.size());
}

// Whether `field` begins with `word`, letter case significant.
bool beginsWith(const QString& field, QStringView word)
{
    return field.startsWith(word, Qt::CaseSensitive);
}

// Only for refusals before the first write; later its last sentence would be untrue.
QString nothingRead(const QString& path, const QString& reason)
{
    return reason + kCR + path + kCR + QStringLiteral("Es wurde nichts eingelesen.");
}

} // namespace

// One pass that stops at the first malformed sequence. "ü" as C3 BC passes; the single
// Windows-1252 byte FC is no valid lead byte and gives false.
bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    bool beyondAscii = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Length of the sequence and the range its second byte must lie in (which rules out
        // overlong forms, surrogates and code points above U+10FFFF).
        int length = 0;
        // The usual range of a continuation byte, narrowed below for four lead bytes: E0 9F 80
        // fails because 9F lies under A0.
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the bytes is invalid; this test also keeps the reads
        // below within the buffer.
        if (i + length > n)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        }
        beyondAscii = true;
        i += length;
    }
    return beyondAscii;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    if (startsWithBom(bytes) || isUtf8BeyondAscii(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

bool splitLines(QByteArrayView bytes, std::vector<QByteArrayView>& lines, qsizetype maxLines)
{
    lines.clear();
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        // Tested before a line is stored, so exactly maxLines lines pass and one more fails.
        if (static_cast<qsizetype>(lines.size()) >= maxLines)
            return false;
        lines.emplace_back(data + start, i - start);
        // CR LF counts as one line end, otherwise each would add an empty line. "a", CR LF, LF,
        // "b" gives "a", an empty line and "b".
        i += (c == '\r' && i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < n) {
        if (static_cast<qsizetype>(lines.size()) >= maxLines)
            return false;
        lines.emplace_back(data + start, n - start);
    }
    return true;
}

bool isHeaderLine(const SampleFields& fields)
{
    return beginsWith(fields.name1, u"Name1") || beginsWith(fields.name2, u"Name2")
           || beginsWith(fields.petrographie, u"PetroIn");
}

SampleImport importSamples(const QString& path, records::RecordFile& ziel, int32_t first,
                           const LineSplitter& split)
{
    SampleImport result;
    result.lastNumber = first - 1;

    platform::RegularFileReader reader;
    if (!reader.open(path)) {
        showError(QStringLiteral("Die Datei kann nicht gelesen werden:") + kCR + path + kCR + reader.errorString());
        return result;
    }
    // Tested before the buffer is allocated; a file of exactly the limit is still accepted.
    if (reader.size() > kMaxImportBytes) {
        showError(nothingRead(path, QStringLiteral("Die Datei ist für den Import zu groß (mehr als 1 GB):")));
        return result;
    }
    QByteArray bytes(static_cast<qsizetype>(reader.size()), Qt::Uninitialized);
    if (!reader.readAt(0, bytes.data(), bytes.size())) {
        showError(QStringLiteral("Die Datei kann nicht gelesen werden:") + kCR + path + kCR + reader.errorString());
        return result;
    }
    reader.close();

    const TextEncoding encoding = detectEncoding(bytes);
    QByteArrayView text(bytes);
    // Cut only after the detection, which needs the mark; the view moves on, the buffer stays
    // unchanged.
    if (startsWithBom(text))
        text = text.sliced(3);
    std::vector<QByteArrayView> lines;
    if (!splitLines(text, lines)) {
        showError(nothingRead(path, QStringLiteral("Die Datei hat für den Import zu viele Zeilen (mehr als 1.000.000):")));
        return result;
    }

    int32_t n = first - 1;
    for (QByteArrayView line : lines) {
        const SampleFields fields = split(decode(line, encoding));
        // Tested on every line, not just the first. A header uses up no number: with first = 5, a
        // header and two samples give records 5 and 6.
        if (isHeaderLine(fields))
            continue;
        ++n;
        records::ProbenDatensatz record;
        records::DatensatzLeeren(record);
        record.Nr = n;
        record.Berechnet = records::kFalse;
        record.Geloescht = records::kFalse;
        record.Datenart = 1;
        record.Name1.set(fields.name1);
        record.Name2.set(fields.name2);
        record.Petrographie.set(fields.petrographie);
        if (!ziel.write(n, record)) {
            showError(QStringLiteral("Der Datensatz %1 kann nicht in die Arbeitsdatei geschrieben werden.").arg(n));
            // Records written before the failure stay in `ziel`: when 7 fails after 5 and 6,
            // lastNumber is 6 and read stays false.
            result.lastNumber = n - 1;
            return result;
        }
    }
    // Also reached when no line gave a record; lastNumber is then first - 1.
    result.read = true;
    result.lastNumber = n;
    return result;
}

} // namespace worktable
