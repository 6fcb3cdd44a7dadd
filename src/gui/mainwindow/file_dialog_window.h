#pragma once
// The open and save dialogs of the file commands as Qt file dialogs.
#include "worktable/file_dialog.h"

#include <functional>

class QFileDialog;

namespace mainwindow {

class QtFileDialogService : public worktable::FileDialogService {
public:
    // How the dialog is run; the program uses QFileDialog::exec, tests answer it themselves.
    using Run = std::function<int(QFileDialog&)>;
    explicit QtFileDialogService(Run run = {});

    QString zeigen(int16_t mode, const worktable::DateiDialogParameter& parameter) override;

private:
    Run run_;
};

} // namespace mainwindow
