#pragma once
// The page the sheet is laid out on. Width, height, orientation, paper format and paper-size
// code are settings kept in no file (settings::Einstellungen: SeiteBreiteCm, SeiteHoeheCm,
// Ausrichtung, PapierFormat, PapierGroesse; every run starts with A4 landscape); the chosen
// printer is kept here. The printers themselves are reached through the printer service.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QPainter;
class QPrinter;

namespace sheet {

// Device name of the chosen printer; empty until a printer is known.
QString& DruckerAktuell();

// Fills missing page settings: a height or width of 0 gives A4 portrait (21 x 29.7 cm,
// Ausrichtung 1, PapierGroesse 9, PapierFormat "A4"); an empty printer name becomes the device
// name of the current printer (it stays empty when no printer can be asked).
void SeiteVorgabenSetzen();

// How the sheet reaches the printers: the installed printers by their device names, one of them
// the current printer, on which the printer survey sets paper-size codes and measures the page
// and the page setup sets orientation, paper and copies. By default the printers of the system
// (CUPS); tests install fakes.
//
// Paper-size codes are the Windows codes the sheet's page settings keep: 8 A3, 9 A4, 11 A5, 24 to
// 26 the US C, D and E sheets, and driver-defined codes above 256, which the system printers
// give to the further ISO sizes their drivers list: 257 A2, 269 A1, 270 A0.
// What became of a print job.
enum class JobOutcome {
    Sent,
    NoAnswer,       // the print server did not take it in time: it may not have been sent
    PasswordWanted, // the print server wanted a password, which the program does not give
    Refused,        // the print server refused it (an IPP error status)
};

class Druckerdienst {
public:
    virtual ~Druckerdienst() = default;
    // The printer of that device name made current, or the system's default printer when the
    // name is empty, set up with the page settings' orientation and paper; nullptr when no such
    // printer is installed. The service keeps ownership.
    virtual QPrinter* drucker(const QString& name) = 0;
    // Ends the print job the painter drew on the printer drucker() gave, which sends it to the
    // printer; the painter is done with afterwards. Says whether the print server took the job.
    virtual JobOutcome senden(const std::shared_ptr<QPainter>& painter);
    // Device name of the current printer (the system's default until another is made current);
    // empty when no printer can be asked.
    virtual QString aktuellerDruckerName() = 0;

    // Device names of the installed printers, in the order the system lists them.
    virtual QStringList druckerNamen() { return {}; }
    // Makes the printer of exactly that device name current; false when none is installed.
    virtual bool aktuellMachen(const QString& name)
    {
        (void)name;
        return false;
    }
    // Sets a paper-size code on the current printer; false when it has no such paper.
    virtual bool setPapierCode(int16_t code)
    {
        (void)code;
        return false;
    }
    // Width and height of the current printer's page in twips, orientation applied; false when
    // there is nothing to measure.
    virtual bool seiteMessen(double& breite, double& hoehe)
    {
        (void)breite;
        (void)hoehe;
        return false;
    }
    // Orientation (1 portrait, 2 landscape) and number of copies of the current printer.
    virtual void setAusrichtung(int16_t ausrichtung) { (void)ausrichtung; }
    virtual void setKopien(int kopien) { (void)kopien; }

    // Asks anew whether the print server answers (within a short deadline); false when it does
    // not. While its last answer is no, the service answers as one with no printer installed.
    virtual bool serverAnswers() { return true; }
    // Whether the print server is taken as silent, without asking it: its last check did not
    // answer, or a question since did not answer within the deadline.
    virtual bool serverSilent() { return false; }
};

// The service in force: by default the printers the system knows (CUPS).
Druckerdienst& druckerdienst();
// A new service of the system's printers, as the program's default is at the start (for tests).
std::unique_ptr<Druckerdienst> systemDruckerdienst();
// Installs a service (not owned); nullptr restores the default.
void setDruckerdienst(Druckerdienst* dienst);

} // namespace sheet
