#include "gui/mainwindow/file_dialog_window.h"

#include "gui/kit/controls.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace mainwindow {

namespace {

// Whether a typed name is a pattern: it holds "*" or "?".
bool isPattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The file dialog of the program: a name typed as a pattern ("*.SLV", "probe*") filters the list
// of files and closes nothing (an empty name closes nothing either: the dialog stays in its
// folder).
class ExchangeFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        if (edit && isPattern(typed)) {
            if (auto* model = findChild<QFileSystemModel*>())
                model->setNameFilters({QFileInfo(typed).fileName()});
            return;
        }
        QFileDialog::accept();
    }
};

// Every column of the file list as wide as its widest text: Qt sizes them for English samples
// ("128.88 GB", "mp3Folder"), which cut the German texts ("35,16 KiB", "Verzeichnis"), and a name
// column that stretches over the rest of the width is squeezed to nothing by the others on a small
// screen. Where the columns are wider than the list, the list scrolls sideways.
void showColumnsWhole(QFileDialog& dialog)
{
    auto* liste = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (liste == nullptr)
        return;
    QHeaderView* kopf = liste->header();
    kopf->setStretchLastSection(false);
    kopf->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace

QtFileDialogService::QtFileDialogService(Run run)
    : run_(run ? std::move(run) : Run([](QFileDialog& dialog) { return dialog.exec(); }))
{
}

QString QtFileDialogService::zeigen(int16_t mode, const worktable::DateiDialogParameter& parameter)
{
    ExchangeFileDialog dialog(QApplication::activeWindow(), parameter.DialogTitle);
    dialog.setObjectName(QStringLiteral("DateiDialog"));
    // The program's own dialog, so that typed patterns filter the list (see ExchangeFileDialog).
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode == 1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The open dialog takes only a file that exists; the save dialog any name. It does not ask
    // before a file is replaced: the save flow asks itself.
    dialog.setFileMode(mode == 1 ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    // The extension of each filter entry's type ("CSV"); none for all files.
    QHash<QString, QString> extensions;
    for (const auto& [description, pattern] : worktable::filterEntries(parameter.Filter)) {
        // "All files" matches names without a dot here too.
        if (pattern == QLatin1String("*.*")) {
            filters << QString(description).replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
            extensions.insert(filters.last(), QString());
        } else {
            filters << description;
            extensions.insert(description, pattern.startsWith(QLatin1String("*.")) ? pattern.mid(2) : QString());
        }
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(parameter.DefaultExt);
    // The type chosen in the list decides the extension of a name typed without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &extensions](const QString& filter) {
        if (extensions.contains(filter))
            dialog.setDefaultSuffix(extensions.value(filter));
    });
    if (!parameter.InitDir.isEmpty())
        dialog.setDirectory(parameter.InitDir);
    showColumnsWhole(dialog);
    dialog.selectFile(parameter.FileName);
    // Qt's own size of the dialog is larger than a small screen, or a large one at a high scale:
    // there it takes the room there is, with its buttons and the file type list in view.
    const QSize platz = kit::roomForWindow(dialog.parentWidget());
    const QSize gewuenscht = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    if (!platz.isEmpty() && (gewuenscht.width() > platz.width() || gewuenscht.height() > platz.height())) {
        dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(platz));
        dialog.resize(gewuenscht.boundedTo(platz));
    }
    if (run_(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    QString path = chosen.first();
    // A saved file always ends in one of the four types: a name with another ending ("probe.2024")
    // gets the extension of the chosen type.
    const QString extension = extensions.value(dialog.selectedNameFilter());
    if (mode != 1 && !extension.isEmpty() && worktable::typCodeOfPath(path) == 0)
        path += QLatin1Char('.') + extension;
    return path;
}

} // namespace mainwindow
