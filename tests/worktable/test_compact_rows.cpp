// The rows of the work table kept compactly: every value comes back bit for bit as it was put in,
// whatever slot its column keeps it in, and edits of single cells change only those cells.
#include "worktable/columns.h"
#include "worktable/compact_rows.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using worktable::columnIndex;
using worktable::columns;
using worktable::ColumnType;
using worktable::CompactRows;
using worktable::kColumnCount;
using worktable::ValueRule;

// Same kind and, for numbers, the same bits.
void expectSame(const QVariant& got, const QVariant& want, const char* where)
{
    SCOPED_TRACE(where);
    ASSERT_EQ(got.isNull(), want.isNull());
    if (want.isNull())
        return;
    ASSERT_EQ(got.typeId(), want.typeId());
    if (want.typeId() == QMetaType::Double)
        EXPECT_EQ(std::bit_cast<uint64_t>(got.toDouble()), std::bit_cast<uint64_t>(want.toDouble()))
            << got.toDouble() << " " << want.toDouble();
    else
        EXPECT_EQ(got, want);
}

// A column of each rule.
int columnOf(ValueRule rule)
{
    for (int c = 1; c < kColumnCount; ++c)
        if (columns()[size_t(c)].type == ColumnType::Real && columns()[size_t(c)].rule == rule)
            return c;
    return -1;
}

TEST(CompactRows, EveryNumberComesBackBitForBitInEveryKindOfColumn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Values the rules give (floats, thousandths, kf texts as numbers) and values that fit no
    // narrow slot (they must come back all the same).
    const std::vector<double> values = {
        0.0,
        -0.0,
        1.0,
        -1.0,
        0.001,
        -0.001,
        -0.002,
        0.123,
        12.345,
        2147483.647,
        2147484.0,
        1e-7,
        static_cast<double>(0.1f),
        static_cast<double>(33.3f),
        0.1,
        1.5e-5,
        9.99e-3,
        1e300,
        -1e-300,
        std::numeric_limits<double>::denorm_min(),
        inf,
        -inf,
        nan,
        std::bit_cast<double>(uint64_t{0x7FF4E4D5054594ULL}),   // the wide slot's empty mark
        static_cast<double>(std::bit_cast<float>(0xFFFFFFFFu)), // the float slot's marks
        static_cast<double>(std::bit_cast<float>(0xFFFFFFFEu)),
        -2147483.648,
        -2147483.647,
    };
    for (ValueRule rule : {ValueRule::Plain, ValueRule::Rounded, ValueRule::Kf}) {
        const int c = columnOf(rule);
        ASSERT_GE(c, 0);
        CompactRows rows;
        CompactRows::Values row;
        for (size_t i = 0; i < values.size(); ++i) {
            row[size_t(c)] = QVariant(values[i]);
            rows.append(qint64(i) + 1, row);
        }
        row[size_t(c)] = QVariant();
        rows.append(999, row); // an empty cell
        for (size_t i = 0; i < values.size(); ++i)
            expectSame(rows.value(int(i), c), QVariant(values[i]), QByteArray::number(values[i], 'g', 17));
        expectSame(rows.value(int(values.size()), c), QVariant(), "empty");
        EXPECT_EQ(rows.rowid(int(values.size())), 999);

        // Edits: a narrow value over a spilled one and back, an empty cell over both.
        rows.set(0, c, QVariant(nan));
        expectSame(rows.value(0, c), QVariant(nan), "spilled over narrow");
        rows.set(0, c, QVariant(2.5));
        expectSame(rows.value(0, c), QVariant(2.5), "narrow over spilled");
        rows.set(1, c, QVariant());
        expectSame(rows.value(1, c), QVariant(), "emptied");
        expectSame(rows.value(2, c), QVariant(values[2]), "neighbour unchanged");
    }
}

TEST(CompactRows, TextsNumbersAndEmptyCellsKeepTheirKind)
{
    const int name1 = columnIndex(QStringLiteral("Name1"));
    const int gruppe = columnIndex(QStringLiteral("Bodengruppe"));
    CompactRows rows;
    CompactRows::Values a;
    a[0] = QVariant(7);
    a[size_t(name1)] = QVariant(QStringLiteral("Bohrung Süd €"));
    a[size_t(gruppe)] = QVariant(QString(QLatin1String(""))); // an empty text is not an empty cell
    rows.append(1, a);
    CompactRows::Values b;
    b[size_t(name1)] = QVariant(QStringLiteral("Bohrung Süd €")); // the same text again
    b[size_t(gruppe)] = QVariant(QStringLiteral("SE"));
    rows.append(2, b);

    int32_t number = 0;
    ASSERT_TRUE(rows.number(0, number));
    EXPECT_EQ(number, 7);
    EXPECT_FALSE(rows.number(1, number));
    expectSame(rows.value(0, 0), QVariant(7), "#");
    expectSame(rows.value(1, 0), QVariant(), "no #");
    expectSame(rows.value(0, name1), QVariant(QStringLiteral("Bohrung Süd €")), "text");
    expectSame(rows.value(1, name1), QVariant(QStringLiteral("Bohrung Süd €")), "same text");
    EXPECT_FALSE(rows.value(0, gruppe).isNull());
    EXPECT_EQ(rows.value(0, gruppe).toString(), QString());
    expectSame(rows.value(1, 5), QVariant(), "no text");

    // Many distinct texts (the pool grows) stay each in its row.
    CompactRows many;
    for (int i = 0; i < 5000; ++i) {
        CompactRows::Values v;
        v[0] = QVariant(i);
        v[size_t(name1)] = QVariant(QStringLiteral("B%1").arg(i % 1700));
        many.append(i, v);
    }
    for (int i = 0; i < 5000; i += 7)
        EXPECT_EQ(many.value(i, name1).toString(), QStringLiteral("B%1").arg(i % 1700)) << i;
    many.set(3, name1, QVariant(QStringLiteral("geändert")));
    EXPECT_EQ(many.value(3, name1).toString(), QStringLiteral("geändert"));
    EXPECT_EQ(many.value(3 + 1700, name1).toString(), QStringLiteral("B3"));
    many.clear();
    EXPECT_EQ(many.size(), 0);
}

} // namespace
