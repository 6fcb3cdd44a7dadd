/*
 * Keeps each cell in its column's own storage and rebuilds it on reading: a text becomes an id in
 * the column's pool, a number goes into the slot the constructor chose. A number that would not
 * come back with the same bits goes into the spill hash, and a narrow slot then holds a marker.
 * Both append overloads first lengthen the column vectors, which makes the new row's cells empty,
 * and then write by index. setNumber and number() must agree on the markers and on spillKey, or
 * cells read back wrong.
 */
#include "worktable/compact_rows.h"

#include <bit>
#include <cmath>

namespace worktable {

namespace {

// Narrow slots that hold no value of their own: the empty cell, and a value kept in the spill.
constexpr uint32_t kFloatEmpty = 0xFFFFFFFFu;   // NaN patterns that no computed value has; a
constexpr uint32_t kFloatSpilled = 0xFFFFFFFEu; // value with one of them is spilled
constexpr uint32_t kThousandthsEmpty = 0x80000000u;
constexpr uint32_t kThousandthsSpilled = 0x80000001u;
constexpr uint64_t kWideEmpty = 0x7FF4E4D5054594ULL; // a signalling NaN no computation makes

// Compares bit patterns because == takes -0.0 for 0.0 and finds no NaN equal to itself, while
// setNumber must know whether the exact value would come back.
bool sameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text pool.

uint32_t CompactRows::TextPool::find(QStringView text, size_t hash) const
{
    // The mask stands for a modulo only because the slot count is a power of two (64, then
    // doubled). The probe ends at a match or a free slot, so the table must not be empty or full;
    // intern sees to that before it calls. The top bit of the result tells a free slot from an id,
    // so ids must stay below 0x80000000.
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const uint32_t id = slots_[i];
        if (id == 0)
            return static_cast<uint32_t>(i) | 0x80000000u; // free slot i
        const size_t from = starts_[id - 1];
        const QStringView stored(chars_.data() + from, static_cast<qsizetype>(starts_[id] - from));
        if (stored == text)
            return id;
    }
}

void CompactRows::TextPool::grow()
{
    std::vector<uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (uint32_t id : old) {
        if (id == 0)
            continue;
        const size_t from = starts_[id - 1];
        const QStringView text(chars_.data() + from, static_cast<qsizetype>(starts_[id] - from));
        // Hashes are not stored, so each is computed again, by the same qHash call as in intern.
        // The ids stand for distinct texts, so the first free slot will do without comparing.
        size_t i = qHash(text) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = id;
    }
}

// Equal texts share one id. An empty text gets a real id too, with equal start and end, and so
// stays apart from the empty cell. Ids are positions in starts_, so they remain valid when grow()
// rebuilds the slots.
uint32_t CompactRows::TextPool::intern(QStringView text)
{
    // Kept at most half full.
    if ((starts_.size() - 1) * 2 >= slots_.size())
        grow();
    // Growing has to come before the search, since find returns a slot of the current table. With
    // 32 texts in 64 slots, 32 * 2 >= 64 doubles the table to 128 first.
    const size_t hash = qHash(text);
    const uint32_t found = find(text, hash);
    if (!(found & 0x80000000u))
        return found;
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
    starts_.push_back(chars_.size());
    const auto id = static_cast<uint32_t>(starts_.size() - 1);
    slots_[found & 0x7FFFFFFFu] = id;
    return id;
}

QString CompactRows::TextPool::text(uint32_t id) const
{
    // The id must be at least 1: id 0 has no start before it, and value() answers that case
    // itself.
    const size_t from = starts_[id - 1];
    return QString(reinterpret_cast<const QChar*>(chars_.data() + from), static_cast<qsizetype>(starts_[id] - from));
}

void CompactRows::TextPool::clear()
{
    chars_ = {};
    // The leading 0 is the start of text 1; without it the text count, starts_.size() - 1, would
    // wrap around.
    starts_ = {0};
    slots_ = {};
}

// ---------------------------------------------------------------------------------------------
// Rows.

void CompactRows::clear()
{
    rowids_ = {};
    numbers_ = {};
    numberSet_ = {};
    for (auto& ids : textIds_)
        ids = {};
    for (TextPool& pool : pools_)
        pool.clear();
    for (NumberColumn& column : numberColumns_) {
        column.narrow = {};
        column.wide = {};
    }
    // Spill keys are built from row numbers, which start again at 0 for the next rows. The columns
    // keep their slot kinds, which depend on the rule and not on the rows.
    spilled_.clear();
}

void CompactRows::reserve(int rows)
{
    const auto n = static_cast<size_t>(std::max(rows, 0));
    rowids_.reserve(n);
    numbers_.reserve(n);
    numberSet_.reserve(n);
    for (int c = 1; c < kColumnCount; ++c) {
        const auto i = static_cast<size_t>(c);
        if (columns()[i].type == ColumnType::Text)
            textIds_[i].reserve(n);
        else if (columns()[i].type == ColumnType::Real)
            (numberColumns_[i].slot == Slot::Wide ? static_cast<void>(numberColumns_[i].wide.reserve(n))
                                                  : numberColumns_[i].narrow.reserve(n));
    }
}

CompactRows::CompactRows()
{
    // The column's rule tells which slot its values fit: a plain value is a float, a value
    // rounded to three decimals a number of thousandths; the kf values need all eight bytes.
    for (int c = 0; c < kColumnCount; ++c) {
        const Column& column = columns()[static_cast<size_t>(c)];
        NumberColumn& numbers = numberColumns_[static_cast<size_t>(c)];
        numbers.slot = column.rule == ValueRule::Plain     ? Slot::Float
                       : column.rule == ValueRule::Rounded ? Slot::Thousandths
                                                           : Slot::Wide;
    }
}

// Only cells beyond the old length get the fill value. Number columns need their own empty pattern
// here, because zero bits would read back as the number 0.
void CompactRows::resizeColumns(size_t rows)
{
    numbers_.resize(rows, 0);
    numberSet_.resize(rows, 0);
    for (int c = 1; c < kColumnCount; ++c) {
        const auto i = static_cast<size_t>(c);
        if (columns()[i].type == ColumnType::Text) {
            textIds_[i].resize(rows, 0);
        } else if (columns()[i].type == ColumnType::Real) {
            NumberColumn& column = numberColumns_[i];
            if (column.slot == Slot::Wide)
                column.wide.resize(rows, std::bit_cast<double>(kWideEmpty));
            else
                column.narrow.resize(rows, column.slot == Slot::Float ? kFloatEmpty : kThousandthsEmpty);
        }
    }
}

void CompactRows::append(qint64 rowid, const Values& values)
{
    const size_t row = rowids_.size();
    rowids_.push_back(rowid);
    resizeColumns(row + 1);
    for (int c = 0; c < kColumnCount; ++c)
        set(static_cast<int>(row), c, values[static_cast<size_t>(c)]);
}

void CompactRows::append(qint64 rowid, const RowCells& cells)
{
    const size_t row = rowids_.size();
    rowids_.push_back(rowid);
    resizeColumns(row + 1);
    numberSet_[row] = 1;
    numbers_[row] = cells.number();
    if (!cells.hasValues())
        return; // resizeColumns left the other cells empty
    // Column 0 is already stored. Every later column that is not text is taken as a Real one, the
    // only kind for which resizeColumns makes number cells.
    for (int c = 1; c < kColumnCount; ++c) {
        const auto i = static_cast<size_t>(c);
        if (columns()[i].type == ColumnType::Text)
            textIds_[i][row] = pools_[i].intern(cells.text(c));
        else
            setNumber(row, numberColumns_[i], false, cells.real(c));
    }
}

quint64 CompactRows::spillKey(size_t row, const NumberColumn& column) const
{
    // The column index comes from the address, so `column` must be the element of numberColumns_
    // itself and not a copy. Row 2, column 5 gives 2 * 73 + 5 = 151.
    return static_cast<quint64>(row) * kColumnCount + static_cast<quint64>(&column - numberColumns_.data());
}

void CompactRows::setNumber(size_t row, NumberColumn& column, bool empty, double value)
{
    // An earlier spilled value of this cell must go first: a wide slot has no marker, so number()
    // would return the old value in place of the new one.
    const quint64 key = spillKey(row, column);
    if (!spilled_.isEmpty())
        spilled_.remove(key);
    const double v = empty ? 0.0 : value;
    switch (column.slot) {
    case Slot::Float: {
        // 0.5 survives the way through float and takes four bytes; 0.1 as a double changes its
        // bits and is spilled.
        const float f = static_cast<float>(v);
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        if (empty)
            column.narrow[row] = kFloatEmpty;
        else if (sameBits(static_cast<double>(f), v) && bits != kFloatEmpty && bits != kFloatSpilled)
            column.narrow[row] = bits;
        else {
            column.narrow[row] = kFloatSpilled;
            spilled_.insert(key, v);
        }
        return;
    }
    case Slot::Thousandths: {
        if (empty) {
            column.narrow[row] = kThousandthsEmpty;
            return;
        }
        // 12.345 is kept as 12345 and read back as 12345 / 1000.0. The division here must match
        // the one in number(), as the bit comparison vouches for that result only; -0.0 would
        // return as 0.0 and is therefore spilled.
        const double scaled = v * 1000.0;
        // The limit keeps the rounded number inside int32_t and rejects infinities and NaN before
        // llround.
        if (std::isfinite(scaled) && std::fabs(scaled) < 2147483000.0) {
            const auto k = static_cast<int32_t>(std::llround(scaled));
            const auto bits = static_cast<uint32_t>(k);
            if (sameBits(static_cast<double>(k) / 1000.0, v) && bits != kThousandthsEmpty
                && bits != kThousandthsSpilled) {
                column.narrow[row] = bits;
                return;
            }
        }
        column.narrow[row] = kThousandthsSpilled;
        spilled_.insert(key, v);
        return;
    }
    case Slot::Wide:
        if (empty)
            column.wide[row] = std::bit_cast<double>(kWideEmpty);
        else if (std::bit_cast<uint64_t>(v) != kWideEmpty)
            column.wide[row] = v;
        else {
            // The one value that looks like an empty cell.
            column.wide[row] = 0.0;
            spilled_.insert(key, v);
        }
        return;
    }
}

QVariant CompactRows::number(size_t row, const NumberColumn& column) const
{
    const auto spilled = [&] { return QVariant(spilled_.value(spillKey(row, column))); };
    switch (column.slot) {
    case Slot::Float: {
        const uint32_t bits = column.narrow[row];
        if (bits == kFloatEmpty)
            return QVariant();
        if (bits == kFloatSpilled)
            return spilled();
        return QVariant(static_cast<double>(std::bit_cast<float>(bits)));
    }
    case Slot::Thousandths: {
        const uint32_t bits = column.narrow[row];
        if (bits == kThousandthsEmpty)
            return QVariant();
        if (bits == kThousandthsSpilled)
            return spilled();
        return QVariant(static_cast<double>(static_cast<int32_t>(bits)) / 1000.0);
    }
    case Slot::Wide: {
        const double v = column.wide[row];
        if (std::bit_cast<uint64_t>(v) == kWideEmpty)
            return QVariant();
        // The 0.0 that stands in a wide slot for a spilled value is also an ordinary value, so
        // only the hash can tell the two apart.
        const quint64 key = spillKey(row, column);
        if (!spilled_.isEmpty() && spilled_.contains(key))
            return QVariant(spilled_.value(key));
        return QVariant(v);
    }
    }
    return QVariant();
}

QVariant CompactRows::value(int row, int column) const
{
    const auto r = static_cast<size_t>(row);
    const auto c = static_cast<size_t>(column);
    switch (columns()[c].type) {
    case ColumnType::Integer: return numberSet_[r] ? QVariant(static_cast<int>(numbers_[r])) : QVariant();
    case ColumnType::Text: {
        const uint32_t id = textIds_[c][r];
        return id == 0 ? QVariant() : QVariant(pools_[c].text(id));
    }
    case ColumnType::Real: return number(r, numberColumns_[c]);
    }
    return QVariant();
}

void CompactRows::set(int row, int column, const QVariant& value)
{
    const auto r = static_cast<size_t>(row);
    const auto c = static_cast<size_t>(column);
    switch (columns()[c].type) {
    case ColumnType::Integer:
        numberSet_[r] = value.isNull() ? 0 : 1;
        // A value that cannot be converted is stored as 0 and still counts as set; only a null
        // value empties the cell.
        numbers_[r] = value.isNull() ? 0 : value.toInt();
        return;
    case ColumnType::Text:
        // Only the cell's id changes. The text it had stays in the pool until clear(), even when
        // no other cell uses it.
        if (value.isNull())
            textIds_[c][r] = 0;
        else if (value.typeId() == QMetaType::QString)
            textIds_[c][r] = pools_[c].intern(*static_cast<const QString*>(value.constData()));
        else
            textIds_[c][r] = pools_[c].intern(value.toString());
        return;
    case ColumnType::Real:
        setNumber(r, numberColumns_[c], value.isNull(), value.isNull() ? 0.0 : value.toDouble());
        return;
    }
}

// Leaves `number` untouched when the cell is empty, so the caller must look at the result first.
bool CompactRows::number(int row, int32_t& number) const
{
    const auto r = static_cast<size_t>(row);
    if (!numberSet_[r])
        return false;
    number = numbers_[r];
    return true;
}

} // namespace worktable
