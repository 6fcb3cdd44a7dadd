/*
 * Describes the columns of the work table in one constexpr array and turns a sample record into
 * cell values through it. An entry ties a name to a type, a value rule and the record member or
 * fraction class it reads, so the value functions need no code per column. columnValue reads one
 * cell straight from a record; RowCells::fill copies a whole row into its own buffers, which
 * values() later turns into QVariants. Both take their reals from numberCellValue, so the two
 * paths agree.
 */
#include "worktable/columns.h"

#include "worktable/value_rules.h"

#include <algorithm>

namespace worktable {

namespace {

using records::ProbenDatensatz;

constexpr Column number(const char16_t* name)
{
    return Column{name, ColumnType::Integer, ValueRule::Number};
}

constexpr Column text(const char16_t* name, records::Text255 ProbenDatensatz::*field)
{
    return Column{name, ColumnType::Text, ValueRule::Text, field};
}

constexpr Column real(const char16_t* name, ValueRule rule, float ProbenDatensatz::*field)
{
    return Column{name, ColumnType::Real, rule, nullptr, field};
}

// Sets neither member pointer: numberCellValue gets the value from the record's Anteil with this
// class number.
constexpr Column fraction(const char16_t* name, int classIndex)
{
    return Column{name, ColumnType::Real, ValueRule::Plain, nullptr, nullptr, classIndex};
}

constexpr ValueRule K = ValueRule::Kf;
constexpr ValueRule R = ValueRule::Rounded;
using P = ProbenDatensatz;

// A column's index is its position here, and the row number must stay first because the loops over
// record values start at 1. A new entry needs kColumnCount raised with it: too small a count does
// not compile, too large a one leaves silently value-initialised entries at the end.
constexpr std::array<Column, kColumnCount> kColumns{{
    number(u"#"),
    text(u"Name1", &P::Name1),
    text(u"Name2", &P::Name2),
    text(u"Petrographie", &P::Petrographie),
    text(u"Vorbehandlung", &P::Vorbehandlung),
    text(u"Erkannte Petrographie", &P::ErkanntePetrographie),
    text(u"Programmhinweis", &P::Programmhinweis),
    real(u"kf min", K, &P::kfMin),
    real(u"kf", K, &P::kf),
    real(u"kf max", K, &P::kfMax),
    text(u"Verfahren", &P::Verfahren),
    text(u"Wasserdurchlässigkeit", &P::Wasserdurchlaessigkeit),
    real(u"U min", R, &P::UMin),
    real(u"U", R, &P::U),
    real(u"U max", R, &P::UMax),
    real(u"p min", R, &P::pMin),
    real(u"p", R, &P::p),
    real(u"p max", R, &P::pMax),
    real(u"NP min", R, &P::NPMin),
    real(u"NP", R, &P::NP),
    real(u"NP max", R, &P::NPMax),
    real(u"DP min", R, &P::DPMin),
    real(u"DP", R, &P::DP),
    real(u"DP max", R, &P::DPMax),
    real(u"e min", R, &P::eMin),
    real(u"e max", R, &P::eMax),
    real(u"c min", R, &P::cMin),
    real(u"c max", R, &P::cMax),
    text(u"Frostsicherheit", &P::Frostsicherheit),
    text(u"DIN14688", &P::DIN14688),
    text(u"Bodengruppe", &P::Bodengruppe),
    text(u"Kornkennzahl", &P::Kornkennzahl),
    fraction(u"> 63 mm (%)", 0),
    fraction(u"> 20 mm (%)", 1),
    fraction(u"> 6,3 mm (%)", 2),
    fraction(u"> 2 mm (%)", 3),
    fraction(u"> 0,63 mm (%)", 4),
    fraction(u"> 0,2 mm (%)", 5),
    fraction(u"> 0,063 mm (%)", 6),
    fraction(u"> 0,002 mm (%)", 7),
    fraction(u"< 0,002 mm (%)", 8),
    real(u"DG min", R, &P::DGMin),
    real(u"DG max", R, &P::DGMax),
    real(u"Kennkorn Dk min", R, &P::KennkornDkMin),
    real(u"Kennkorn Dk max", R, &P::KennkornDkMax),
    real(u"D99", R, &P::D99),
    real(u"D95", R, &P::D95),
    real(u"D90", R, &P::D90),
    real(u"D84", R, &P::D84),
    real(u"D80", R, &P::D80),
    real(u"D75", R, &P::D75),
    real(u"D60", R, &P::D60),
    real(u"D50", R, &P::D50),
    real(u"D30", R, &P::D30),
    real(u"D25", R, &P::D25),
    real(u"D20", R, &P::D20),
    real(u"D17", R, &P::D17),
    real(u"D16", R, &P::D16),
    real(u"D10", R, &P::D10),
    real(u"D5", R, &P::D5),
    real(u"D4", R, &P::D4),
    real(u"D3", R, &P::D3),
    real(u"D2", R, &P::D2),
    real(u"median TRASK min", R, &P::MedianTRASKMin),
    real(u"median TRASK max", R, &P::MedianTRASKMax),
    real(u"mean TRASK min", R, &P::MeanTRASKMin),
    real(u"mean TRASK max", R, &P::MeanTRASKMax),
    real(u"sort TRASK min", R, &P::SortTRASKMin),
    real(u"sort TRASK max", R, &P::SortTRASKMax),
    real(u"schi TRASK min", R, &P::SchiTRASKMin),
    real(u"schi TRASK max", R, &P::SchiTRASKMax),
    real(u"kurt TRASK min", R, &P::KurtTRASKMin),
    real(u"kurt TRASK max", R, &P::KurtTRASKMax),
}};

} // namespace

const std::array<Column, kColumnCount>& columns()
{
    return kColumns;
}

QString columnName(int column)
{
    if (column < 0 || column >= kColumnCount)
        return QString();
    return QString::fromUtf16(kColumns[static_cast<size_t>(column)].name);
}

// Compares whole names, ignoring letter case, and gives -1 for an unknown one: "KF MAX" finds 9,
// while "kf" finds 8 and not "kf min" at 7.
int columnIndex(const QString& name)
{
    for (int i = 0; i < kColumnCount; ++i) {
        if (QString::compare(columnName(i), name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant columnValue(const records::ProbenDatensatz& record, int column)
{
    // The index goes unchecked into kColumns below, so the range is tested first.
    if (column < 1 || column >= kColumnCount)
        return QVariant();
    const Column& c = kColumns[static_cast<size_t>(column)];
    switch (c.type) {
    case ColumnType::Integer: return QVariant(record.Nr);
    case ColumnType::Text: return textCellValue(record.*c.text);
    case ColumnType::Real: return QVariant(numberCellValue(record, column));
    }
    return QVariant();
}

// The caller must pass a valid index, as none is checked here. Text columns and the row number
// have no real value and give 0.
double numberCellValue(const records::ProbenDatensatz& record, int column)
{
    const Column& c = kColumns[static_cast<size_t>(column)];
    switch (c.rule) {
    case ValueRule::Kf: return kfColumnValue(record.*c.number);
    case ValueRule::Rounded: return roundedColumnValue(record.*c.number);
    case ValueRule::Plain:
        // Fraction columns have a null number pointer, so the class must be tested before the
        // pointer is used. Column 34, "> 6,3 mm (%)", has class 2 and reads the mean variant of
        // that share.
        return plainColumnValue(c.fractionClass >= 0 ? record.Anteil(c.fractionClass, records::VarianteMittel)
                                                     : record.*c.number);
    case ValueRule::Number:
    case ValueRule::Text: break;
    }
    return 0.0;
}

QVariant textCellValue(const records::Text255& text)
{
    return QVariant(text.clean());
}

namespace {

// The place of each text column's characters in RowCells, -1 for the other columns.
constexpr std::array<int16_t, kColumnCount> kTextSlot = [] {
    std::array<int16_t, kColumnCount> places{};
    int16_t next = 0;
    // Text columns are numbered in table order, without gaps: columns 1 to 6 get places 0 to 5,
    // columns 7 to 9 (the kf values) get -1, and column 10, Verfahren, gets 6.
    for (size_t c = 0; c < kColumnCount; ++c)
        places[c] = kColumns[c].type == ColumnType::Text ? next++ : int16_t{-1};
    return places;
}();

} // namespace

// Column 0 takes the caller's n, not the record's own Nr.
void RowCells::fill(const records::ProbenDatensatz& record, int32_t n)
{
    // Stops the build when kTextColumns no longer matches the number of Text entries in kColumns.
    static_assert(std::count(kTextSlot.begin(), kTextSlot.end(), int16_t{-1}) == kColumnCount - kTextColumns);
    number_ = n;
    full_ = true;
    for (int c = 1; c < kColumnCount; ++c) {
        const auto i = static_cast<size_t>(c);
        const Column& column = kColumns[i];
        if (column.type == ColumnType::Text)
            lengths_[i] = static_cast<uint16_t>(
                (record.*column.text).cleanInto(chars_[static_cast<size_t>(kTextSlot[i])].data()));
        else
            reals_[i] = numberCellValue(record, c);
    }
}

// Texts and reals of an earlier fill stay in the buffers; only the cleared full_ keeps values()
// from handing them out.
void RowCells::numberOnly(int32_t n)
{
    number_ = n;
    full_ = false;
}

// The view points into this object's buffer, so it shows other characters after the next fill and
// must not outlive the object. The column must be a Text one: the -1 of any other would become a
// huge index. full_ is not looked at here.
QStringView RowCells::text(int column) const
{
    const auto i = static_cast<size_t>(column);
    return QStringView(chars_[static_cast<size_t>(kTextSlot[i])].data(), lengths_[i]);
}

std::array<QVariant, kColumnCount> RowCells::values() const
{
    std::array<QVariant, kColumnCount> values;
    values[0] = QVariant(static_cast<int>(number_));
    // A row with only its number leaves the other cells as invalid QVariants.
    if (!full_)
        return values;
    for (int c = 1; c < kColumnCount; ++c) {
        if (kColumns[static_cast<size_t>(c)].type == ColumnType::Text) {
            const QStringView t = text(c);
            values[static_cast<size_t>(c)] = QVariant(t.isEmpty() ? QStringLiteral("") : t.toString());
        } else {
            values[static_cast<size_t>(c)] = QVariant(real(c));
        }
    }
    return values;
}

QString sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Text: return QStringLiteral("TEXT");
    case ColumnType::Real: return QStringLiteral("REAL");
    }
    return QString();
}

// The names hold blanks, commas, brackets and signs such as # and %, which SQL accepts in an
// identifier only inside double quotes. A quote within a name is doubled so that it does not end
// the identifier early.
QString quotedName(int column)
{
    QString name = columnName(column);
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace worktable
