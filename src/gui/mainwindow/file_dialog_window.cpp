#include "gui/mainwindow/file_dialog_window.h"

#include <QApplication>
#include <QFileDialog>

namespace mainwindow {

QtFileDialogService::QtFileDialogService(Run run)
    : run_(run ? std::move(run) : Run([](QFileDialog& dialog) { return dialog.exec(); }))
{
}

QString QtFileDialogService::zeigen(int16_t mode, const worktable::DateiDialogParameter& parameter)
{
    QFileDialog dialog(QApplication::activeWindow(), parameter.DialogTitle);
    dialog.setObjectName(QStringLiteral("DateiDialog"));
    dialog.setAcceptMode(mode == 1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The file need not exist, and the dialog does not ask before a file is replaced: the open
    // flow reports a file it cannot read, and the save flow asks itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const auto& [description, pattern] : worktable::filterEntries(parameter.Filter)) {
        // "All files" matches names without a dot here too.
        if (pattern == QLatin1String("*.*"))
            filters << QString(description).replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        else
            filters << description;
    }
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(parameter.DefaultExt);
    if (!parameter.InitDir.isEmpty())
        dialog.setDirectory(parameter.InitDir);
    dialog.selectFile(parameter.FileName);
    if (run_(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

} // namespace mainwindow
