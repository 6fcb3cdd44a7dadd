#pragma once
// The page the sheet is laid out on. Width, height, orientation, paper format and paper-size
// code are settings kept in no file (settings::Einstellungen: SeiteBreiteCm, SeiteHoeheCm,
// Ausrichtung, PapierFormat, PapierGroesse; every run starts with A4 landscape); the chosen
// printer is kept here. The printers themselves are reached through the printer service.
#include <QString>

class QPrinter;

namespace sheet {

// Device name of the chosen printer; empty until a printer is known.
QString& DruckerAktuell();

// Fills missing page settings: a height or width of 0 gives A4 portrait (21 x 29.7 cm,
// Ausrichtung 1, PapierGroesse 9, PapierFormat "A4"); an empty printer name becomes the device
// name of the current printer (it stays empty when no printer can be asked).
void SeiteVorgabenSetzen();

// How the sheet reaches a printer. The window layer's printer survey installs its own; tests
// install one that prints into a PDF file.
class Druckerdienst {
public:
    virtual ~Druckerdienst() = default;
    // The printer of that device name, or the system's default printer when the name is empty;
    // nullptr when no such printer can be had. The service keeps ownership.
    virtual QPrinter* drucker(const QString& name) = 0;
    // Device name of the system's current printer; empty when no printer can be asked.
    virtual QString aktuellerDruckerName() = 0;
};

// The service in force: by default the printers the system knows (CUPS).
Druckerdienst& druckerdienst();
// Installs a service (not owned); nullptr restores the default.
void setDruckerdienst(Druckerdienst* dienst);

} // namespace sheet
