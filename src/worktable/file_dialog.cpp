#include "worktable/file_dialog.h"

#include "platform/message_service.h"
#include "records/program_state.h"
#include "worktable/table_state.h"

#include <QFileInfo>

namespace worktable {

namespace {

constexpr QChar kNul = QChar(u'\0');
constexpr QChar kCR = QChar(u'\r');

// The order in which the types' filter entries follow the requested one.
constexpr int16_t kFilterOrder[] = {kTypSLV, kTypCSV, kTypTXT, kTypMDB};

const settings::Dateityp* dateityp(int16_t code)
{
    for (const settings::Dateityp& t : settings::kDateitypen) {
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

QString meldung(int index)
{
    return records::zustand().Meldungen.value(index);
}

// "Description (*.T)" NUL "*.T" NUL.
QString filterEntry(const QString& description, const QString& pattern)
{
    return description + QStringLiteral(" (") + pattern + QStringLiteral(")") + kNul + pattern + kNul;
}

} // namespace

int16_t typCode(const QString& typ)
{
    for (const settings::Dateityp& t : settings::kDateitypen) {
        if (typ == t.text)
            return t.code;
    }
    return 0;
}

QString typText(int16_t code)
{
    const settings::Dateityp* t = dateityp(code);
    return t ? t->text.toString() : QString();
}

int16_t typCodeOfPath(const QString& path)
{
    // Access databases of version 2007 and later end in ".accdb"; they are read and saved as
    // Access databases too.
    if (path.endsWith(QStringLiteral(".accdb"), Qt::CaseInsensitive))
        return kTypMDB;
    return typCode(path.right(3).toUpper());
}

QList<QPair<QString, QString>> filterEntries(const QString& filter)
{
    QList<QPair<QString, QString>> entries;
    const QStringList parts = filter.split(kNul);
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        entries.append({parts[i], parts[i + 1]});
    }
    return entries;
}

FileDialogService& fileDialogService()
{
    return platform::serviceInForce<FileDialogService, SilentFileDialogService>();
}

void setFileDialogService(FileDialogService* service)
{
    platform::installService<FileDialogService>(service);
}

void DateifilterBilden(int16_t mode, const QString& typ, DateiDialogParameter& parameter)
{
    const int16_t first = typCode(typ.toUpper());
    const auto entry = [](int16_t code) {
        const settings::Dateityp& t = *dateityp(code);
        return filterEntry(meldung(t.meldung), QStringLiteral("*.") + t.text.toString());
    };
    QString filter;
    if (first != 0)
        filter += entry(first);
    for (const int16_t code : kFilterOrder) {
        if (code != first)
            filter += entry(code);
    }
    // The open dialog offers every file as its last choice, the save dialog only the four types.
    if (mode == 1)
        filter += filterEntry(meldung(6), QStringLiteral("*.*"));
    filter += kNul;
    parameter.Filter = filter;
    parameter.FileName = QStringLiteral("*.") + typ;
    parameter.DefaultExt = typ;
}

QString DateiDialog(int16_t mode, const QString& typ, const QString& titel)
{
    for (;;) {
        DateiDialogParameter parameter;
        parameter.InitDir = QString();
        parameter.DialogTitle = titel;
        DateifilterBilden(mode, typ, parameter);
        parameter.ResultPath = fileDialogService().zeigen(mode, parameter);
        QString path = parameter.ResultPath.trimmed();
        if (path.isEmpty())
            return QString();

        // The type of the chosen file, by its ending in upper or in lower case only.
        const QString ending = path.right(3);
        const int16_t code = typCode(ending.toUpper());
        if (code != 0 && (ending == ending.toUpper() || ending == ending.toLower()))
            tabellenzustand().DateitypWahl[0] = code;

        if (mode == 2 && path.endsWith(QStringLiteral(".*")))
            path.chop(2);
        // A name that is empty or a pattern ("*.SLV") names no file: nothing is opened or saved
        // (the dialog filters its list by such a name and stays open).
        const QString name = QFileInfo(path).fileName();
        if (name.isEmpty() || name.contains(QChar(u'*')) || name.contains(QChar(u'?')))
            return QString();
        if (mode != 2)
            return path;
        // An Access database gets a table added; every other existing file is replaced only when
        // the user says so.
        if (!QFileInfo::exists(path) || typCodeOfPath(path) == kTypMDB)
            return path;
        const platform::MessageAnswer answer = platform::messageService().show(
            path + kCR + meldung(3), records::ProgrammTitel(), platform::MessageIcon::Exclamation,
            platform::MessageButtons::YesNo, platform::MessageAnswer::No);
        if (answer == platform::MessageAnswer::Yes)
            return path;
    }
}

} // namespace worktable
