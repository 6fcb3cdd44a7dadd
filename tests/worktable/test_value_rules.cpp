// The value rules of the work table's columns: kf through the pattern "###e+#", numbers rounded
// as "0.000" shows them (half away from zero on the decimal value), fractions unchanged, texts
// cleaned; the same under a German and a C default locale.
#include "platform/numbers.h"
#include "records/sample_record.h"
#include "support/c_locale.h"
#include "worktable/columns.h"
#include "worktable/value_rules.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// A language by its name in the test's listing ("German", not its number). In the global
// namespace, where GoogleTest finds it for QLocale's enum (by argument-dependent lookup, which
// does not look into an anonymous namespace).
// NOLINTNEXTLINE(misc-use-anonymous-namespace)
static void PrintTo(QLocale::Language language, std::ostream* os)
{
    *os << QLocale::languageToString(language).toStdString();
}

namespace {

using worktable::columnValue;
using worktable::kfColumnValue;
using worktable::kfPatternText;
using worktable::roundedColumnValue;

class Locales : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
};

TEST_P(Locales, KfPatternKeepsThreeSignificantDigits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
        double stored;
    } cases[] = {
        {0.000123f, "123e-6", 0.000123},
        {0.00012345f, "123e-6", 0.000123},
        {0.0025f, "25e-4", 0.0025},
        {0.00001f, "1e-5", 0.00001},
        {1.5f, "15e-1", 1.5},
        {123456.0f, "123e+3", 123000.0},
        {-0.000123f, "-123e-6", -0.000123},
        {0.00099951f, "1e-3", 0.001}, // the rounding carries into a fourth digit
        {0.0f, "0", 0.0},
        {std::nanf(""), "0", 0.0},
        {inf, "0", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfPatternText(c.value), QString::fromLatin1(c.text)) << c.value;
        EXPECT_EQ(kfColumnValue(c.value), c.stored) << c.value;
    }
}

TEST_P(Locales, RoundedValueIsThePatternValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        double stored;
    } cases[] = {
        {0.0625f, 0.063},                     // a tie: away from zero
        {-0.0625f, -0.063}, {0.0005f, 0.001}, // 0.0005f lies just above the tie
        {2.0005f, 2.0},                       // 2.0005f lies just below it
        {0.1f, 0.1},        {12.3456f, 12.346},   {12345.6789f, 12345.679},
        {0.0004f, 0.0},     {std::nanf(""), 0.0}, {-inf, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundedColumnValue(c.value), c.stored) << c.value;
    EXPECT_FALSE(std::signbit(roundedColumnValue(-0.0004f)));
}

INSTANTIATE_TEST_SUITE_P(GermanAndC, Locales, ::testing::Values(QLocale::German, QLocale::C),
                         [](const ::testing::TestParamInfo<QLocale::Language>& info) {
                             return QLocale::languageToString(info.param).toStdString();
                         });

TEST(ValueRules, DoNotFollowTheCLibrarysLocale)
{
    SILTAVO_GERMAN_C_LOCALE(german);
    EXPECT_EQ(kfPatternText(0.0025f), QStringLiteral("25e-4"));
    EXPECT_EQ(kfColumnValue(0.000123f), 0.000123);
    EXPECT_EQ(roundedColumnValue(0.0625f), 0.063);
    EXPECT_EQ(roundedColumnValue(12345.6789f), 12345.679);
}

TEST(RoundedValue, AgreesWithThePatternRoundingOverEveryMagnitude)
{
    // Random floats from 1e-6 to 1e7 of both signs, and every exact tie k/2000 the floats hold:
    // the stored value is the number that the "0.000" pattern shows.
    const auto shown = [](float v) {
        QString text = platform::formatPattern(v, 3);
        text.replace(platform::decimalSeparator(), QLatin1Char('.'));
        return text.toDouble();
    };
    std::mt19937 rng(15);
    std::uniform_real_distribution<double> exponent(-6.0, 7.0);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = static_cast<float>(std::pow(10.0, exponent(rng)));
        if (i % 2)
            v = -v;
        ASSERT_EQ(roundedColumnValue(v), shown(v)) << v;
        ++compared;
    }
    for (int k = -4000; k <= 4000; ++k) {
        const float tie = static_cast<float>(k) / 2000.0f;
        ASSERT_EQ(roundedColumnValue(tie), shown(tie)) << tie;
    }
    EXPECT_GT(compared, 0);
}

TEST(KfValue, IsThePatternTextReadBackOverEveryMagnitude)
{
    // Random floats from 1e-12 to 1e12 of both signs, the floats next to the rounding points
    // x.xx5 and the carries to a fourth digit (9.995 -> 10.0), and the extremes of float.
    std::mt19937 rng(34);
    std::uniform_real_distribution<double> exponent(-12.0, 12.0);
    std::vector<float> values;
    for (int i = 0; i < 200000; ++i) {
        const float v = static_cast<float>(std::pow(10.0, exponent(rng)));
        values.push_back(i % 2 ? -v : v);
    }
    for (int e = -10; e <= 10; ++e) {
        for (const double mantissa : {1.005, 1.125, 2.375, 9.995, 9.9949, 9.9951, 5.555, 1.0}) {
            const float v = static_cast<float>(mantissa * std::pow(10.0, e));
            for (const float near : {std::nextafter(v, 0.0f), v, std::nextafter(v, 1e30f)})
                values.push_back(near);
        }
    }
    values.insert(values.end(), {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max(), 0.0625f,
                                 1.125f, 100.5f, 1005.0f});
    for (const float v : values) {
        bool ok = false;
        const double expected = kfPatternText(v).toDouble(&ok);
        ASSERT_TRUE(ok) << v;
        ASSERT_EQ(kfColumnValue(v), expected) << v << " " << kfPatternText(v).toStdString();
    }
}

TEST(Columns, NamesAreFoundWithoutRegardToLetterCase)
{
    const struct {
        const char16_t* name;
        int index;
    } cases[] = {
        {u"u", 13},
        {u"U", 13},
        {u"KF", 8},
        {u"kf min", 7},
        {u"#", 0},
        {u"wasserdurchlässigkeit", 11},
        {u"PETROGRAPHIE", 3},
        {u"< 0,002 mm (%)", 40},
        {u"kurt trask max", 72},
        {u"Name", -1},
        {u"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worktable::columnIndex(QString::fromUtf16(c.name)), c.index)
            << QString::fromUtf16(c.name).toStdString();
}

TEST(Columns, TextCellIsTheCleanedText)
{
    // Byte patterns of a text field: the cell holds what TextBereinigen makes of the field.
    auto field = [](const QByteArray& bytes, char fill) {
        records::Text255 t;
        t.bytes.fill(fill);
        std::memcpy(t.bytes.data(), bytes.constData(), static_cast<size_t>(std::min<qsizetype>(bytes.size(), 255)));
        return t;
    };
    const records::Text255 cases[] = {
        field(QByteArray(), '\0'),                     // never written
        field(QByteArray(), ' '),                      // written empty
        field("  mS, fs  ", ' '),                      // blanks at both ends
        field(QByteArray("a\0b", 3), ' '),             // a NUL inside becomes a blank
        field(QByteArray("\0\0x", 3), '\0'),           // NULs in front
        field(QByteArray(255, 'x'), ' '),              // full, no blank: kept whole
        field(QByteArray(254, 'y') + '\0', ' '),       // full but the last byte NUL
        field("\x80 \xe4\xfc\xdf \x93Probe\x94", ' '), // euro, umlauts, quotes
        field("\tTab\t", ' '),                         // tabs are no blanks here
    };
    for (const records::Text255& t : cases) {
        const QVariant cell = worktable::textCellValue(t);
        EXPECT_EQ(cell.toString(), t.clean()) << t.raw().toStdString();
        EXPECT_FALSE(cell.toString().isNull());
    }
}

TEST(Columns, RecordValuesFollowTheRuleOfEachColumn)
{
    records::ProbenDatensatz r;
    r.Nr = 5;
    r.Name1.set(QStringLiteral("  B 12  "));
    // Name2 never written: NUL bytes give the empty text.
    r.Petrographie.set(QStringLiteral("mS, fs, u'"));
    r.Programmhinweis.set(QStringLiteral("Hinweis €"));
    r.kf = 0.000123f;
    r.kfMin = 0.0000456f;
    r.U = 0.0625f;
    r.DGMax = 1.23456f;
    r.KurtTRASKMax = -0.0625f;
    r.D2 = std::nanf("");
    // The mean estimate of class U is shown; the lower and upper ones are not.
    r.Anteil(7, records::VarianteUG) = 1.0f;
    r.Anteil(7, records::VarianteMittel) = 12.3f;
    r.Anteil(7, records::VarianteOG) = 30.0f;
    r.Anteil(0, records::VarianteMittel) = std::numeric_limits<float>::infinity();

    const auto value = [&r](const char16_t* name) {
        return columnValue(r, worktable::columnIndex(QString::fromUtf16(name)));
    };
    EXPECT_EQ(value(u"Name1"), QVariant(QStringLiteral("B 12")));
    EXPECT_EQ(value(u"Name2"), QVariant(QString()));
    EXPECT_FALSE(value(u"Name2").toString().isNull()) << "an empty text, not an empty cell";
    EXPECT_EQ(value(u"Petrographie"), QVariant(QStringLiteral("mS, fs, u'")));
    EXPECT_EQ(value(u"Programmhinweis"), QVariant(QStringLiteral("Hinweis €")));
    EXPECT_EQ(value(u"kf"), QVariant(0.000123));
    EXPECT_EQ(value(u"kf min"), QVariant(0.0000456));
    EXPECT_EQ(value(u"kf max"), QVariant(0.0));
    EXPECT_EQ(value(u"U"), QVariant(0.063));
    EXPECT_EQ(value(u"DG max"), QVariant(1.235));
    EXPECT_EQ(value(u"kurt TRASK max"), QVariant(-0.063));
    EXPECT_EQ(value(u"D2"), QVariant(0.0));
    EXPECT_EQ(value(u"> 0,002 mm (%)"), QVariant(static_cast<double>(12.3f)));
    EXPECT_EQ(value(u"> 63 mm (%)"), QVariant(0.0));
    EXPECT_EQ(value(u"Verfahren").typeId(), QMetaType::QString);
    EXPECT_EQ(value(u"e min").typeId(), QMetaType::Double);
}

} // namespace
