#include "records/sample_record.h"

#include "platform/cp1252.h"
#include "platform/little_endian.h"
#include "records/text_helpers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace records {

void Text255::set(const QString& text)
{
    // Encoded first: one byte per character, so the cut counts characters, not UTF-16 units.
    const QByteArray encoded = platform::toCp1252(text);
    const qsizetype n = std::min<qsizetype>(encoded.size(), kTextSize);
    std::memcpy(bytes.data(), encoded.constData(), static_cast<size_t>(n));
    std::memset(bytes.data() + n, ' ', static_cast<size_t>(kTextSize - n));
}

QString Text255::raw() const
{
    return platform::fromCp1252(bytes.data(), kTextSize);
}

int Text255::cleanInto(char16_t* out) const
{
    // TextBereinigen on the bytes, before they are converted: NUL bytes count as blanks, and
    // the blanks at both ends are dropped (a text without a blank has none at its ends). Only
    // the bytes that remain are converted, which saves converting the padding of every text.
    const char* b = bytes.data();
    const auto isBlank = [](char c) { return c == ' ' || c == '\0'; };
    int first = 0;
    int last = kTextSize;
    // The padding behind the text is skipped eight bytes at a time: a byte is a blank or a NUL
    // exactly when it has no bit other than 0x20.
    constexpr uint64_t kNotBlank = ~uint64_t{0x2020202020202020};
    while (last >= 8) {
        uint64_t word = 0;
        std::memcpy(&word, b + last - 8, sizeof word);
        if ((word & kNotBlank) != 0)
            break;
        last -= 8;
    }
    while (last > 0 && isBlank(b[last - 1]))
        --last;
    while (first < last && isBlank(b[first]))
        ++first;
    const int length = last - first;
    platform::fromCp1252(b + first, length, out);
    for (int i = 0; i < length; ++i) {
        if (out[i] == u'\0')
            out[i] = u' ';
    }
    return length;
}

QString Text255::clean() const
{
    std::array<char16_t, kTextSize> chars;
    const int length = cleanInto(chars.data());
    if (length == 0)
        return QStringLiteral("");
    return QString(reinterpret_cast<const QChar*>(chars.data()), length);
}

namespace {

// Visits every field of the record in file order. The same order serves writing and reading,
// so the two can never disagree.
template <typename Record, typename Visitor>
void visitFields(Record& r, Visitor&& v)
{
    v(r.Nr);
    v(r.Berechnet);
    v(r.Geloescht);
    v(r.Datenart);
    v(r.Name1);
    v(r.Name2);
    v(r.Petrographie);
    v(r.Vorbehandlung);
    v(r.ErkanntePetrographie);
    v(r.DIN14688);
    v(r.Bodengruppe);
    v(r.Kornkennzahl);
    v(r.Wasserdurchlaessigkeit);
    for (auto* f : {&r.kf, &r.kfMax, &r.kfMin, &r.e, &r.cMin, &r.c, &r.cMax, &r.pMin, &r.p, &r.pMax, &r.NPMin, &r.NP,
                    &r.NPMax, &r.DPMin, &r.DP, &r.DPMax, &r.eMin, &r.eMax})
        v(*f);
    v(r.Frostsicherheit);
    for (auto& t : r.PhiKlassen)
        v(t);
    for (auto* f : {&r.MedianTRASKMax, &r.MedianTRASKMin, &r.MeanTRASKMax, &r.MeanTRASKMin, &r.SortTRASKMax,
                    &r.SortTRASKMin, &r.SchiTRASKMax, &r.SchiTRASKMin, &r.KurtTRASKMax, &r.KurtTRASKMin, &r.MdTRASK,
                    &r.MTRASK, &r.SoTRASK, &r.SkTRASK, &r.KTRASK})
        v(*f);
    for (auto& f : r.TraskReserve)
        v(f);
    for (auto* f : {&r.U,   &r.UMax,       &r.UMin, &r.DGMin, &r.DGMax, &r.KennkornDkMin, &r.KennkornDkMax, &r.DG,
                    &r.DX,  &r.KennkornDk, &r.D99,  &r.D95,   &r.D90,   &r.D84,           &r.D80,           &r.D75,
                    &r.D60, &r.D50,        &r.D30,  &r.D25,   &r.D20,   &r.D17,           &r.D16,           &r.D10,
                    &r.D5,  &r.D4,         &r.D3,   &r.D2})
        v(*f);
    v(r.Verfahren);
    v(r.Programmhinweis);
    v(r.Reduktionsregel);
    for (auto& f : r.WerteReserve)
        v(f);
    for (auto& t : r.TexteReserve)
        v(t);
    for (auto& f : r.Fraktionen)
        v(f);
    for (auto& triple : r.FraktionenVarianten)
        for (auto& f : triple)
            v(f);
}

struct Writer {
    char* out;
    int pos = 0;
    void operator()(const int32_t& x)
    {
        platform::writeLittleEndian(out + pos, x);
        pos += 4;
    }
    void operator()(const int16_t& x)
    {
        platform::writeLittleEndian(out + pos, x);
        pos += 2;
    }
    void operator()(const float& x)
    {
        platform::writeLittleEndian(out + pos, std::bit_cast<uint32_t>(x));
        pos += 4;
    }
    void operator()(const Text255& t)
    {
        std::memcpy(out + pos, t.bytes.data(), kTextSize);
        pos += kTextSize;
    }
};

struct Reader {
    const char* in;
    int pos = 0;
    void operator()(int32_t& x)
    {
        x = platform::readLittleEndian<int32_t>(in + pos);
        pos += 4;
    }
    void operator()(int16_t& x)
    {
        x = platform::readLittleEndian<int16_t>(in + pos);
        pos += 2;
    }
    void operator()(float& x)
    {
        x = std::bit_cast<float>(platform::readLittleEndian<uint32_t>(in + pos));
        pos += 4;
    }
    void operator()(Text255& t)
    {
        std::memcpy(t.bytes.data(), in + pos, kTextSize);
        pos += kTextSize;
    }
};

} // namespace

void toBytes(const ProbenDatensatz& record, char* out)
{
    Writer w{out};
    visitFields(record, w);
}

void fromBytes(const char* data, int size, ProbenDatensatz& record)
{
    // Every field of the record is read, so a whole record is read straight into the given
    // one: no cleared copy first, and no copy afterwards (the stages read every record of a
    // run three times).
    if (size >= kRecordSize) {
        Reader r{data};
        visitFields(record, r);
        return;
    }
    char buffer[kRecordSize];
    const int n = std::max(size, 0);
    if (n > 0)
        std::memcpy(buffer, data, static_cast<size_t>(n));
    std::memset(buffer + n, 0, static_cast<size_t>(kRecordSize - n));
    Reader r{buffer};
    visitFields(record, r);
}

ProbenDatensatz fromBytes(const char* data, int size)
{
    ProbenDatensatz record;
    fromBytes(data, size, record);
    return record;
}

ProbenDatensatz& ProbenPuffer()
{
    static ProbenDatensatz buffer;
    return buffer;
}

void DatensatzLeeren(ProbenDatensatz& r)
{
    for (Text255* t : {&r.Vorbehandlung, &r.ErkanntePetrographie, &r.DIN14688, &r.Bodengruppe, &r.Kornkennzahl,
                       &r.Wasserdurchlaessigkeit, &r.Frostsicherheit, &r.Verfahren, &r.Programmhinweis})
        t->setEmpty();
    for (auto& t : r.PhiKlassen)
        t.setEmpty();
    for (auto& t : r.TexteReserve)
        t.setEmpty();

    // Every single from kf to eMax and from the TRASK block to D2, the reserve values and the rule.
    struct ZeroFloats {
        void operator()(float& x) { x = 0; }
        void operator()(int32_t&) { }
        void operator()(int16_t&) { }
        void operator()(Text255&) { }
    };
    const auto fractions = r.Fraktionen;
    const auto variants = r.FraktionenVarianten;
    visitFields(r, ZeroFloats{});
    r.Fraktionen = fractions;
    r.FraktionenVarianten = variants;
    r.Reduktionsregel = 0;

    for (int k = 0; k < kClassCount; ++k) {
        r.Anteil(k, VarianteMittel) = r.Fraktionen[k];
        r.Anteil(k, VarianteUG) = 0;
        r.Anteil(k, VarianteOG) = 0;
    }
}

void DatensatzLeeren()
{
    DatensatzLeeren(ProbenPuffer());
}

} // namespace records
