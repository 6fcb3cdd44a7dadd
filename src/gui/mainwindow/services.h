#pragma once
// What the main window calls in the other subsystems, as one set of replaceable functions.
// The work table, the sheet drawing and most commands are built apart from the main window;
// the program's start wires them in (program_services.cpp) and tests put fakes in their place.
//
// The steps of the load, end and resume sequences, and the commands, are skipped while empty.
#include <QString>

#include <cstdint>
#include <functional>

namespace mainwindow {

struct MainWindowServices {
    // ---- Steps of the load, end and resume sequences (empty: skipped) -----------------------
    // Keeps or creates the temporary database and binds the table dbgTabelle to kfTabTemp.
    std::function<void()> TempDatenbankAnlegen;
    // Empties kfTabTemp and fills it again from the work file (full reload outside "add").
    std::function<void()> TabelleNeuLaden;
    // End of the program: unbinds dbgTabelle and empties kfTabTemp ("DELETE * FROM kfTabTemp; ");
    // the database file stays.
    std::function<void()> TabelleLeeren;
    // Positions the table on record n (0 = the current record) and updates its record label.
    std::function<void(int32_t n)> DatensatzAnzeigen;
    // Asks whether to save changed records; -1 = the user cancelled (the end does not happen).
    std::function<int16_t()> AenderungenSpeichernFragen;
    // Fills every status field from the settings.
    std::function<void()> StatusleisteAktualisieren;
    // Clears the pan mouse points, so that the next screen redraw adds no pan shift.
    std::function<void()> MauspunkteLoeschen;
    // Draws the current sheet on a target: 1 printer, 2 the screen picture Grafik, 3 clipboard.
    std::function<void(int16_t target)> BlattZeichnen;
    // Mouse events of the screen picture Grafik (zoom and pan): button bits 1 left, 2 right,
    // 4 middle (a move: every button held); twips from the picture's top-left corner.
    std::function<void(int button, float x, float y)> GrafikMouseDown;
    std::function<void(int buttons, float x, float y)> GrafikMouseMove;
    std::function<void(int button, float x, float y)> GrafikMouseUp;
    // The mouse pointer over Grafik after a command or a mouse event: 0 default, 5 four-headed.
    std::function<int()> GrafikMauszeiger;

    // ---- Operations of the menus and the toolbar --------------------------------------------
    std::function<void()> DateiOeffnen;                        // open or add by HinzufuegenModus
    std::function<void(int16_t alwaysAsk)> DateiSpeichern;     // 0 = into AktuelleDatei, -1 = ask
    std::function<void(int16_t mode)> SeiteneinrichtungZeigen; // 1 page setup, 2 print
    std::function<void()> DatensatzNeu;
    std::function<void()> DatensatzLoeschen;
    std::function<void()> DatensatzBerechnen;
    std::function<void()> AlleDatensaetzeBerechnen;
    std::function<void()> AusschnittKopieren;
    std::function<void()> GrafikKopieren;
    std::function<void()> ErsterDatensatz;
    std::function<void()> LetzterDatensatz;
    std::function<void()> GeheZuDatensatzNummerZeigen; // opens FGeheZuDSNr
    std::function<void()> EinstellungenDateiZeigen;    // opens FEinstellungenDatei
    std::function<void()> EinstellungenVorbehandlungZeigen;
    std::function<void()> EinstellungenKomponentenerkennungZeigen;
    std::function<void()> EinstellungenBerechnungZeigen;
    std::function<void()> EinstellungenParameterberechnungenZeigen;
    std::function<void()> EinstellungenKopfBeschriftungZeigen;
    std::function<void()> EinstellungenDatenblattZeigen;
    std::function<void()> EinstellungenDiagrammZeigen;
    std::function<void(const QString& page)> HilfeseiteOeffnen; // "startseite.html", ...
    std::function<void()> SupportZeigen;                        // FSupport, modal
    std::function<void()> UpdateSeiteOeffnen;
    std::function<void()> WebseiteOeffnen;
    std::function<void()> FeedbackSeiteOeffnen;
    std::function<void()> ZoomPlus;           // iconzp
    std::function<void()> ZoomMinus;          // iconzm
    std::function<void()> ZoomZuruecksetzen;  // iconz
    std::function<void()> EingabeBestaetigen; // icon_yes
    std::function<void()> EingabeVerwerfen;   // icon_no
};

} // namespace mainwindow
