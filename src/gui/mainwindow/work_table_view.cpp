/*
 * Shows the work table as a grid and ties it to the edit box, record label, field hint and caption
 * around it, which the worktable code drives through WorkTableControls. A move to another cell
 * goes through GuardedSelection to mayLeaveFor, where the leave check can refuse it. An accepted
 * move reaches currentChanged, whose positionChanged signal is passed on to
 * worktable::TabellenPositionGeaendert. After a refused one the mouse and key handlers put the
 * marking back on the old cell and, for the mouse, hold the rest of the gesture. The flags
 * silent_, checking_, refused_ and gestureHeld_ carry this state from call to call.
 */
#include "gui/mainwindow/work_table_view.h"

#include "worktable/grid_sync.h"
#include "worktable/work_table.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include <cmath>

namespace mainwindow {

namespace {

// Red sits in the lowest byte: 0x00FF8080 becomes red 128, green 128, blue 255. The top byte is
// ignored.
QColor fromBgr(int32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

const QColor kGruen(0, 128, 0);
// Shown by the open edit box while it is empty; never a text of the box.
const QString kFeldLeer = QStringLiteral("Feld leer...");

// A colour set for one group alone would be lost when the window goes inactive or the widget is
// disabled, as closeEditBox does with the box.
void setColourAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
}

// The view's selection model: every change of the current cell passes here (clicks, drags,
// keys, the program), so this is where the view's leave check is asked.
class GuardedSelection : public QItemSelectionModel {
public:
    GuardedSelection(QAbstractItemModel* model, WorkTableView* view) : QItemSelectionModel(model, view), view_(view) { }

    // A refused index never reaches the base class, so the current cell stays and no
    // currentChanged follows. Callers learn of the refusal by comparing currentIndex() afterwards,
    // as moveToRow does.
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        if (view_->mayLeaveFor(index))
            QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    WorkTableView* view_;
};

} // namespace

// A text that fits comes back unchanged; paintEvent and tooltipAbgleichen compare the result with
// text() to tell whether it was shortened.
QString RecordLabel::angezeigt() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// Replaces QLabel's own painting, which would cut off a text that is too long without an ellipsis.
void RecordLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const QString gezeigt = angezeigt();
    // A shortened text starts at the left edge, so that its number stands first.
    const Qt::Alignment waagrecht =
        gezeigt == text() ? (alignment() & Qt::AlignHorizontal_Mask) : Qt::Alignment(Qt::AlignLeft);
    painter.drawText(contentsRect(), int(waagrecht | (alignment() & Qt::AlignVertical_Mask)) | Qt::TextSingleLine,
                     gezeigt);
}

void RecordLabel::resizeEvent(QResizeEvent* event)
{
    // A new width can shorten the text or make room for all of it, so the tooltip is decided anew.
    QLabel::resizeEvent(event);
    tooltipAbgleichen();
}

void RecordLabel::tooltipAbgleichen()
{
    // The tooltip exists only while the text is shortened; an empty string removes it.
    setToolTip(angezeigt() == text() ? QString() : text());
}

// Texts have to be set through here: a plain setText would leave the tooltip of the previous
// record.
void RecordLabel::setRecordText(const QString& text)
{
    setText(text);
    tooltipAbgleichen();
}

WorkTableHeader::WorkTableHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("dbgTabelleKopf"));
    setTextElideMode(Qt::ElideMiddle);
    // A header made by hand starts without clickable or highlighted sections, unlike the one
    // QTableView makes for itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QString WorkTableHeader::sectionName(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

void WorkTableHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The style draws the section as usual, with the name as it fits its width.
    if (!rect.isValid())
        return;
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = sectionName(logicalIndex);
    opt.textAlignment = defaultAlignment();
    opt.iconAlignment = Qt::AlignVCenter;
    // The position goes by the place on screen, while name and section number go by the logical
    // index; the two differ once a column has been moved.
    const int visual = visualIndex(logicalIndex);
    const int count = this->count();
    if (count == 1)
        opt.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        opt.position = QStyleOptionHeader::Beginning;
    else if (visual == count - 1)
        opt.position = QStyleOptionHeader::End;
    else
        opt.position = QStyleOptionHeader::Middle;
    if (const QItemSelectionModel* auswahl = selectionModel(); auswahl && highlightSections()
                                                               && auswahl->currentIndex().isValid()
                                                               && auswahl->currentIndex().column() == logicalIndex)
        opt.state |= QStyle::State_On;
    // The style works out the room for the label from the options filled in so far, so the name is
    // shortened last. A very narrow section can leave a negative width, which counts as 0.
    const QRect textRect = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    opt.text = opt.fontMetrics.elidedText(opt.text, Qt::ElideMiddle, std::max(0, textRect.width()));
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

bool WorkTableHeader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int section = logicalIndexAt(help->pos());
        // Past the last section the index is -1, and a tip still showing from a column is taken
        // away.
        if (section >= 0)
            QToolTip::showText(help->globalPos(), sectionName(section), viewport());
        else
            QToolTip::hideText();
        // Handled here in full, so that the base class does not put up a tip of its own.
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

WorkTableView::WorkTableView(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("dbgTabelle"));
    setModel(&worktable::workTable());
    QItemSelectionModel* plain = selectionModel();
    // Must follow setModel, which gives the view a plain selection model; a later setModel would
    // do so again and drop the leave check. The view does not delete the model it gives up, so
    // that is done here.
    setSelectionModel(new GuardedSelection(model(), this));
    delete plain;
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are edited through EditBox, never in the view itself.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    // A column narrower than its name shows the name shortened in the middle ("Erk…aphie"),
    // never cut at both edges; the full name comes as the header's tooltip.
    auto* kopf = new WorkTableHeader(this);
    // The header takes over the view's model and selection model at this call, so both have to be
    // in place already.
    setHorizontalHeader(kopf);
    // The record number "#" identifies the row; rows keep their order.
    setSortingEnabled(false);
    // Slots run in the order of their connection: this one comes after the view and the selection
    // model have handled the reset themselves, which would otherwise clear the cell it sets.
    connect(model(), &QAbstractItemModel::modelReset, this, &WorkTableView::standOnFirstRow);
}

float WorkTableView::columnWidthTwips(int column) const
{
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    // An inch has 1440 twips: at 96 dpi, 100 pixels are 1500 twips.
    return static_cast<float>(columnWidth(column) * 1440.0 / dpi);
}

void WorkTableView::setColumnWidthTwips(int column, float twips)
{
    // A width that is negative, infinite or not a number, or a column the table lacks, changes
    // nothing.
    if (!std::isfinite(twips) || twips < 0.0f || column < 0 || column >= model()->columnCount())
        return;
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    // The cap comes before the rounding, as a huge float would not fit an int. Widths land on
    // whole pixels: at 96 dpi, 1000 twips give 66.67, so 67 pixels, which read back as 1005 twips.
    const double pixels = std::min(static_cast<double>(twips) * dpi / 1440.0, 100000.0);
    setColumnWidth(column, static_cast<int>(std::lround(pixels)));
}

void WorkTableView::moveToRow(int row)
{
    if (row < 0 || row >= model()->rowCount())
        return;
    // The column is kept while the row changes; without a current cell the last one used is taken.
    const int column = currentIndex().isValid() ? currentIndex().column() : lastColumn_;
    const QModelIndex target = model()->index(row, column);
    // Setting the same cell again would raise no currentChanged, so the report is sent by hand.
    if (target == currentIndex()) {
        // The report shows the cell anew and so drops a text typed for it: the check comes first.
        if (!leaveCheck_ || leaveCheck_())
            emit positionChanged();
        return;
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    // After a refusal the current cell is still the old one, and the view does not scroll away
    // from it.
    if (currentIndex() == target)
        scrollTo(target);
}

// An empty function switches the check off.
void WorkTableView::setLeaveCheck(std::function<bool()> check)
{
    leaveCheck_ = std::move(check);
}

bool WorkTableView::mayLeaveFor(const QModelIndex& target)
{
    const QModelIndex from = currentIndex();
    // No question is asked for the view's own silent move, without a check, while no cell is
    // current, or when the target is the cell already held.
    if (silent_ || !leaveCheck_ || !from.isValid() || target == from)
        return true;
    // The check may itself show a message or set off another move. A request that arrives
    // meanwhile is refused, so the check is never entered twice.
    if (checking_) {
        refused_ = true;
        return false;
    }
    checking_ = true;
    const bool may = leaveCheck_();
    checking_ = false;
    if (!may)
        refused_ = true;
    return may;
}

// Tells whether a move was refused since the flag was last cleared, and clears it, so that one
// refusal is handled once.
bool WorkTableView::markCurrentIfRefused()
{
    if (!refused_)
        return false;
    refused_ = false;
    // The view may have marked the cell it was sent to before it asked to go there.
    if (currentIndex().isValid())
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    return true;
}

void WorkTableView::holdGestureIfRefused()
{
    if (!markCurrentIfRefused())
        return;
    // Without this hold a drag would go on asking for each further cell it crosses, and the check
    // would run again every time. Ending the scrolling and the view's drag state stops it from
    // making such moves itself.
    gestureHeld_ = true;
    stopAutoScroll();
    setState(NoState);
}

void WorkTableView::mousePressEvent(QMouseEvent* event)
{
    // A new press starts a new gesture, even if the release of the held one never arrived.
    gestureHeld_ = false;
    // moveToRow can leave the flag set after a refusal, so it is cleared before each event and
    // afterwards speaks for that event alone.
    refused_ = false;
    QTableView::mousePressEvent(event);
    holdGestureIfRefused();
}

void WorkTableView::mouseMoveEvent(QMouseEvent* event)
{
    if (gestureHeld_) {
        // Moves with the button held (also those the view makes up while it scrolls at its edge)
        // belong to the held gesture; a move without one means its release went elsewhere (to
        // the message that refused the move, say).
        if (event->buttons() != Qt::NoButton)
            return;
        gestureHeld_ = false;
    }
    refused_ = false;
    QTableView::mouseMoveEvent(event);
    holdGestureIfRefused();
}

void WorkTableView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a held gesture is kept from QTableView, which could otherwise take it
    // for a click on the refused cell.
    if (gestureHeld_) {
        gestureHeld_ = false;
        setState(NoState);
        return;
    }
    refused_ = false;
    QTableView::mouseReleaseEvent(event);
    markCurrentIfRefused();
}

void WorkTableView::keyPressEvent(QKeyEvent* event)
{
    refused_ = false;
    QTableView::keyPressEvent(event);
    // A key press has no gesture to hold, so putting the marking back is enough.
    markCurrentIfRefused();
}

void WorkTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // An invalid cell leaves the remembered column alone, so that standOnFirstRow and moveToRow
    // can return to it.
    if (current.isValid())
        lastColumn_ = current.column();
    if (!silent_ && current.isValid())
        emit positionChanged();
}

void WorkTableView::standOnFirstRow()
{
    if (model()->rowCount() == 0)
        return;
    // Silent means two things here: mayLeaveFor does not ask about the move, and currentChanged
    // does not report it.
    silent_ = true;
    selectionModel()->setCurrentIndex(model()->index(0, lastColumn_), QItemSelectionModel::ClearAndSelect);
    silent_ = false;
    scrollToTop();
}

WorkTableControls::WorkTableControls(QWidget* window) : QObject(window)
{
    dbgTabelle = new WorkTableView(window);

    Adodc1 = new QLabel(window);
    Adodc1->setObjectName(QStringLiteral("Adodc1"));

    EditBox = new QLineEdit(window);
    EditBox->setObjectName(QStringLiteral("EditBox"));
    EditBox->setPlaceholderText(kFeldLeer);
    // This also limits texts set by the program: of 300 characters the first 255 would stay.
    EditBox->setMaxLength(255);

    AnzeigeDatensatzNamePetro = new RecordLabel(window);
    AnzeigeDatensatzNamePetro->setObjectName(QStringLiteral("AnzeigeDatensatzNamePetro"));

    AnzeigeFeldname = new QLabel(window);
    AnzeigeFeldname->setObjectName(QStringLiteral("AnzeigeFeldname"));

    connect(dbgTabelle, &WorkTableView::positionChanged, this, [] { worktable::TabellenPositionGeaendert(); });
    // From here on the worktable code can reach these controls, so all of them have to exist by
    // now.
    worktable::setTableControls(this);
    // Until a cell of an input column is current the box is closed (this class's own closing: a
    // derived class is not built yet).
    WorkTableControls::closeEditBox();
}

WorkTableControls::~WorkTableControls()
{
    // Another instance may have registered since; its entry must stay.
    if (&worktable::tableControls() == this)
        worktable::setTableControls(nullptr);
}

// The text goes to the work table as pending text for the current cell; without a current cell it
// is dropped.
void WorkTableControls::setCurrentCellText(const QString& text)
{
    const QModelIndex current = dbgTabelle->currentIndex();
    if (current.isValid())
        worktable::workTable().setPendingText(current.row(), current.column(), text);
}

// An empty result can mean an empty cell or no current cell; currentRow tells them apart with -1.
QString WorkTableControls::currentCellText() const
{
    const QModelIndex current = dbgTabelle->currentIndex();
    return current.isValid() ? worktable::workTable().cellText(current.row(), current.column()) : QString();
}

void WorkTableControls::setCaption(const QString& caption)
{
    Adodc1->setText(caption);
}

int WorkTableControls::currentRow() const
{
    const QModelIndex current = dbgTabelle->currentIndex();
    return current.isValid() ? current.row() : -1;
}

int WorkTableControls::currentColumn() const
{
    const QModelIndex current = dbgTabelle->currentIndex();
    return current.isValid() ? current.column() : -1;
}

// The move can fail without a word: a row outside the table is ignored and the leave check may
// refuse. A caller that depends on it has to read currentRow afterwards.
void WorkTableControls::setCurrentRow(int row)
{
    dbgTabelle->moveToRow(row);
}

float WorkTableControls::columnWidthTwips(int column) const
{
    return dbgTabelle->columnWidthTwips(column);
}

void WorkTableControls::setColumnWidthTwips(int column, float twips)
{
    dbgTabelle->setColumnWidthTwips(column, twips);
}

void WorkTableControls::setRecordLabel(const QString& text)
{
    AnzeigeDatensatzNamePetro->setRecordText(text);
}

void WorkTableControls::setFieldHint(const QString& text, int32_t colour)
{
    AnzeigeFeldname->setText(text);
    QPalette palette = AnzeigeFeldname->palette();
    setColourAllGroups(palette, QPalette::WindowText, fromBgr(colour));
    AnzeigeFeldname->setPalette(palette);
    // Called after text and colour are both set, so the listener finds the finished label; it may
    // be left empty.
    if (hinweisGeaendert)
        hinweisGeaendert();
}

void WorkTableControls::openEditBox(const QString& text)
{
    colourEditBox(kGruen, Qt::white);
    // closeEditBox took the placeholder away, so it is put back at each opening.
    EditBox->setPlaceholderText(kFeldLeer);
    EditBox->setEnabled(true);
    // setText raises textChanged but not textEdited, so a listener on textEdited hears only what
    // the user types.
    EditBox->setText(text);
}

void WorkTableControls::closeEditBox()
{
    EditBox->clear();
    // A closed box is empty: no placeholder either.
    EditBox->setPlaceholderText(QString());
    EditBox->setEnabled(false);
    // The background of the window makes the closed box blend into its surroundings.
    QWidget* window = EditBox->window();
    colourEditBox(window->palette().color(QPalette::Window), Qt::black);
}

QString WorkTableControls::editBoxText() const
{
    return EditBox->text();
}

void WorkTableControls::colourEditBox(const QColor& back, const QColor& text)
{
    QPalette palette = EditBox->palette();
    setColourAllGroups(palette, QPalette::Base, back);
    setColourAllGroups(palette, QPalette::Text, text);
    // The placeholder takes the colour of the text, so that on green it stands out in white as
    // well.
    setColourAllGroups(palette, QPalette::PlaceholderText, text);
    EditBox->setPalette(palette);
    EditBox->setAutoFillBackground(true);
}

} // namespace mainwindow
