#pragma once
// The rows of the work table in memory, kept compactly by column: "#" as a 32-bit number, each
// text column as numbers into a pool of its distinct texts, each number column in four bytes
// where its value allows (a 32-bit float, or thousandths as the three-decimal rounding gives
// them) and otherwise in eight. Every value comes back bit for bit as it was put in, so a
// million rows take a few hundred megabytes instead of several gigabytes of one variant per cell.
#include "worktable/columns.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <cstdint>
#include <vector>

namespace worktable {

class CompactRows {
public:
    using Values = std::array<QVariant, kColumnCount>;

    CompactRows();

    int size() const { return static_cast<int>(rowids_.size()); }
    void clear();
    void reserve(int rows);

    // Adds a row: its database rowid and values in column order (a null QVariant is an empty
    // cell; text columns take their text, number columns their number, "#" its whole number).
    void append(qint64 rowid, const Values& values);
    // The same from cells in the columns' own types (the reload's rows).
    void append(qint64 rowid, const RowCells& cells);
    qint64 rowid(int row) const { return rowids_[static_cast<size_t>(row)]; }
    // The value of a cell as append or set took it: null, an int, a QString or a double.
    QVariant value(int row, int column) const;
    void set(int row, int column, const QVariant& value);

    // "#" of a row, or false when it is empty.
    bool number(int row, int32_t& number) const;

private:
    // The distinct texts of one column; id 0 is the empty cell.
    class TextPool {
    public:
        uint32_t intern(QStringView text);
        QString text(uint32_t id) const;
        void clear();

    private:
        uint32_t find(QStringView text, size_t hash) const;
        void grow();
        std::vector<char16_t> chars_;
        std::vector<size_t> starts_{0}; // text id is chars_[starts_[id - 1], starts_[id])
        std::vector<uint32_t> slots_;   // open addressing: ids, 0 free
    };
    // How a number column keeps its values.
    enum class Slot : uint8_t { Float, Thousandths, Wide };
    struct NumberColumn {
        Slot slot = Slot::Float;
        std::vector<uint32_t> narrow; // Float and Thousandths
        std::vector<double> wide;     // Wide
    };

    // Stores a number cell; `empty` for an empty cell.
    void setNumber(size_t row, NumberColumn& column, bool empty, double value);
    QVariant number(size_t row, const NumberColumn& column) const;
    // Where a cell of a number column is kept in the spill.
    quint64 spillKey(size_t row, const NumberColumn& column) const;
    void resizeColumns(size_t rows);

    std::vector<qint64> rowids_;
    std::vector<int32_t> numbers_;   // "#"
    std::vector<uint8_t> numberSet_; // "#" not empty
    std::array<std::vector<uint32_t>, kColumnCount> textIds_;
    std::array<TextPool, kColumnCount> pools_;
    std::array<NumberColumn, kColumnCount> numberColumns_;
    // Values that fit no narrow slot, by row * kColumnCount + column.
    QHash<quint64, double> spilled_;
};

} // namespace worktable
