#pragma once
// Numbers in the bytes of the program's files and of what it exchanges with its children (the
// records, the settings file, the pages of an Access database, the frames and values of the
// children's input and answers): little-endian whatever the machine's order, read and written at
// any address. A float goes as the bits of its std::bit_cast to an unsigned integer of its size.
#include <QtEndian>

namespace platform {

// Appends `value` to `out` (a QByteArray or std::string) in little-endian order.
template <class Number, class Bytes>
void appendLittleEndian(Bytes& out, Number value)
{
    const Number little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), static_cast<decltype(out.size())>(sizeof little));
}

// Writes `value` in little-endian order at `at` (room the caller has made).
template <class Number>
void writeLittleEndian(void* at, Number value)
{
    qToLittleEndian(value, at);
}

// The number of type `Number` stored little-endian at `bytes`.
template <class Number>
Number readLittleEndian(const void* bytes)
{
    return qFromLittleEndian<Number>(bytes);
}

} // namespace platform
