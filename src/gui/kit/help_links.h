#pragma once
// The program's help pages and the maker's web and mail addresses, and the one way they are
// opened: handed to the desktop through the shell-open service (platform/shell_service.h).
//
// Help pages are local files in "Hilfe/files/" below the program folder; the build copies them
// there beside the executable. Web and mail addresses are fixed texts of the program, kept in the
// one table below. The program has no web site yet: the addresses point at a placeholder host
// under the reserved domain example.org.
#include <QString>
#include <QStringList>

class QWidget;

namespace kit {

// ---- Addresses of the maker (placeholders under example.org) -------------------------------
struct Herstelleradressen {
    // The maker's site; every web page below lies on it.
    static constexpr const char* Host = "https://www.nrv.example.org/";
    // The site as the support window shows it: host name without scheme.
    static constexpr const char* HostAnzeige = "www.nrv.example.org";
    // Product, update and contact pages with their queries (s = the program's abbreviation in
    // lower case, v = the program version).
    static constexpr const char* Produktseite = "software_nrvsiltavo.php";
    static constexpr const char* Updateseite = "software_nrvsiltavo_updates.php?s=slv&v=1.6";
    static constexpr const char* Kontaktseite = "kontakt.php?feedback=1";
    // Mail: the maker's general address and the address for questions about the program, and the
    // subject of a new mail.
    static constexpr const char* MailAllgemein = "info@nrv.example.org";
    static constexpr const char* MailProgramm = "siltavo@nrv.example.org";
    static constexpr const char* MailBetreff = "Fragen zu NRV-Siltavo";
    static constexpr const char* Telefon = "Tel.: +49 (0) 30 000 000 00";
};

// A full web address of the maker's site: host, then path and query.
QString webAdresse(const char* pfadUndAbfrage);
// A "mailto:" link to `adresse` with the subject "Fragen zu NRV-Siltavo".
QString mailLink(const QString& adresse);

// ---- Help pages ------------------------------------------------------------------------------
// Every help page the program opens, by file name.
const QStringList& hilfeseiten();

// Opens a help page ("startseite.html") from "Hilfe/files/" below the program folder. A page
// that is not there gives one message naming it (exclamation icon, program title) and nothing
// is handed to the desktop; a page the desktop cannot open (no program for it) gives one
// message naming its path.
void HilfeseiteOeffnen(const QString& seite);

// Hands a web address or mail link to the desktop; when no program can open it, one message
// names the address (exclamation icon, program title).
void AdresseOeffnen(const QString& adresse);

// The menu commands of the maker's web pages.
void WebseiteOeffnen();
void UpdateSeiteOeffnen();
void FeedbackSeiteOeffnen();

} // namespace kit
