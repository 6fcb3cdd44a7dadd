/*
 * Reads a CSV or tab text file of samples into numbered records and stays with raw bytes as long
 * as it can. The file is loaded whole, brought to one byte-based text without a byte-order mark
 * and split into views of its lines and their first three fields; after that each field is
 * unquoted and decoded. The views point into the text buffer, which must outlive them. Splitter
 * finds where fields end and fieldText removes their quoting, so the quoting rules of the two must
 * change together. Large files show a progress window, through which splitting and writing can be
 * cancelled.
 */
#include "exchange/sample_import.h"

#include "calc/driver.h"
#include "calc/progress_service.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "records/sample_record.h"
#include "worktable/window_services.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace exchange {

namespace {

const QChar kCR(u'\r');

constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};

bool startsWithBom(QByteArrayView bytes)
{
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == kBom[0]
           && static_cast<unsigned char>(bytes[1]) == kBom[1] && static_cast<unsigned char>(bytes[2]) == kBom[2];
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    return platform::fromCp1252(bytes.data(), bytes.size());
}

// Whether `field` begins with `word`, letter case significant.
bool beginsWith(const QString& field, QStringView word)
{
    return field.startsWith(word, Qt::CaseSensitive);
}

QString nothingRead(const QString& path, const QString& reason)
{
    return reason + kCR + path + kCR + QStringLiteral("Es wurde nichts eingelesen.");
}

} // namespace

namespace {

// Pure ASCII is an answer of its own because such bytes read the same in UTF-8 and Windows-1252
// and so prove neither.
enum class Utf8Check { Invalid, Ascii, BeyondAscii };

// Walks the bytes one sequence at a time: the first byte gives the length, the second has a range
// that depends on the first, later ones lie in 80 to BF. C3 A4 passes as one character; E4
// followed by a plain letter, as Windows-1252 writes an umlaut, is invalid. No bytes at all count
// as Ascii.
Utf8Check checkUtf8(QByteArrayView bytes)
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
        unsigned char low = 0x80, high = 0xBF;
        // C0 and C1 are left out: they could only begin two-byte forms of characters below 80,
        // which need one byte.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            // E0 A0 80 is U+0800, the first character that needs three bytes; ED 9F BF is U+D7FF,
            // the last before the surrogates.
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            // F0 90 80 80 is U+10000, the first character that needs four bytes; F4 8F BF BF is
            // U+10FFFF, the last there is.
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return Utf8Check::Invalid;
        }
        // A sequence cut off by the end of the bytes is invalid. This test must come before the
        // following bytes are read.
        if (i + length > n)
            return Utf8Check::Invalid;
        if (p[i + 1] < low || p[i + 1] > high)
            return Utf8Check::Invalid;
        for (int k = 2; k < length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return Utf8Check::Invalid;
        }
        beyondAscii = true;
        i += length;
    }
    return beyondAscii ? Utf8Check::BeyondAscii : Utf8Check::Ascii;
}

} // namespace

bool isUtf8BeyondAscii(QByteArrayView bytes)
{
    return checkUtf8(bytes) == Utf8Check::BeyondAscii;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    // Plain ASCII without a mark falls through to Windows-1252, which decodes it to the same
    // characters.
    if (startsWithBom(bytes) || isUtf8BeyondAscii(bytes))
        return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

bool exchangeText(const QByteArray& bytes, QByteArray& text, bool& utf8Marked)
{
    // Brings the bytes to a form the splitter can search byte by byte. UTF-16 is turned into
    // UTF-8, where the bytes of quotes, separators and line ends do not occur inside longer
    // characters; other text keeps its encoding.
    utf8Marked = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    const bool utf16le = n >= 2 && p[0] == 0xFF && p[1] == 0xFE;
    const bool utf16be = n >= 2 && p[0] == 0xFE && p[1] == 0xFF;
    if (utf16le || utf16be) {
        // Two bytes a character; an odd last byte is no character and is dropped.
        const qsizetype units = (n - 2) / 2;
        // May start uninitialized because the loop fills every unit or the function gives up. With
        // 7 bytes there are (7 - 2) / 2 = 2 units.
        QString decoded(units, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(decoded.data());
        for (qsizetype i = 0; i < units; ++i) {
            const unsigned char a = p[2 + 2 * i];
            const unsigned char b = p[3 + 2 * i];
            const char16_t unit = utf16le ? static_cast<char16_t>(a | (b << 8)) : static_cast<char16_t>((a << 8) | b);
            // A zero character marks the file as no text. This also turns away UTF-32 in
            // little-endian order, whose mark FF FE 00 00 begins like that of UTF-16.
            if (unit == 0)
                return false;
            out[i] = unit;
        }
        text = decoded.toUtf8();
        utf8Marked = true;
        return true;
    }
    // Must follow the UTF-16 branch, since ordinary letters in UTF-16 contain zero bytes.
    if (bytes.contains('\0'))
        return false;
    // The mark has to go before splitting: a tab field counts as quoted only when its very first
    // byte is a quote, and a mark in front would hide it.
    if (startsWithBom(bytes)) {
        text = bytes.sliced(3);
        utf8Marked = true;
    } else {
        text = bytes;
    }
    return true;
}

bool isHeaderLine(const SampleFields& fields)
{
    // One matching field is enough, and further text may follow the word. The fields must be
    // unquoted already, or a leading quote would prevent the match.
    return beginsWith(fields.name1, u"Name1") || beginsWith(fields.name2, u"Name2")
           || beginsWith(fields.petrographie, u"PetroIn");
}

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Length of the line end at `i` (CR LF counts as one), 0 when none stands there.
qsizetype lineEndLength(const char* data, qsizetype n, qsizetype i)
{
    if (i >= n)
        return 0;
    if (data[i] == '\n')
        return 1;
    if (data[i] == '\r')
        return (i + 1 < n && data[i + 1] == '\n') ? 2 : 1;
    return 0;
}

// Byte classes of the split: ordinary bytes are skipped in a tight loop.
enum : unsigned char { kPlain = 0, kSpecial = 1 };

// One lookup per byte replaces several comparisons. The index is cast to unsigned char because a
// plain char may be signed, and bytes from 80 up would then index below the array. The tab table
// leaves out the quote, which matters there only at the start of a field.
struct ByteTable {
    unsigned char csv[256] = {};
    unsigned char tab[256] = {};
    constexpr ByteTable()
    {
        csv[static_cast<unsigned char>('"')] = kSpecial;
        csv[static_cast<unsigned char>(';')] = kSpecial;
        csv[static_cast<unsigned char>('\r')] = kSpecial;
        csv[static_cast<unsigned char>('\n')] = kSpecial;
        tab[static_cast<unsigned char>('\t')] = kSpecial;
        tab[static_cast<unsigned char>('\r')] = kSpecial;
        tab[static_cast<unsigned char>('\n')] = kSpecial;
    }
};
constexpr ByteTable kBytes;

// The line splitter over the bytes; one object per split.
class Splitter {
public:
    explicit Splitter(QByteArrayView bytes) : data_(bytes.data()), n_(bytes.size()) { }

    // Reads the line that begins at `start` into `line`; returns the offset after its line end.
    qsizetype csvLine(qsizetype start, RawLine& line)
    {
        // The first attempt lets a quoted field run across line breaks. If the bytes end inside
        // it, the same line is read again with quoting confined to the line, and `line` is reset
        // because the failed attempt may have filled fields. The flag stays off for later lines,
        // so they do not search to the end of the bytes again.
        if (multiline_) {
            const qsizetype next = csvLine(start, line, true);
            if (next >= 0)
                return next;
            // A quote that is never closed: from here on quoting ends with the line.
            multiline_ = false;
            line = RawLine{};
        }
        return csvLine(start, line, false);
    }

    qsizetype tabLine(qsizetype start, RawLine& line)
    {
        int counter = 0;
        qsizetype k = start;
        for (;;) {
            const qsizetype fieldStart = k;
            qsizetype fieldEnd = -1;
            if (k < n_ && data_[k] == '"')
                fieldEnd = quotedTabField(k);
            // Not a quoted field: `k` still stands at the field's start, so the field is read as
            // plain text up to the next TAB or line end, its quotes included.
            if (fieldEnd < 0) {
                while (k < n_ && kBytes.tab[static_cast<unsigned char>(data_[k])] == kPlain)
                    ++k;
                fieldEnd = k;
            }
            k = fieldEnd;
            // Fields after the third are passed over but not kept; the line must still be followed
            // to its end.
            if (counter < 3)
                line.fields[counter] = QByteArrayView(data_ + fieldStart, fieldEnd - fieldStart);
            ++counter;
            if (k < n_ && data_[k] == '\t') {
                ++k;
                continue;
            }
            line.line = QByteArrayView(data_ + start, k - start);
            return k + lineEndLength(data_, n_, k);
        }
    }

private:
    // The CSV line at `start`. With `multiline`, -1 when the bytes end inside quoting.
    qsizetype csvLine(qsizetype start, RawLine& line, bool multiline)
    {
        int counter = 0;
        bool quoting = false;
        qsizetype fieldStart = start;
        qsizetype k = start;
        // The view still contains the field's quotes; fieldText removes them later.
        auto endField = [&](qsizetype end) {
            if (counter < 3)
                line.fields[counter] = QByteArrayView(data_ + fieldStart, end - fieldStart);
            ++counter;
        };
        for (;;) {
            // Stops at a quote, a semicolon, a line end or the end of the bytes; nothing else can
            // change the state.
            while (k < n_ && kBytes.csv[static_cast<unsigned char>(data_[k])] == kPlain)
                ++k;
            if (k >= n_) {
                if (quoting) {
                    if (multiline)
                        return -1;
                    // The open field is dropped.
                } else {
                    endField(k);
                }
                line.line = QByteArrayView(data_ + start, k - start);
                return k;
            }
            const char c = data_[k];
            if (c == '"') {
                // A quote opens quoting anywhere in a field. Inside, it closes only before a
                // semicolon, a line end or the end of the bytes; a doubled quote is skipped as a
                // pair, and any other quote is content. In "a""b";c the pair after a is skipped,
                // the quote after b closes, and the first field is "a""b".
                if (!quoting) {
                    quoting = true;
                    ++k;
                } else if (k + 1 >= n_ || data_[k + 1] == ';' || isLineEnd(data_[k + 1])) {
                    quoting = false;
                    ++k;
                } else if (data_[k + 1] == '"') {
                    k += 2;
                } else {
                    ++k;
                }
            } else if (c == ';') {
                // A semicolon inside quoting is part of the field.
                if (!quoting) {
                    endField(k);
                    fieldStart = k + 1;
                }
                ++k;
            } else if (quoting && multiline) {
                // A line break inside quoting belongs to the field.
                ++k;
            } else {
                // Reached while quoting only when quoting may not cross lines; the open field is
                // then left out, and its view stays empty.
                if (!quoting)
                    endField(k);
                line.line = QByteArrayView(data_ + start, k - start);
                return k + lineEndLength(data_, n_, k);
            }
        }
    }

    // The end (after its closing quote) of the quoted tab field whose opening quote stands at
    // `open`; -1 when the field is no quoted field.
    qsizetype quotedTabField(qsizetype open)
    {
        qsizetype k = open + 1;
        for (;;) {
            // While multiline_ holds, line ends are passed over as content; afterwards they stop
            // the search.
            while (k < n_ && data_[k] != '"' && (multiline_ || !isLineEnd(data_[k])))
                ++k;
            if (k >= n_) {
                // Never closed: from here on no quoted field reaches past a line end.
                multiline_ = false;
                return -1;
            }
            if (data_[k] != '"')
                return -1;
            if (k + 1 < n_ && data_[k + 1] == '"') {
                k += 2;
                continue;
            }
            // The closing quote must end the field. In "a"b a letter follows it, so the result is
            // -1 and the caller reads the field as plain text.
            if (k + 1 >= n_ || data_[k + 1] == '\t' || isLineEnd(data_[k + 1]))
                return k + 1;
            return -1;
        }
    }

    const char* data_;
    qsizetype n_;
    // Goes from true to false once and not back, for CSV and tab lines alike, so one object must
    // read the lines of a text in order.
    bool multiline_ = true;
};

// Appends `c` to `out`, a line break or TAB as one blank (CR LF as one).
void appendSingleLine(QByteArray& out, const char* data, qsizetype n, qsizetype& k)
{
    // `k` is moved on here because one blank can stand for two bytes: a, CR, LF, b gives "a b".
    const char c = data[k];
    if (c == '\r' || c == '\n') {
        out += ' ';
        k += lineEndLength(data, n, k);
        return;
    }
    out += (c == '\t') ? ' ' : c;
    ++k;
}

} // namespace

bool splitRecords(QByteArrayView bytes, ExchangeFormat format, std::vector<RawLine>& lines, qsizetype maxLines,
                  const std::function<bool(qsizetype)>& progress)
{
    lines.clear();
    Splitter splitter(bytes);
    const qsizetype n = bytes.size();
    // Progress is reported about every 1048576 bytes, at the end of a line.
    constexpr qsizetype kProgressStep = qsizetype(1) << 20;
    qsizetype nextProgress = kProgressStep;
    qsizetype k = 0;
    // Each line read takes at least one byte, even an empty one through its line end, so the loop
    // comes to an end.
    while (k < n) {
        // Tested only while bytes remain, so a text of exactly maxLines lines is accepted. The
        // lines found so far stay in `lines`.
        if (static_cast<qsizetype>(lines.size()) >= maxLines)
            return false;
        RawLine line;
        k = format == ExchangeFormat::Csv ? splitter.csvLine(k, line) : splitter.tabLine(k, line);
        lines.push_back(line);
        if (progress && k >= nextProgress) {
            if (!progress(k))
                return false;
            // Counted from the offset reached, so one very long line causes a single report rather
            // than several in a row.
            nextProgress = k + kProgressStep;
        }
    }
    return true;
}

QByteArray fieldText(QByteArrayView field, ExchangeFormat format)
{
    const char* data = field.data();
    qsizetype n = field.size();
    QByteArray out;
    out.reserve(n);
    if (format == ExchangeFormat::Csv) {
        bool quoting = false;
        qsizetype k = 0;
        while (k < n) {
            const char c = data[k];
            // Quotes are copied along and the outer pair is taken off at the end; only a doubled
            // quote inside quoting shrinks to one. "a""b" first becomes "a"b" and then a"b.
            if (c == '"' && quoting && k + 1 < n && data[k + 1] == '"') {
                out += '"';
                k += 2;
                continue;
            }
            if (c == '"') {
                // Outside quoting it starts; inside, it ends only before ";" or the field's end.
                if (!quoting)
                    quoting = true;
                else if (k + 1 >= n || data[k + 1] == ';' || isLineEnd(data[k + 1]))
                    quoting = false;
            }
            appendSingleLine(out, data, n, k);
        }
        if (out.startsWith('"'))
            out.remove(0, 1);
        if (out.endsWith('"'))
            out.chop(1);
        return out;
    }
    // The length test keeps a lone quote from counting as both opening and closing quote, which
    // would make the remaining length negative.
    if (n >= 2 && data[0] == '"' && data[n - 1] == '"') {
        ++data;
        n -= 2;
        qsizetype k = 0;
        while (k < n) {
            if (data[k] == '"' && k + 1 < n && data[k + 1] == '"') {
                out += '"';
                k += 2;
                continue;
            }
            appendSingleLine(out, data, n, k);
        }
        return out;
    }
    // An unquoted tab field keeps its quotes as they stand, doubled ones too.
    qsizetype k = 0;
    while (k < n)
        appendSingleLine(out, data, n, k);
    return out;
}

SampleFields splitLine(const QString& text, ExchangeFormat format)
{
    const QByteArray bytes = text.toUtf8();
    std::vector<RawLine> lines;
    // The result is ignored: with a limit of 1, false merely says that more lines follow the
    // first. `bytes` must live on, since the views in `lines` point into it.
    splitRecords(bytes, format, lines, 1);
    SampleFields fields;
    if (lines.empty())
        return fields;
    fields.name1 = QString::fromUtf8(fieldText(lines[0].fields[0], format));
    fields.name2 = QString::fromUtf8(fieldText(lines[0].fields[1], format));
    fields.petrographie = QString::fromUtf8(fieldText(lines[0].fields[2], format));
    return fields;
}

// The rule of appendSingleLine for decoded text. Text without a line break or TAB is returned as
// it is, without building a new string.
QString singleLineText(const QString& text)
{
    qsizetype k = 0;
    const qsizetype n = text.size();
    while (k < n && text[k] != u'\r' && text[k] != u'\n' && text[k] != u'\t')
        ++k;
    if (k == n)
        return text;
    QString out = text.left(k);
    out.reserve(n);
    while (k < n) {
        const QChar c = text[k];
        if (c == u'\r' || c == u'\n') {
            out += QChar(u' ');
            // CR LF gives one blank, but LF CR gives two, because only that one order counts as a
            // pair.
            k += (c == u'\r' && k + 1 < n && text[k + 1] == u'\n') ? 2 : 1;
            continue;
        }
        out += (c == u'\t') ? QChar(u' ') : c;
        ++k;
    }
    return out;
}

ImportProgress::ImportProgress(bool shown, qint64 bytes) : shown_(shown), bytes_(bytes)
{
    if (!shown_)
        return;
    // A cancel request left from an earlier operation is cleared first, or it would stop this
    // import at its first step.
    calc::AbbruchZuruecksetzen();
    calc::ProgressService& progress = calc::progressService();
    progress.load();
    progress.setCaption(records::ProgrammTitel() + QStringLiteral(" liest die Datei"));
    progress.setLabel(QString());
    progress.setDone(0.0, 1.0);
    progress.setCounted(true);
    progress.setCancellable(true);
    progress.show();
    startMs_ = platform::clock().steadyMs();
}

ImportProgress::~ImportProgress()
{
    // Runs on every way out of the import, so the window goes and a cancel request made here does
    // not reach the next operation.
    if (shown_) {
        calc::progressService().unload();
        calc::AbbruchZuruecksetzen();
    }
}

bool ImportProgress::step(double share, const QString& label)
{
    // Without a window each step says "go on", so callers need no case of their own for small
    // files.
    if (!shown_)
        return true;
    calc::ProgressService& progress = calc::progressService();
    progress.setLabel(label);
    progress.setDone(std::clamp(share, 0.0, 1.0), 1.0);
    // Lets a click on cancel come in; the request must therefore be read after this call.
    progress.processEvents();
    return calc::AbbruchAngefordert() == 0;
}

// Half of the bytes split gives 0.1 * 0.5 = 0.05 of the bar. The lower bound of 1 avoids a
// division by zero.
bool ImportProgress::reading(qsizetype offset)
{
    // Splitting the lines takes the first tenth of the bar, writing the records the rest.
    return step(0.1 * static_cast<double>(offset) / static_cast<double>(std::max<qint64>(bytes_, 1)),
                QStringLiteral("Zeilen werden gelesen"));
}

bool ImportProgress::writing(int32_t i, int32_t count)
{
    const double seconds = static_cast<double>(platform::clock().steadyMs() - startMs_) / 1000.0;
    return step(0.1 + 0.9 * static_cast<double>(i) / static_cast<double>(std::max(count, 1)),
                calc::progressLabel(i, count, false, seconds));
}

SampleImport importSamples(const QString& path, records::RecordFile& ziel, int32_t first, ExchangeFormat format)
{
    SampleImport result;
    // Stands for "no record written" and stays so on each early return below; `read` is set at the
    // very end.
    result.lastNumber = first - 1;

    platform::RegularFileReader reader;
    if (!reader.open(path)) {
        worktable::showError(QStringLiteral("Die Datei kann nicht gelesen werden:") + kCR + path + kCR
                             + reader.errorString());
        return result;
    }
    // Tested before the buffer for the whole file is allocated.
    if (reader.size() > kMaxImportBytes) {
        worktable::showError(
            nothingRead(path, QStringLiteral("Die Datei ist für den Import zu groß (mehr als 1 GB):")));
        return result;
    }
    QByteArray bytes(static_cast<qsizetype>(reader.size()), Qt::Uninitialized);
    if (!reader.readAt(0, bytes.data(), bytes.size())) {
        worktable::showError(QStringLiteral("Die Datei kann nicht gelesen werden:") + kCR + path + kCR
                             + reader.errorString());
        return result;
    }
    reader.close();

    QByteArray text;
    bool utf8Marked = false;
    if (!exchangeText(bytes, text, utf8Marked)) {
        worktable::showError(
            nothingRead(path, QStringLiteral("Die Datei ist keine Textdatei in UTF-8, UTF-16 oder Windows-1252:")));
        return result;
    }
    // After UTF-16 or a removed mark `text` is a copy of its own and this frees the file's bytes;
    // otherwise both share one buffer, which `text` keeps.
    bytes = QByteArray();

    // Only the progress window takes input while it lets events through.
    std::optional<calc::BusyGuard> busy;
    const bool large = text.size() > kProgressImportBytes;
    if (large)
        busy.emplace();
    // Declared after `busy` and so destroyed before it: the window is gone before the guard ends.
    ImportProgress progress(large, text.size());

    // The whole file is UTF-8 or each line is read in its own encoding.
    const Utf8Check whole = checkUtf8(text);
    // If the bytes as a whole are not valid UTF-8, even with a mark, each line is judged alone, so
    // a file joined from both encodings still reads correctly line by line.
    const bool allUtf8 = whole == Utf8Check::BeyondAscii || (whole == Utf8Check::Ascii && utf8Marked);

    std::vector<RawLine> lines;
    bool stopped = false;
    const bool split = splitRecords(text, format, lines, kMaxImportLines, [&](qsizetype offset) {
        stopped = !progress.reading(offset);
        return !stopped;
    });
    // Must come before the test of `split`: a cancelled split returns false too and would be
    // reported as too many lines.
    if (stopped) {
        result.cancelled = true;
        return result;
    }
    if (!split) {
        worktable::showError(
            nothingRead(path, QStringLiteral("Die Datei hat für den Import zu viele Zeilen (mehr als 1.000.000):")));
        return result;
    }

    const int32_t count = static_cast<int32_t>(lines.size());
    // The last number given out. Heading lines take none, so first - 1 + count is an upper bound:
    // with first = 5 and three lines, one of them a heading, records 5 and 6 are written and the
    // bound is 7.
    int32_t n = first - 1;
    // The records move in blocks, as in the stages and the reload: one write per 64 records. A
    // block that cannot be written shows only when the batch moves on or ends, so the first
    // record of the failed block is the one named, and everything from it on counts as not
    // written.
    records::RecordFile::Batch batch(ziel, first - 1 + count);
    // Everything before the named record counts as written, so lastNumber ends just in front of
    // it.
    const auto failed = [&](int32_t number) {
        worktable::showError(
            QStringLiteral("Der Datensatz %1 kann nicht in die Arbeitsdatei geschrieben werden.").arg(number));
        result.lastNumber = number - 1;
        return result;
    };
    for (int32_t i = 0; i < count; ++i) {
        const RawLine& line = lines[static_cast<size_t>(i)];
        if (progress.shown() && (i & 1023) == 0 && !progress.writing(i, count)) {
            result.cancelled = true;
            result.lastNumber = n;
            // Records read before the cancel are kept, so the open block is still written; if that
            // fails, the count goes back to the record before the failed one.
            if (!batch.flush())
                result.lastNumber = ziel.failedWrite() - 1;
            return result;
        }
        // The whole line decides, fields after the third included, so its three fields share one
        // encoding.
        const TextEncoding encoding =
            (allUtf8 || isUtf8BeyondAscii(line.line)) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
        SampleFields fields;
        fields.name1 = decode(fieldText(line.fields[0], format), encoding);
        fields.name2 = decode(fieldText(line.fields[1], format), encoding);
        fields.petrographie = decode(fieldText(line.fields[2], format), encoding);
        // Tested on every line, so headings in the middle of a file are skipped as well. The
        // number rises only afterwards, which keeps the records without gaps.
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
        if (!ziel.write(n, record))
            return failed(ziel.failedWrite() != 0 ? ziel.failedWrite() : n);
        // A write can succeed for this record while the batch has noted a failure for an earlier
        // block, so this is asked after each one.
        if (ziel.failedWrite() != 0)
            return failed(ziel.failedWrite());
    }
    // The last block may reach the file only here. If no failed record is known, `first` is named,
    // and no record counts as written.
    if (!batch.flush())
        return failed(ziel.failedWrite() != 0 ? ziel.failedWrite() : first);
    // Set after the flush, so it vouches for all records. A file with nothing but headings also
    // counts as read, with lastNumber at first - 1.
    result.read = true;
    result.lastNumber = n;
    return result;
}

} // namespace exchange
