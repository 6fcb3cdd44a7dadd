/*
 * Guards an export at its start and completes it at its end: first the test for rows, later the
 * collected lines written as one file. The lines gather as Unicode text and become Windows-1252
 * bytes only at the moment of writing.
 */
#include "exchange/exchange_export.h"

#include "platform/cp1252.h"
#include "platform/message_service.h"
#include "platform/safe_file.h"
#include "records/program_state.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

namespace exchange {

bool exportHasRows()
{
    if (records::zustand().AnzahlDatensaetze > 0 && worktable::workTable().storedRows() > 0)
        return true;
    worktable::showError(QStringLiteral("Keine Daten vorhanden."));
    return false;
}

void ExportLines::append(const QString& line)
{
    text_ += line;
    text_ += QStringLiteral("\r\n");
}

bool writeExportFile(const QString& path, const ExportLines& lines, const QString& lastError,
                     const QString& successText)
{
    platform::SafeFileWriter writer(path);
    // The chain stops at the first step that fails, so commit is reached only after everything was
    // written.
    if (!writer.open() || !writer.write(platform::toCp1252(lines.text())) || !writer.commit()) {
        worktable::showError(platform::writeFailureMessage(writer));
        return false;
    }
    // An error from an earlier step does not hold the file back: it takes the place of the success
    // text, and the result is still true.
    if (!lastError.isEmpty()) {
        worktable::showError(lastError);
    } else {
        platform::messageService().show(successText, records::ProgrammTitel(), platform::MessageIcon::Information,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
    }
    return true;
}

} // namespace exchange
