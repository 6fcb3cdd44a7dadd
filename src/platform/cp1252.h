#pragma once
// Windows-1252 text conversion with a table of our own. Bytes 0x80..0x9F carry the Windows
// characters (euro sign, typographic quotes, ...), not the Latin-1 control codes.
#include <QByteArray>
#include <QString>

namespace platform {

// Unicode for one Windows-1252 byte. The five bytes Windows leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the code point of the same number, so that they survive a round trip.
char16_t cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a character, or '?' when the code page cannot hold it.
unsigned char unicodeToCp1252(char16_t ch);

QString fromCp1252(const char* data, qsizetype size);
// The same into `out`, which has room for `size` units.
void fromCp1252(const char* data, qsizetype size, char16_t* out);
QString fromCp1252(const QByteArray& bytes);

// Characters outside Windows-1252 (and surrogate pairs) become one '?' each.
QByteArray toCp1252(const QString& text);

} // namespace platform
