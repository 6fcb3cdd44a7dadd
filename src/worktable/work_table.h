#pragma once
// The work table kfTabTemp in the temporary database, and the rows the table view shows: every
// row is kept in memory as it stands in the database (compactly, by column: see CompactRows), so
// that the view gets all rows at once and
// a row is found by its record number ("#") through an index instead of a search. Every change
// goes to the database first and reaches the rows in memory only when the database took it.
//
// As a table model the work table shows its rows only while it is bound (the data control bound
// to the table); the reload unbinds it, so that the view does not follow every added row.
#include "worktable/columns.h"
#include "worktable/compact_rows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QSqlQuery;

namespace worktable {

// The values of one row in column order; a null QVariant is an empty cell. "#" is an int, text
// columns QString, number columns double.
using RowValues = std::array<QVariant, kColumnCount>;

// The values of columns 1..72 of the record by their rules; "#" = the record's position n.
RowValues rowValues(const records::ProbenDatensatz& record, int32_t n);

class WorkTable : public QAbstractTableModel {
    Q_OBJECT
public:
    WorkTable();
    ~WorkTable() override;

    // Table model: 73 columns headed by their names; the rows while bound.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Opens the connection to the database file (which must exist); closes an earlier one.
    // Forgets the rows in memory. False when the file cannot be opened.
    bool open(const QString& path);
    // Closes the connection and forgets the rows (unbound).
    void close();
    bool isOpen() const;
    // The database's description of the last failure.
    QString lastError() const { return lastError_; }

    // Reads every row of kfTabTemp anew (in table order). False, with no rows, when the table
    // cannot be read.
    bool refresh();
    // The data control bound to the table: the view shows the rows in memory.
    void bind();
    // Unbound: the view shows no rows until the next bind.
    void unbind();
    bool isBound() const { return bound_; }

    // The rows in memory, bound or not.
    int storedRows() const { return rows_.size(); }
    // A cell's value as it is stored: null, an int ("#"), a QString or a double.
    QVariant value(int row, int column) const;
    // The first row whose "#" equals `number`, or -1.
    int rowOfRecord(int32_t number) const;
    // The largest "#" of all rows, 0 when no row has one.
    int32_t highestNumber() const;
    // The text a cell shows: digits for "#", the general number text (user's locale) for
    // numbers, the text itself, "" for an empty cell; the typed text while one is pending.
    QString cellText(int row, int column) const;
    // The same text of the stored value, whatever is being typed (what the exports write).
    QString storedText(int row, int column) const;

    // Empties the table with one statement.
    bool deleteAll();
    // Empties the table for the end of the run and rebuilds the database file, so that nothing of
    // the rows deleted during the run (left in freed pages, which are not overwritten) stays
    // readable in it.
    bool deleteAllForGood();
    // Adds rows inside one transaction with one prepared statement: begin (with room for the
    // rows to come), append each row, then finish (commit; false when it failed, and the rows
    // are then read anew).
    bool beginAppend(int expectedRows = 0);
    bool appendRow(const RowCells& cells);
    bool finishAppend();
    // Adds a row with only "#" set; returns its index, or -1.
    int appendNumberRow(int32_t number);
    // Rewrites columns 1..72 of a row ("#" stays).
    bool rewriteRow(int row, const RowValues& values);
    // Writes one cell.
    bool setCell(int row, int column, const QVariant& value);

    // Text the user is typing into a cell: shown in that cell, never stored, dropped by
    // clearPendingText and by every change of the rows.
    void setPendingText(int row, int column, const QString& text);
    void clearPendingText();
    // Whether a typed text is pending for the cell, and that text ("" when none is).
    bool hasPendingText(int row, int column) const;
    QString pendingText(int row, int column) const;

private:
    bool fail(const QSqlQuery& query);
    bool failText(const QString& text);
    void addToIndex(int row);
    void rebuildIndex();
    void appendStored(qint64 rowid, const RowCells& cells);

    QString connection_;
    bool open_ = false;
    bool bound_ = false;
    bool appending_ = false;
    QString lastError_;
    CompactRows rows_;
    QHash<int32_t, int> firstRowOf_;
    struct RowInserter;
    std::unique_ptr<RowInserter> insert_;
    std::unique_ptr<QSqlQuery> rewrite_;
    struct Pending {
        int row;
        int column;
        QString text;
    };
    std::optional<Pending> pending_;
};

// The one work table of the program.
WorkTable& workTable();

} // namespace worktable
