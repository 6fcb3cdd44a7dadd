#pragma once
// What the page-setup dialog does, apart from its window: the state of the dialog between its
// opening and its OK, the printer and paper lists it shows (from the printer survey), and the
// OK that turns the choices into the page settings, sets up the printer, redraws the screen
// and, in print mode, prints the sheet. The window itself is in the main-window layer.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace sheet {

inline constexpr int16_t kModusSeiteEinrichten = 1;
inline constexpr int16_t kModusDrucken = 2;

struct SeiteneinrichtungZustand {
    int16_t SeiteneinrichtungModus = 0; // 1 page setup, 2 print
    int16_t DruckerGeprueft = 0;        // -1 once the printer survey has run in this program run
    int16_t AusrichtungVorher = 0;      // the orientation when the dialog opened
    // The printer chosen at the last OK is not installed: nothing is printed.
    bool druckerFehlt = false;
    // The print server did not answer when the dialog opened: no printer is offered.
    bool druckserverStumm = false;
};

SeiteneinrichtungZustand& seiteneinrichtung();
// Back to the state of a start (for tests).
void resetSeiteneinrichtung();

// The opening, before the window is filled: the mode, whether the print server answers (asked
// anew, with a deadline), missing page settings (the current printer's name on the first opening),
// the printer survey on the first opening only, and the orientation to compare with at OK. Returns
// whether the window opens. With no printer installed, a print server that does not answer, or one
// that wants a password and shows no printer, nothing chosen in the window could be applied: the
// user is told so once (in page-setup mode without a word on printing) and no window opens.
bool SeiteneinrichtungVorbereiten(int16_t modus);

// The printers of the survey lists, each once, in list order; none while the print server does
// not answer.
QStringList DruckerListe();

// The printer the dialog preselects: the current printer (the system's default), or the first
// printer of the list when the system names none.
QString DruckerVorauswahl();

// The formats the survey found for exactly this printer, each once, and the text to preselect:
// the format that names the page settings' PapierFormat, or empty.
struct Papierauswahl {
    QStringList formate;
    QString vorauswahl;
};
Papierauswahl PapierListe(const QString& drucker);

// The choices of the dialog at OK.
struct Seitenwahl {
    QString drucker;
    QString papier;
    int16_t ausrichtung = 0; // 1 portrait, 2 landscape, 0 none chosen (the orientation stays)
    QString kopien;          // print mode only
};

// OK, before the window closes: the printer name, paper format and code, orientation and page
// size (whole millimetres of the surveyed page, in cm; a paper that is not in the lists keeps
// the page's paper, in the orientation chosen) become the page settings; the printer of exactly
// that name becomes current with that orientation and paper, in print mode with the copies. No
// printer chosen, one that is not installed, or a print server that stopped answering refuses
// the OK: no page setting changes, no other printer stands in, the user is told and nothing
// prints.
void SeiteneinrichtungUebernehmen(const Seitenwahl& wahl);

// OK, after the window has closed: the screen is redrawn (a changed orientation fits the page
// anew, otherwise a zoomed view keeps its size and place), and in print mode the sheet is printed.
void SeiteneinrichtungAbschliessen();

// The number of copies typed: a whole number in the user's locale from 1 to 32767; anything
// else gives 1.
int16_t KopienAusText(const QString& text);

} // namespace sheet
