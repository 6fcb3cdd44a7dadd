/*
 * Joins the program's web and mail addresses from fixed parts and hands help pages and web pages
 * to the platform's shell service. A help page is a local file, so it is looked for on disk before
 * it is opened; a web page goes to the shell service without a check. Apart from the list of help
 * pages, built once, nothing is kept between calls, so the functions can be called in any order.
 */
#include "gui/mainwindow/help_links.h"

#include "platform/message_service.h"
#include "platform/shell_service.h"
#include "records/program_state.h"

#include <QFileInfo>
#include <QUrl>

namespace mainwindow {

// Host and path are joined with nothing between them, so the separating slash has to come from one
// of the two. Nothing is percent-encoded here: a query must arrive already encoded.
QString webAdresse(const char* pfadUndAbfrage)
{
    return QString::fromLatin1(Herstelleradressen::Host) + QString::fromLatin1(pfadUndAbfrage);
}

// Encoding also covers "&" (as %26), which would otherwise end the subject and begin another
// field. The address itself goes in unchanged.
QString mailLink(const QString& adresse)
{
    // The subject travels percent-encoded ("Fragen%20zu%20NRV-Siltavo"), as mail programs expect.
    return QStringLiteral("mailto:") + adresse + QStringLiteral("?subject=")
           + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(Herstelleradressen::MailBetreff)));
}

// Built at the first call and kept until the program ends, so the reference stays valid.
// HilfeseiteOeffnen does not consult this list.
const QStringList& hilfeseiten()
{
    static const QStringList pages = {
        QStringLiteral("startseite.html"),
        QStringLiteral("help.html"),
        QStringLiteral("haftung.html"),
        QStringLiteral("einstellungen_formate.html"),
        QStringLiteral("print.html"),
        QStringLiteral("print_edit.html"),
        QStringLiteral("einstellungen_calc.html"),
        QStringLiteral("einstellungen_calc_verfahren.html"),
        QStringLiteral("einstellungen_design.html"),
        QStringLiteral("einstellungen_datenblattdesign.html"),
        QStringLiteral("einstellungen_diagrammdesign.html"),
        QStringLiteral("literatur.html"),
        QStringLiteral("einstellungen_schluessel.html"),
        QStringLiteral("einstellungen_vorbehandlung.html"),
    };
    return pages;
}

void HilfeseiteOeffnen(const QString& seite)
{
    const QString path = platform::helpPagePath(seite);
    // False for a folder of that name as well as for a missing file.
    if (!QFileInfo(path).isFile()) {
        platform::messageService().show(QStringLiteral("Die Hilfeseite \"") + seite
                                            + QStringLiteral("\" wurde nicht gefunden:\n") + path,
                                        records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
        return;
    }
    platform::shellService().open(path);
}

void WebseiteOeffnen()
{
    platform::shellService().open(webAdresse(Herstelleradressen::Produktseite));
}

void UpdateSeiteOeffnen()
{
    platform::shellService().open(webAdresse(Herstelleradressen::Updateseite));
}

void FeedbackSeiteOeffnen()
{
    platform::shellService().open(webAdresse(Herstelleradressen::Kontaktseite));
}

} // namespace mainwindow
