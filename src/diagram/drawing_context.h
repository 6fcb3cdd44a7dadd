#pragma once
// The drawing context: where and how large a sheet is drawn. The sheet renderer fills it
// before every drawing (target, scale, origin, font sizes); the diagram and the data sheet read
// it. It also carries the failure report of the drawing under way.
#include "platform/drawing_surface.h"

#include <QString>

#include <cstdint>
#include <exception>

namespace diagram {

// The failures of one drawing. A failing step is skipped and the drawing goes on with the next
// one; only the first failure is kept, and it is shown once, when the drawing has ended, so a
// drawing never shows more than one message box. From silent mode on, failures are skipped
// without being kept.
class Fehlerbericht {
public:
    // Runs one step of a drawing; a failure inside it is noted and the caller goes on.
    template <typename Schritt>
    void schritt(Schritt&& s)
    {
        try {
            s();
        } catch (const std::exception& e) {
            notieren(QString::fromStdString(e.what()));
        } catch (...) {
            notieren(QStringLiteral("Unbekannter Fehler"));
        }
    }

    // Notes a failure: kept when it is the first one and the report is not silent.
    void notieren(const QString& text);
    // From now on failures are skipped without a note, until the drawing ends.
    void stillSchalten() { still_ = true; }
    bool still() const { return still_; }

    bool hatFehler() const { return !erster_.isEmpty(); }
    const QString& ersterFehler() const { return erster_; }

    // Shows the first failure in a message box (exclamation icon, title ProgrammTitel) when
    // `anzeigen` is true, and clears the report either way.
    void melden(bool anzeigen);
    // Back to a fresh report: no failure, not silent.
    void zuruecksetzen();

private:
    QString erster_;
    bool still_ = false;
};

// A font size (points) as the drawings set it: at least 1 point, so that no text of a sheet
// drawn at a small scale vanishes or asks the surface for a size of 0 or below.
inline double schriftgroesse(double punkte)
{
    return punkte < 1.0 ? 1.0 : punkte;
}

// Drawing targets.
inline constexpr int16_t kZielDrucker = 1;
inline constexpr int16_t kZielBildschirm = 2;
inline constexpr int16_t kZielZwischenablage = 3;

struct Zeichenkontext {
    // The surface every operation of the drawing under way goes to (none between drawings on
    // the program's own pictures and printer).
    platform::DrawingSurface* Zeichenziel = nullptr;
    int16_t Ziel = 0;              // 1 printer, 2 screen picture, 3 clipboard picture (0 none yet)
    QString Zeichentext;           // scratch text of the drawing routines
    float AnfangX = 0;             // twips, x origin of the content
    float AnfangY = 0;             // twips, y origin of the content
    float BlattDiagrammLinks = 0;  // twips, left x of the data sheet's chart
    float TwipsProCm = 0;          // 1440 / 2.54
    float Massstab = 0;            // scale of the sheet on the target (1 on paper)
    float SchriftBasis = 0;        // points
    float SchriftUeberschrift = 0; // points
    float SchriftKopf = 0;         // points, fractionation band
    float SchriftLegende = 0;      // points
    float SymbolRadius = 0;        // twips, radius of a marker circle
    float BlattRand = 0;           // twips, margin around the fitted screen page
    float BlattLinks = 0;          // twips, page rectangle on the target
    float BlattRechts = 0;
    float BlattOben = 0;
    float BlattUnten = 0;
    Fehlerbericht Fehler; // failures of the drawing under way

    platform::DrawingSurface& ziel() const { return *Zeichenziel; }
    // N twips at the scale of the sheet.
    double s(double twips) const { return twips * Massstab; }
    // c centimetres at the scale of the sheet, twips.
    double cm(double zentimeter) const { return zentimeter * TwipsProCm * Massstab; }
};

} // namespace diagram
