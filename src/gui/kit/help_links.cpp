/*
 * Turns page names and address constants into something the desktop can open, and reports a
 * failure in a message box. A help page is resolved to a local path, which must be an existing
 * file before it goes to the shell service; web and mail addresses go there directly. The three
 * menu commands build their address with webAdresse and end in AdresseOeffnen, so its failure
 * message covers them as well.
 */
#include "gui/kit/help_links.h"

#include "platform/message_service.h"
#include "platform/shell_service.h"
#include "records/program_state.h"

#include <QFileInfo>
#include <QUrl>

namespace kit {

QString webAdresse(const char* pfadUndAbfrage)
{
    // Host already ends in a slash, so the argument starts without one. Nothing is escaped here: a
    // query has to arrive in URL form.
    return QString::fromLatin1(Herstelleradressen::Host) + QString::fromLatin1(pfadUndAbfrage);
}

// Only the subject is encoded; the address goes into the link unchanged.
QString mailLink(const QString& adresse)
{
    // The subject travels percent-encoded ("Fragen%20zu%20NRV-Siltavo"), as mail programs expect.
    return QStringLiteral("mailto:") + adresse + QStringLiteral("?subject=")
           + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(Herstelleradressen::MailBetreff)));
}

const QStringList& hilfeseiten()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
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

namespace {

void hinweisZeigen(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

} // namespace

void HilfeseiteOeffnen(const QString& seite)
{
    const QString path = platform::helpPagePath(seite);
    // isFile() is false for a folder as well as for a missing path, so neither reaches the shell
    // service.
    if (!QFileInfo(path).isFile()) {
        hinweisZeigen(QStringLiteral("Die Hilfeseite \"") + seite + QStringLiteral("\" wurde nicht gefunden:\n")
                      + path);
        return;
    }
    if (!platform::shellService().open(path))
        hinweisZeigen(QStringLiteral("Die Hilfeseite \"") + seite
                      + QStringLiteral("\" kann nicht angezeigt werden, es ist kein Programm zum Öffnen "
                                       "eingerichtet. Sie liegt hier:\n")
                      + path);
}

void AdresseOeffnen(const QString& adresse)
{
    if (platform::shellService().open(adresse))
        return;
    // For a mail link, QUrl::path() drops the scheme and the subject query, so the message shows
    // the bare mail address; other addresses appear whole.
    const bool mail = adresse.startsWith(QStringLiteral("mailto:"));
    hinweisZeigen((mail ? QStringLiteral("Es ist kein Mail-Programm eingerichtet, das diese Mail anlegen kann:\n")
                        : QStringLiteral("Es ist kein Programm eingerichtet, das diese Adresse öffnen kann:\n"))
                  + (mail ? QUrl(adresse).path() : adresse));
}

void WebseiteOeffnen()
{
    AdresseOeffnen(webAdresse(Herstelleradressen::Produktseite));
}

void UpdateSeiteOeffnen()
{
    AdresseOeffnen(webAdresse(Herstelleradressen::Updateseite));
}

void FeedbackSeiteOeffnen()
{
    AdresseOeffnen(webAdresse(Herstelleradressen::Kontaktseite));
}

} // namespace kit
