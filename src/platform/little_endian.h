#pragma once
// Numbers in the bytes the program exchanges with its children (the frame of a child's input,
// the first number of its answer, the values of the reply format): little-endian whatever the
// machine's order, read and written at any address.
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
void writeLittleEndian(char* at, Number value)
{
    qToLittleEndian(value, at);
}

// The number of type `Number` stored little-endian at `bytes`.
template <class Number>
Number readLittleEndian(const char* bytes)
{
    return qFromLittleEndian<Number>(bytes);
}

} // namespace platform
