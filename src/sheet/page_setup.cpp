#include "sheet/page_setup.h"

#include "platform/message_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "settings/settings.h"
#include "sheet/page_settings.h"
#include "sheet/print_server.h"
#include "sheet/printer_survey.h"
#include "sheet/redraw.h"
#include "sheet/zoom.h"
#include "sheet/zoom_state.h"

#include <algorithm>
#include <cmath>

namespace sheet {

namespace {

constexpr QChar kCR = QChar(u'\r');

// What a page setup without a printer leaves: the page as it is, and in print mode no print. The
// page setup alone says nothing of printing: nobody asked for it.
QString seiteBleibt()
{
    return seiteneinrichtung().SeiteneinrichtungModus == kModusDrucken
               ? QStringLiteral("Die Seite bleibt, wie sie ist, und gedruckt wird nichts.")
               : QStringLiteral("Die Seite bleibt, wie sie ist.");
}

// What a page setup says of a print server that does not answer.
QString druckserverStumm()
{
    return QStringLiteral("Der Druckserver antwortet nicht.") + kCR + seiteBleibt();
}

void warnen(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

int eintraege()
{
    const records::Programmzustand& z = records::zustand();
    return int(std::min({z.DruckerName.size(), z.PapierFormatText.size(), z.PapierBreiteMm.size(),
                         z.PapierHoeheMm.size(), z.PapierGroesseCode.size()}));
}

} // namespace

SeiteneinrichtungZustand& seiteneinrichtung()
{
    static SeiteneinrichtungZustand zustand;
    return zustand;
}

void resetSeiteneinrichtung()
{
    seiteneinrichtung() = SeiteneinrichtungZustand{};
}

bool SeiteneinrichtungVorbereiten(int16_t modus)
{
    SeiteneinrichtungZustand& s = seiteneinrichtung();
    s.SeiteneinrichtungModus = modus;
    Druckerdienst& dienst = druckerdienst();
    // The user asks for the printers now: the print server is asked anew whether it answers.
    (void)takePasswordRequest();
    const bool antwortet = dienst.serverAnswers();
    SeiteVorgabenSetzen();
    QStringList installiert;
    // Whether the server asked for a password, for the list of printers or a printer's description.
    bool kennwort = false;
    if (antwortet && !dienst.serverSilent()) {
        if (s.DruckerGeprueft == 0) {
            DruckerPruefen();
            kennwort = takePasswordRequest();
            // A survey the server broke off by going silent or by asking for a password is made
            // anew at the next opening.
            if (!dienst.serverSilent() && !kennwort)
                s.DruckerGeprueft = -1;
        }
        installiert = dienst.druckerNamen();
        kennwort = takePasswordRequest() || kennwort;
    }
    // Also a server that answered the check and then not a question since is silent.
    s.druckserverStumm = !antwortet || dienst.serverSilent();
    s.AusrichtungVorher = settings::einstellungen().Ausrichtung;
    // Without a printer to choose, an OK could apply nothing: the user is told and no window opens.
    if (s.druckserverStumm)
        warnen(druckserverStumm());
    else if (kennwort && DruckerListe().isEmpty())
        // The program asks for no password: such a server shows it no printer, or printers
        // without their paper.
        warnen(QStringLiteral("Der Druckserver verlangt ein Kennwort.") + kCR + seiteBleibt());
    else if (installiert.isEmpty())
        warnen(QStringLiteral("Es ist kein Drucker installiert.") + kCR + seiteBleibt());
    else
        return true;
    return false;
}

QString DruckerVorauswahl()
{
    if (!DruckerAktuell().isEmpty())
        return DruckerAktuell();
    const QStringList liste = DruckerListe();
    return liste.isEmpty() ? QString() : liste.first();
}

QStringList DruckerListe()
{
    const records::Programmzustand& z = records::zustand();
    QStringList liste;
    // A print server that does not answer offers no printer, as none were installed.
    if (seiteneinrichtung().druckserverStumm)
        return liste;
    // The survey keeps the entries of one printer together: each name is listed once.
    for (int i = 1; i < eintraege(); ++i) {
        const QString& name = z.DruckerName[i];
        if (name.isEmpty() || (!liste.isEmpty() && liste.last() == name))
            continue;
        liste << name;
    }
    return liste;
}

Papierauswahl PapierListe(const QString& drucker)
{
    const records::Programmzustand& z = records::zustand();
    const QString& format = settings::einstellungen().PapierFormat;
    Papierauswahl auswahl;
    for (int a = 1; a < eintraege(); ++a) {
        if (z.DruckerName[a] != drucker)
            continue;
        const QString& text = z.PapierFormatText[a];
        if (text.isEmpty() || (!auswahl.formate.isEmpty() && auswahl.formate.last() == text))
            continue;
        auswahl.formate << text;
        if (!format.isEmpty() && text.contains(format, Qt::CaseInsensitive))
            auswahl.vorauswahl += text;
    }
    return auswahl;
}

int16_t KopienAusText(const QString& text)
{
    bool ok = false;
    const double zahl = platform::parseNumber(text, &ok);
    if (!ok || !std::isfinite(zahl))
        return 1;
    const double ganz = platform::roundHalfEven(zahl);
    return ganz >= 1 && ganz <= 32767 ? int16_t(ganz) : int16_t(1);
}

void SeiteneinrichtungUebernehmen(const Seitenwahl& wahl)
{
    const records::Programmzustand& z = records::zustand();
    settings::Einstellungen& e = settings::einstellungen();
    SeiteneinrichtungZustand& s = seiteneinrichtung();
    Druckerdienst& dienst = druckerdienst();

    // A print server that stopped answering while the window was open (at the check, or at a
    // question to the printers below): said so, and the OK changes nothing.
    const auto verstummt = [&] {
        s.druckserverStumm = true;
        s.druckerFehlt = true;
        warnen(druckserverStumm());
    };
    if (!s.druckserverStumm && !dienst.serverAnswers()) {
        verstummt();
        return;
    }
    // The printer first: without one that is installed the OK is refused, and no page setting
    // changes (the page on the screen stays as it is).
    const QStringList installiert = s.druckserverStumm ? QStringList() : dienst.druckerNamen();
    s.druckerFehlt =
        wahl.drucker.isEmpty() || !installiert.contains(wahl.drucker) || !dienst.aktuellMachen(wahl.drucker);
    if (!s.druckserverStumm && dienst.serverSilent()) {
        verstummt();
        return;
    }
    if (s.druckerFehlt) {
        // The window opened with printers: none left since is said as at the opening.
        if (installiert.isEmpty()) {
            warnen(QStringLiteral("Es ist kein Drucker installiert.") + kCR + seiteBleibt());
            return;
        }
        QString text = wahl.drucker.isEmpty()
                           ? QStringLiteral("Es ist kein Drucker gewählt.")
                           : QStringLiteral("Der Drucker \"%1\" ist nicht installiert.").arg(wahl.drucker);
        if (s.SeiteneinrichtungModus == kModusDrucken)
            text += kCR + QStringLiteral("Das Blatt wird nicht gedruckt.");
        warnen(text);
        return;
    }
    DruckerAktuell() = wahl.drucker;

    float w = 0, h = 0;
    for (int i = 1; i < eintraege(); ++i) {
        if (z.DruckerName[i] == wahl.drucker && z.PapierFormatText[i] == wahl.papier) {
            w = z.PapierBreiteMm[i];
            h = z.PapierHoeheMm[i];
            e.PapierFormat = wahl.papier.left(2);
            e.PapierGroesse = z.PapierGroesseCode[i];
            break;
        }
    }
    if (wahl.ausrichtung == 1 || wahl.ausrichtung == 2)
        e.Ausrichtung = wahl.ausrichtung;
    // Whole millimetres, then centimetres. A paper the printer's list does not hold (a name
    // typed into the box) keeps the paper the page has, in the orientation chosen, so that the
    // page never becomes 0 x 0 under a diagram drawn for another page.
    float breite = float(std::floor(w) / 10.0);
    float hoehe = float(std::floor(h) / 10.0);
    if (!(breite > 0.0f && hoehe > 0.0f) && e.SeiteBreiteCm > 0.0f && e.SeiteHoeheCm > 0.0f) {
        breite = std::min(e.SeiteBreiteCm, e.SeiteHoeheCm);
        hoehe = std::max(e.SeiteBreiteCm, e.SeiteHoeheCm);
    }
    if (e.Ausrichtung == 1) {
        e.SeiteBreiteCm = breite;
        e.SeiteHoeheCm = hoehe;
    } else {
        e.SeiteBreiteCm = hoehe;
        e.SeiteHoeheCm = breite;
    }

    dienst.setAusrichtung(e.Ausrichtung);
    dienst.setPapierCode(e.PapierGroesse);
    if (s.SeiteneinrichtungModus == kModusDrucken)
        dienst.setKopien(KopienAusText(wahl.kopien));
}

void SeiteneinrichtungAbschliessen()
{
    const SeiteneinrichtungZustand& s = seiteneinrichtung();
    if (settings::einstellungen().Ausrichtung == s.AusrichtungVorher) {
        // A zoomed view keeps its size and place: no mouse offset is applied once more.
        MauspunkteLoeschen();
        BlattZeichnen(kZielBildschirm);
    } else {
        ZoomMinusTotal();
    }
    if (s.SeiteneinrichtungModus == kModusDrucken && !s.druckerFehlt)
        BlattZeichnen(kZielDrucker);
}

} // namespace sheet
