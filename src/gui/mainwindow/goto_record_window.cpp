#include "gui/mainwindow/goto_record_window.h"

#include "calc/progress_service.h"
#include "gui/kit/controls.h"
#include "gui/kit/shapes.h"
#include "gui/mainwindow/cell_editing.h"
#include "gui/mainwindow/main_window.h"
#include "records/program_state.h"
#include "worktable/record_commands.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace mainwindow {

FGeheZuDSNr::FGeheZuDSNr(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FGeheZuDSNr"));
    setWindowTitle(QStringLiteral("Gehe zu Datensatznummer"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kit::twipsToPixels(kGeheZuBreite), kit::twipsToPixels(kGeheZuHoehe));
    const QFont font = kit::windowFont(QStringLiteral("MS Sans Serif"), 7.8);
    setFont(font);

    Label1 = kit::placeLabel(this, QStringLiteral("Label1"), QStringLiteral("Eingabe Datensatznummer"),
                             {120, 360, 2295, 255}, font);
    DsNr = new QLineEdit(this);
    DsNr->setObjectName(QStringLiteral("DsNr"));
    kit::setTwipsGeometry(DsNr, 2400, 360, 1092, 288);
    Line1 = new kit::LineShape(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->colour = 0x00808080;
    Line1->setLine(3720, 120, 3720, 960);
    OKButton = kit::placeButton(this, QStringLiteral("OKButton"), QStringLiteral("OK"), {3840, 120, 1215, 375});
    CancelButton =
        kit::placeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Abbrechen"), {3840, 600, 1215, 375});
    // Enter presses OK wherever the focus is; Esc closes the window (QDialog's reject).
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    DsNr->setFocus();
}

void FGeheZuDSNr::ok()
{
    // While a long operation lets events through, no record is made current.
    if (calc::isBusy())
        return;
    // A text typed into a cell goes into its record before another record becomes current; a
    // refused text keeps its cell (and this window stays open).
    if (!takePendingEdit())
        return;
    if (worktable::GeheZuDatensatzNummer(DsNr->text()))
        accept();
}

FGeheZuDSNr* GeheZuDatensatzNummerZeigen(QWidget* owner)
{
    static QPointer<FGeheZuDSNr> window;
    if (!window)
        window = new FGeheZuDSNr(owner);
    window->DsNr->setText(QString::number(records::zustand().AktuellerDatensatz));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace mainwindow
