#include "records/sample_record.h"
#include "records/record_file.h"
#include "records/text_helpers.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace records;

namespace {

int32_t int32At(const char* b, int off)
{
    int32_t v;
    std::memcpy(&v, b + off, 4);
    return v;
}
int16_t int16At(const char* b, int off)
{
    int16_t v;
    std::memcpy(&v, b + off, 2);
    return v;
}
float floatAt(const char* b, int off)
{
    float v;
    std::memcpy(&v, b + off, 4);
    return v;
}

// A record with every field set to a value of its own: floats carry their byte offset.
ProbenDatensatz distinctRecord()
{
    ProbenDatensatz r;
    r.Nr = 123456;
    r.Berechnet = -1;
    r.Geloescht = 7;
    r.Datenart = 2;
    int textNo = 0;
    auto text = [&](Text255& t) { t.set(QString("Text %1 äöü€").arg(++textNo)); };
    for (Text255* t :
         {&r.Name1, &r.Name2, &r.Petrographie, &r.Vorbehandlung, &r.ErkanntePetrographie, &r.DIN14688, &r.Bodengruppe,
          &r.Kornkennzahl, &r.Wasserdurchlaessigkeit, &r.Frostsicherheit, &r.Verfahren, &r.Programmhinweis})
        text(*t);
    for (auto& t : r.PhiKlassen)
        text(t);
    for (auto& t : r.TexteReserve)
        text(t);
    r.Reduktionsregel = 3;
    return r;
}

} // namespace

TEST(SampleRecord, EveryFieldLiesAtItsOffset)
{
    TempProgramFolder folder;
    ProbenDatensatz r = distinctRecord();
    // Floats: value = offset, so a field at the wrong place shows at once.
    struct FloatField {
        int offset;
        std::function<float&(ProbenDatensatz&)> field;
    };
    std::vector<FloatField> floats = {
        {2305, [](auto& x) -> float& { return x.kf; }},
        {2309, [](auto& x) -> float& { return x.kfMax; }},
        {2313, [](auto& x) -> float& { return x.kfMin; }},
        {2317, [](auto& x) -> float& { return x.e; }},
        {2321, [](auto& x) -> float& { return x.cMin; }},
        {2325, [](auto& x) -> float& { return x.c; }},
        {2329, [](auto& x) -> float& { return x.cMax; }},
        {2333, [](auto& x) -> float& { return x.pMin; }},
        {2337, [](auto& x) -> float& { return x.p; }},
        {2341, [](auto& x) -> float& { return x.pMax; }},
        {2345, [](auto& x) -> float& { return x.NPMin; }},
        {2349, [](auto& x) -> float& { return x.NP; }},
        {2353, [](auto& x) -> float& { return x.NPMax; }},
        {2357, [](auto& x) -> float& { return x.DPMin; }},
        {2361, [](auto& x) -> float& { return x.DP; }},
        {2365, [](auto& x) -> float& { return x.DPMax; }},
        {2369, [](auto& x) -> float& { return x.eMin; }},
        {2373, [](auto& x) -> float& { return x.eMax; }},
        {6712, [](auto& x) -> float& { return x.MedianTRASKMax; }},
        {6716, [](auto& x) -> float& { return x.MedianTRASKMin; }},
        {6720, [](auto& x) -> float& { return x.MeanTRASKMax; }},
        {6724, [](auto& x) -> float& { return x.MeanTRASKMin; }},
        {6728, [](auto& x) -> float& { return x.SortTRASKMax; }},
        {6732, [](auto& x) -> float& { return x.SortTRASKMin; }},
        {6736, [](auto& x) -> float& { return x.SchiTRASKMax; }},
        {6740, [](auto& x) -> float& { return x.SchiTRASKMin; }},
        {6744, [](auto& x) -> float& { return x.KurtTRASKMax; }},
        {6748, [](auto& x) -> float& { return x.KurtTRASKMin; }},
        {6752, [](auto& x) -> float& { return x.MdTRASK; }},
        {6756, [](auto& x) -> float& { return x.MTRASK; }},
        {6760, [](auto& x) -> float& { return x.SoTRASK; }},
        {6764, [](auto& x) -> float& { return x.SkTRASK; }},
        {6768, [](auto& x) -> float& { return x.KTRASK; }},
        {6828, [](auto& x) -> float& { return x.U; }},
        {6832, [](auto& x) -> float& { return x.UMax; }},
        {6836, [](auto& x) -> float& { return x.UMin; }},
        {6840, [](auto& x) -> float& { return x.DGMin; }},
        {6844, [](auto& x) -> float& { return x.DGMax; }},
        {6848, [](auto& x) -> float& { return x.KennkornDkMin; }},
        {6852, [](auto& x) -> float& { return x.KennkornDkMax; }},
        {6856, [](auto& x) -> float& { return x.DG; }},
        {6860, [](auto& x) -> float& { return x.DX; }},
        {6864, [](auto& x) -> float& { return x.KennkornDk; }},
        {6868, [](auto& x) -> float& { return x.D99; }},
        {6872, [](auto& x) -> float& { return x.D95; }},
        {6876, [](auto& x) -> float& { return x.D90; }},
        {6880, [](auto& x) -> float& { return x.D84; }},
        {6884, [](auto& x) -> float& { return x.D80; }},
        {6888, [](auto& x) -> float& { return x.D75; }},
        {6892, [](auto& x) -> float& { return x.D60; }},
        {6896, [](auto& x) -> float& { return x.D50; }},
        {6900, [](auto& x) -> float& { return x.D30; }},
        {6904, [](auto& x) -> float& { return x.D25; }},
        {6908, [](auto& x) -> float& { return x.D20; }},
        {6912, [](auto& x) -> float& { return x.D17; }},
        {6916, [](auto& x) -> float& { return x.D16; }},
        {6920, [](auto& x) -> float& { return x.D10; }},
        {6924, [](auto& x) -> float& { return x.D5; }},
        {6928, [](auto& x) -> float& { return x.D4; }},
        {6932, [](auto& x) -> float& { return x.D3; }},
        {6936, [](auto& x) -> float& { return x.D2; }},
    };
    for (int i = 0; i < 14; ++i)
        floats.push_back({6772 + 4 * i, [i](auto& x) -> float& { return x.TraskReserve[i]; }});
    for (int i = 0; i < 9; ++i)
        floats.push_back({7452 + 4 * i, [i](auto& x) -> float& { return x.WerteReserve[i]; }});
    for (int k = 0; k < kClassCount; ++k) {
        floats.push_back({9018 + 4 * k, [k](auto& x) -> float& { return x.Fraktionen[k]; }});
        // Each class holds its triple upper, mean, lower.
        floats.push_back({9054 + 12 * k, [k](auto& x) -> float& { return x.Anteil(k, VarianteOG); }});
        floats.push_back({9058 + 12 * k, [k](auto& x) -> float& { return x.Anteil(k, VarianteMittel); }});
        floats.push_back({9062 + 12 * k, [k](auto& x) -> float& { return x.Anteil(k, VarianteUG); }});
    }
    ASSERT_EQ(floats.size(), 120u); // every float of the record
    for (const auto& f : floats)
        f.field(r) = static_cast<float>(f.offset);

    // Written as record 2 of a file, so the record's place in the file is checked as well.
    const QString path = folder.file("layout.SLV");
    {
        RecordFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write(2, r));
    }
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray all = raw.readAll();
    ASSERT_EQ(all.size(), 2 * kRecordSize);
    EXPECT_EQ(all.left(kRecordSize), QByteArray(kRecordSize, '\0')); // record 1: never written
    const char* bytes = all.constData() + kRecordSize;

    EXPECT_EQ(int32At(bytes, 0), 123456);
    EXPECT_EQ(int16At(bytes, 4), -1);
    EXPECT_EQ(int16At(bytes, 6), 7);
    EXPECT_EQ(int16At(bytes, 8), 2);
    EXPECT_EQ(int16At(bytes, 7450), 3);
    for (const auto& f : floats)
        EXPECT_EQ(floatAt(bytes, f.offset), static_cast<float>(f.offset)) << f.offset;

    struct TextField {
        int offset;
        const Text255* field;
    };
    std::vector<TextField> texts = {
        {10, &r.Name1},
        {265, &r.Name2},
        {520, &r.Petrographie},
        {775, &r.Vorbehandlung},
        {1030, &r.ErkanntePetrographie},
        {1285, &r.DIN14688},
        {1540, &r.Bodengruppe},
        {1795, &r.Kornkennzahl},
        {2050, &r.Wasserdurchlaessigkeit},
        {2377, &r.Frostsicherheit},
        {6940, &r.Verfahren},
        {7195, &r.Programmhinweis},
    };
    for (int i = 0; i < 16; ++i)
        texts.push_back({2632 + 255 * i, &r.PhiKlassen[i]});
    for (int i = 0; i < 6; ++i)
        texts.push_back({7488 + 255 * i, &r.TexteReserve[i]});
    for (const TextField& t : texts)
        EXPECT_EQ(std::memcmp(bytes + t.offset, t.field->bytes.data(), kTextSize), 0) << t.offset;
    // The Windows-1252 bytes of the first text: "Text 1 " then ä ö ü € and blanks.
    EXPECT_EQ(QByteArray(bytes + 10, 12), QByteArray("Text 1 \xE4\xF6\xFC\x80 ", 12));

    // And back, byte for byte.
    RecordFile file;
    ASSERT_TRUE(file.open(path, RecordFile::Mode::ReadOnly));
    ProbenDatensatz back;
    ASSERT_TRUE(file.read(2, back));
    EXPECT_TRUE(back == r);
    char again[kRecordSize];
    toBytes(back, again);
    EXPECT_EQ(std::memcmp(bytes, again, kRecordSize), 0);
}

TEST(SampleRecord, TextFieldsAreCutPaddedAndWindows1252)
{
    Text255 t;
    EXPECT_EQ(t.raw(), QString(255, QChar(0))); // never written: NUL bytes
    EXPECT_EQ(t.clean(), QString());
    t.set(QString::fromUtf8("Kies, ü"));
    EXPECT_EQ(t.bytes[6], static_cast<char>(0xFC));
    EXPECT_EQ(t.bytes[7], ' ');
    EXPECT_EQ(t.bytes[254], ' ');
    EXPECT_EQ(t.clean(), QString::fromUtf8("Kies, ü"));
    t.set(QString(300, QChar('x')));
    EXPECT_EQ(t.raw(), QString(255, QChar('x')));
    t.set(QString::fromUtf8("α"));
    EXPECT_EQ(t.clean(), QString("?"));
    // A character outside the 16-bit range counts as one character when the text is cut.
    t.set(QString::fromUtf8("😀") + QString(254, QChar('a')) + "b");
    EXPECT_EQ(t.raw(), "?" + QString(254, QChar('a')));
}

TEST(SampleRecord, TheCleanTextIsTextBereinigenOfTheRawText)
{
    // Byte patterns of a text field; clean() works on the bytes and converts only what is
    // left, and must give what TextBereinigen makes of all 255 characters.
    auto field = [](const QByteArray& bytes, char fill) {
        Text255 t;
        t.bytes.fill(fill);
        std::memcpy(t.bytes.data(), bytes.constData(), static_cast<size_t>(std::min<qsizetype>(bytes.size(), 255)));
        return t;
    };
    const Text255 cases[] = {
        field(QByteArray(), '\0'),                             // never written
        field(QByteArray(), ' '),                              // written empty
        field("  mS, fs  ", ' '),                              // blanks at both ends
        field(QByteArray("a\0b", 3), ' '),                     // a NUL inside becomes a blank
        field(QByteArray("\0\0x", 3), '\0'),                   // NULs in front
        field(QByteArray(" \0 x\0 \0", 7), '\0'),              // blanks and NULs mixed at both ends
        field(QByteArray(255, 'x'), ' '),                      // full, no blank: kept whole
        field(QByteArray(254, 'y') + '\0', ' '),               // full but the last byte NUL
        field(QByteArray(247, 'z') + QByteArray(8, ' '), ' '), // the padding one word long
        field("\x80 \xe4\xfc\xdf \x93Probe\x94\xa0", ' '),     // euro, umlauts, quotes, no-break space
        field("\tTab\t", ' '),                                 // tabs are no blanks here
    };
    for (const Text255& t : cases) {
        QString raw = t.raw();
        const QString expected = TextBereinigen(raw);
        EXPECT_EQ(t.clean(), expected) << t.raw().toStdString();
        EXPECT_FALSE(t.clean().isNull());
    }
}

TEST(SampleRecord, ReadingIntoARecordReplacesEveryFieldItHeld)
{
    // A record holding something in every byte is read over with another record's bytes, whole
    // and cut short: nothing of the old one may remain.
    const QByteArray filled(kRecordSize, 'A');
    ProbenDatensatz other;
    other.Nr = 7;
    other.Name1.set(QStringLiteral("B 7"));
    other.kf = 0.00025f;
    other.Anteil(4, records::VarianteOG) = 12.5f;
    char bytes[kRecordSize];
    toBytes(other, bytes);
    for (const int size : {kRecordSize, 100, 0}) {
        SCOPED_TRACE(size);
        ProbenDatensatz r = fromBytes(filled.constData());
        fromBytes(bytes, size, r);
        EXPECT_TRUE(r == fromBytes(bytes, size));
        if (size == kRecordSize) {
            EXPECT_TRUE(r == other);
        } else if (size == 0) {
            EXPECT_TRUE(r == ProbenDatensatz{});
        }
    }
}

TEST(SampleRecord, ClearingKeepsIdentityAndMakesTheMeanEstimateTheGivenFractions)
{
    // Every byte of the record set, so every float, flag and text holds something.
    const QByteArray filled(kRecordSize, 'A');
    ProbenDatensatz r = fromBytes(filled.constData());
    for (int k = 0; k < kClassCount; ++k)
        r.Fraktionen[k] = 10.0f + float(k);
    const ProbenDatensatz before = r;
    DatensatzLeeren(r);

    // What is left: identity, the given texts and fractions; every result is 0 or blank,
    // the mean estimate is the given fractions, lower and upper estimates are 0.
    ProbenDatensatz expected;
    expected.Nr = before.Nr;
    expected.Berechnet = before.Berechnet;
    expected.Geloescht = before.Geloescht;
    expected.Datenart = before.Datenart;
    expected.Name1 = before.Name1;
    expected.Name2 = before.Name2;
    expected.Petrographie = before.Petrographie;
    expected.Fraktionen = before.Fraktionen;
    for (Text255* t : {&expected.Vorbehandlung, &expected.ErkanntePetrographie, &expected.DIN14688,
                       &expected.Bodengruppe, &expected.Kornkennzahl, &expected.Wasserdurchlaessigkeit,
                       &expected.Frostsicherheit, &expected.Verfahren, &expected.Programmhinweis})
        t->setEmpty();
    for (auto& t : expected.PhiKlassen)
        t.setEmpty();
    for (auto& t : expected.TexteReserve)
        t.setEmpty();
    for (int k = 0; k < kClassCount; ++k)
        expected.Anteil(k, VarianteMittel) = 10.0f + float(k);
    EXPECT_TRUE(r == expected);

    // Field by field for a readable failure.
    EXPECT_EQ(r.Reduktionsregel, 0);
    EXPECT_EQ(r.kf, 0.0f);
    EXPECT_EQ(r.D2, 0.0f);
    EXPECT_EQ(r.TraskReserve, expected.TraskReserve);
    EXPECT_EQ(r.WerteReserve, expected.WerteReserve);
    EXPECT_EQ(r.FraktionenVarianten, expected.FraktionenVarianten);
    EXPECT_TRUE(r.Programmhinweis == expected.Programmhinweis);
}
