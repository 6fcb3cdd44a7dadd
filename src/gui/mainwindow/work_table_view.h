#pragma once
// The work table in the main window: the table view dbgTabelle over the rows of kfTabTemp (all
// rows at once, headed by the column names), the caption label of its data control "Adodc1"
// ("Datensatz 5 von 12"), the edit box EditBox of the input columns, and the labels
// AnzeigeDatensatzNamePetro (current record) and AnzeigeFeldname (edit hint).
//
// WorkTableControls creates these controls as children of the main window, which places them,
// and serves as the work table's view of the window (worktable::TableControls) while it lives.
// Every change of the view's current row or column runs worktable::TabellenPositionGeaendert.
// Every move of the current cell to another cell, whatever makes it (a click, a drag with the
// button held, a key, the program), first asks the view's leave check; a refusal keeps the
// current cell and its mark, and the rest of a mouse gesture then moves nothing.
#include "worktable/window_services.h"

#include <QHeaderView>
#include <QLabel>
#include <QObject>
#include <QTableView>

#include <functional>

class QLineEdit;

namespace mainwindow {

// The column header of the work table: a name wider than its column is shortened in the middle
// with "…", and the full name shows as the tooltip of its section.
// The record label: "Datensatz n: name / designation" on one line. A text wider than the label
// is shortened at its end with "…", so that the record's number always shows; a text that fits
// stands as aligned. text() stays the whole text, which is also the tooltip while it is shortened.
class RecordLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The text as the label shows it at its present width.
    QString angezeigt() const;
    void setRecordText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void tooltipAbgleichen();
};

class WorkTableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit WorkTableHeader(QWidget* parent = nullptr);
    // The column's full name.
    QString sectionName(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;
};

class WorkTableView : public QTableView {
    Q_OBJECT
public:
    explicit WorkTableView(QWidget* parent = nullptr);

    // Column widths in twips (1440 per inch, at the screen's logical dpi).
    float columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, float twips);

    // Makes `row` current in the current column (column 0 when none) and reports the position
    // change, also when the row was current already; nothing when the leave check refuses.
    void moveToRow(int row);

    // Asked before the current cell is left for another one (and before moveToRow reports the
    // row that is current already); false keeps the current cell. Without one every move goes.
    void setLeaveCheck(std::function<bool()> check);
    // Whether the current cell may be left for `target`: true for the cell itself, while no cell
    // is current and for the view's own placing after a reload; otherwise the leave check's
    // answer. A move asked for while the check runs (it may show a message) is refused.
    bool mayLeaveFor(const QModelIndex& target);

signals:
    // The current row or column changed (a move of the user or moveToRow).
    void positionChanged();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Typed characters belong to the edit box: they never move the current row.
    void keyboardSearch(const QString&) override { }
    // A mouse gesture (press, moves with the button held, release) whose move was refused moves
    // nothing more until the next press.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // After the rows were bound anew: the view stands on the first row without a position
    // change, as the data control does after binding.
    void standOnFirstRow();
    // After an event that asked for a refused move: the mark is on the current cell again.
    // True when a move was refused.
    bool markCurrentIfRefused();
    // The same in a mouse gesture, which then moves nothing more until its button is released.
    void holdGestureIfRefused();
    bool silent_ = false;
    int lastColumn_ = 0;
    std::function<bool()> leaveCheck_;
    bool checking_ = false;    // the leave check runs
    bool refused_ = false;     // a move was refused since the event began
    bool gestureHeld_ = false; // the present mouse gesture had a move refused
};

class WorkTableControls : public QObject, public worktable::TableControls {
    Q_OBJECT
public:
    // Creates the controls as children of `window` (the main window) and installs itself as the
    // work table's table controls until it is destroyed.
    explicit WorkTableControls(QWidget* window);
    ~WorkTableControls() override;

    WorkTableView* dbgTabelle;
    QLabel* Adodc1;
    QLineEdit* EditBox;
    RecordLabel* AnzeigeDatensatzNamePetro;
    QLabel* AnzeigeFeldname;
    // Runs after AnzeigeFeldname got a new text (the window gives the hint the width it needs).
    std::function<void()> hinweisGeaendert;

    // Text typed for the current cell: the cell shows it until the position changes or the text
    // is confirmed (worktable::ZellEingabeUebernehmen); it is never stored by itself.
    void setCurrentCellText(const QString& text);
    // The text the current cell shows ("" without a current cell).
    QString currentCellText() const;

    // worktable::TableControls
    void setCaption(const QString& caption) override;
    int currentRow() const override;
    int currentColumn() const override;
    void setCurrentRow(int row) override;
    float columnWidthTwips(int column) const override;
    void setColumnWidthTwips(int column, float twips) override;
    void setRecordLabel(const QString& text) override;
    void setFieldHint(const QString& text, int32_t colour) override;
    void openEditBox(const QString& text) override;
    void closeEditBox() override;
    QString editBoxText() const override;

private:
    void colourEditBox(const QColor& back, const QColor& text);
};

} // namespace mainwindow
