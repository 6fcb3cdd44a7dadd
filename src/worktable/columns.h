#pragma once
// The layout of the work table kfTabTemp, written once: its 73 columns in their fixed order, with
// their names, kinds and the rule by which each is filled from a sample record. The database, the
// row writers, the table view and the exporters all read this one table.
#include "records/sample_record.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <cstdint>

namespace worktable {

// Kind of a column in the database: a 32-bit whole number, a text of up to 255 characters, or a
// double-precision number.
enum class ColumnType { Integer, Text, Real };

// How a column's value is taken from the record.
enum class ValueRule {
    Number,  // the record number
    Text,    // the text field, NUL characters made blanks and trimmed
    Kf,      // the kf value as the pattern "###e+#" shows it, stored as the number that text denotes
    Rounded, // the value rounded to three decimals, as the pattern "0.000" shows it
    Plain,   // the value unchanged
};

struct Column {
    const char16_t* name;
    ColumnType type;
    ValueRule rule;
    // The record field the column shows (exactly one is set, none for "#").
    records::Text255 records::ProbenDatensatz::*text = nullptr;
    float records::ProbenDatensatz::*number = nullptr;
    int fractionClass = -1; // class 0..8 (stones ... T) of the mean estimate
};

inline constexpr int kColumnCount = 73;

// The 73 columns in table order; index 0 is "#".
const std::array<Column, kColumnCount>& columns();

// The column name as text.
QString columnName(int column);

// Index of the column with this name, letter case not significant ("u" finds "U"); -1 when
// there is none.
int columnIndex(const QString& name);

// The input columns "Name1", "Name2", "Petrographie" (1 to 3): the only ones a user edits.
inline constexpr bool isInputColumn(int column)
{
    return column >= 1 && column <= 3;
}

// The value that column `column` (1..72) holds for the record, by the column's rule: a QString
// for text columns, a double for number columns.
QVariant columnValue(const records::ProbenDatensatz& record, int column);

// The value of a text column for a record text: the text through TextBereinigen, never null (a
// null text would be stored as an empty cell).
QVariant textCellValue(const records::Text255& text);

// The number that number column `column` holds for the record, by the column's rule.
double numberCellValue(const records::ProbenDatensatz& record, int column);

// One row's cells in the columns' own types, built without QVariant or heap memory: a reload
// stores 73 cells for each of many thousand rows. Texts are views into this object.
class RowCells {
public:
    // The row of record `n`, every cell by its column's rule (as columnValue gives it).
    void fill(const records::ProbenDatensatz& record, int32_t n);
    // A row with "#" only, every other cell empty: the row of a record that cannot be read.
    void numberOnly(int32_t n);

    int32_t number() const { return number_; }
    // False for the empty cells of a "#"-only row.
    bool hasValues() const { return full_; }
    double real(int column) const { return reals_[static_cast<size_t>(column)]; }
    QStringView text(int column) const;

    // The cells as the QVariants the other writers take.
    std::array<QVariant, kColumnCount> values() const;

private:
    static constexpr int kTextColumns = 12;
    int32_t number_ = 0;
    bool full_ = false;
    std::array<double, kColumnCount> reals_{};
    std::array<uint16_t, kColumnCount> lengths_{};
    std::array<std::array<char16_t, records::kTextSize>, kTextColumns> chars_;
};

// The database's declared type of a column ("INTEGER", "TEXT", "REAL").
QString sqlType(ColumnType type);

// The name quoted for an SQL statement: "> 63 mm (%)" -> "\"> 63 mm (%)\"".
QString quotedName(int column);

} // namespace worktable
