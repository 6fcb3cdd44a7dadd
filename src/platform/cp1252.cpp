#include "platform/cp1252.h"

#include <array>

namespace platform {

namespace {
// Unicode of bytes 0x80..0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighTable[byte - 0x80];
    return byte;
}

unsigned char unicodeToCp1252(char16_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<unsigned char>(ch);
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[i] == ch)
            return static_cast<unsigned char>(0x80 + i);
    }
    return '?';
}

void fromCp1252(const char* data, qsizetype size, char16_t* out)
{
    // Every byte through one table: record texts are read thousands of times per run.
    static const std::array<char16_t, 256> tabelle = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] = cp1252ToUnicode(static_cast<unsigned char>(b));
        return t;
    }();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = tabelle[static_cast<unsigned char>(data[i])];
}

QString fromCp1252(const char* data, qsizetype size)
{
    QString text(size, Qt::Uninitialized);
    fromCp1252(data, size, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QString fromCp1252(const QByteArray& bytes)
{
    return fromCp1252(bytes.constData(), bytes.size());
}

QByteArray toCp1252(const QString& text)
{
    // At most one byte per UTF-16 unit, written in place and cut to the count at the end.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype n = 0;
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t ch = in[i];
        if (ch < 0x80) {
            out[n++] = static_cast<char>(ch);
            continue;
        }
        if (QChar::isHighSurrogate(ch) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            ++i; // one character outside the code page: one '?'
            out[n++] = '?';
            continue;
        }
        out[n++] = static_cast<char>(unicodeToCp1252(ch));
    }
    bytes.truncate(n);
    return bytes;
}

} // namespace platform
