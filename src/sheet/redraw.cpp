#include "sheet/redraw.h"

#include "diagram/composition.h"
#include "platform/message_service.h"
#include "records/program_state.h"
#include "settings/settings.h"
#include "sheet/data_sheet.h"
#include "sheet/page_settings.h"
#include "sheet/painter_surface.h"
#include "sheet/pictures.h"
#include "sheet/print_server.h"
#include "sheet/zoom_state.h"

#include <QPainter>

#include <cmath>
#include <memory>

namespace sheet {

namespace {

constexpr platform::Farbe kSchreibtisch = 0x808080; // the grey desk around the screen page

// The redraw's own steps: a step that fails is skipped without a message.
template <typename Schritt>
void quietly(Schritt&& s)
{
    try {
        s();
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch): skipped without a message, as said above
    }
}

// Step 5 on the screen: pan, zoom step or fit, the first that applies, from the rectangle the
// previous screen redraw left. Wp and Hp are the picture's size in twips.
void bildschirmRechteck(Seitenrechteck& b, float twipsProCm, double wp, double hp)
{
    const settings::Einstellungen& e = settings::einstellungen();
    ZoomZustand& zoom = zoomZustand();
    if (zoom.ZoomVerschieben == -1) {
        const float dx = zoom.MausXEnde - zoom.MausXStart;
        const float dy = zoom.MausYEnde - zoom.MausYStart;
        b.Links += dx;
        b.Rechts += dx;
        b.Oben += dy;
        b.Unten += dy;
        return;
    }
    if (zoom.ZoomSchritt == -1) {
        // The picture's height sets the step in both directions; the page grows or shrinks by
        // 2d in width and in proportion in height, about its own centre.
        const double f = zoom.ZoomHeraus == -1 ? -0.6 : 0.6;
        const float d = float(hp / 2.0 * f);
        const double dy = double(d) / e.SeiteBreiteCm * e.SeiteHoeheCm;
        b.Links = float(b.Links - d);
        b.Rechts = float(b.Rechts + d);
        b.Oben = float(b.Oben - dy);
        b.Unten = float(b.Unten + dy);
        zoom.ZoomSchritt = 0;
        zoom.ZoomHeraus = 0;
        return;
    }
    // Fit with a margin of 0.5 cm, limited by the height or the width of the picture.
    b.Rand = float(0.5 * twipsProCm);
    MauspunkteLoeschen();
    b.Unten = float(hp - b.Rand);
    b.Rechts = float(wp - b.Rand);
    b.Links = b.Rand;
    b.Oben = b.Rand;
    const float qx = float((double(b.Rechts) - b.Links) / e.SeiteBreiteCm);
    const float qy = float((double(b.Unten) - b.Oben) / e.SeiteHoeheCm);
    if (qx >= qy)
        b.Rechts = float(double(b.Unten) / e.SeiteHoeheCm * e.SeiteBreiteCm);
    else
        b.Unten = float(double(b.Rechts) / e.SeiteBreiteCm * e.SeiteHoeheCm);
}

// Step 7 on the screen: the grey desk, the page's shadow 50 twips down and right (whatever the
// scale), the white page and its border in the fore colour.
void bildschirmSeiteMalen(platform::DrawingSurface& z, const Zeichenkontext& k)
{
    quietly([&] { z.clear(); });
    quietly([&] { z.filledBox(0, 0, z.scaleWidth(), z.scaleHeight(), kSchreibtisch); });
    quietly([&] {
        z.filledBox(double(k.BlattLinks) + 50, double(k.BlattOben) + 50, double(k.BlattRechts) + 50,
                    double(k.BlattUnten) + 50, platform::kSchwarz);
    });
    quietly([&] { z.filledBox(k.BlattLinks, k.BlattOben, k.BlattRechts, k.BlattUnten, platform::kWeiss); });
    quietly([&] { z.box(k.BlattLinks, k.BlattOben, k.BlattRechts, k.BlattUnten); });
}

// Steps 8 to 12: marker radius, font sizes of the view and the content's origin.
void schriftenUndUrsprung(Zeichenkontext& k, const settings::Einstellungen& e)
{
    const double s = k.Massstab;
    k.SymbolRadius = float(e.SymbolGroesse / 2.0 * s);
    k.SchriftUeberschrift = float(std::floor(e.SchriftGrDiagUeberschrift * s));
    if (k.SchriftUeberschrift == 0.0f)
        k.SchriftUeberschrift = 1.0f;
    k.SchriftBasis = float(e.SchriftGrDiagramm * s);
    k.SchriftKopf = float(std::floor(e.SchriftGrDiagKopf * s));
    k.SchriftLegende = float(e.SchriftGrLegende * s);
    if (e.Ansicht == 2) {
        // The data sheet's sizes; its heading may come out 0 at a small scale.
        k.SchriftBasis = float(e.SchriftGrBlattKopf * s);
        k.SchriftUeberschrift = float(std::floor(e.SchriftGrBlattUeberschrift * s));
        k.SchriftLegende = float(e.SchriftGrBlattListe * s);
    }
    quietly([&] { k.ziel().setFontSize(k.SchriftBasis); });
    if (e.Ansicht == 2) {
        k.AnfangX = float(k.BlattLinks + e.BlattAnfangLinks * double(k.TwipsProCm) * s);
        k.AnfangY = float(k.BlattOben + e.BlattAnfangOben * double(k.TwipsProCm) * s);
    } else {
        k.AnfangX = float(e.DiagAnfangLinks * double(k.TwipsProCm) * s + k.BlattLinks);
        k.AnfangY = float(e.DiagAnfangOben * double(k.TwipsProCm) * s + k.BlattOben);
    }
    k.BlattDiagrammLinks = k.AnfangX;
}

// Step 16: a one-line credit in 4-point type near the lower right corner, then the page goes to
// the printer.
void druckAbschluss(Zeichenkontext& k)
{
    auto& z = k.ziel();
    quietly([&] { z.setFontSize(4); });
    const QString titel = records::ProgrammTitel();
    k.Zeichentext = QStringLiteral("Erstellt mit %1").arg(titel.isEmpty() ? QStringLiteral("NRV-Siltavo") : titel);
    quietly([&] { z.setCurrentX(double(k.BlattRechts) - 2.5 * z.textWidth(k.Zeichentext)); });
    quietly([&] { z.setCurrentY(double(k.BlattUnten) - 8.0 * z.textHeight(k.Zeichentext)); });
    quietly([&] { z.print(k.Zeichentext); });
    quietly([&] { z.endDocument(); });
}

} // namespace

Zeichenkontext& zeichenkontext()
{
    static Zeichenkontext kontext;
    return kontext;
}

Seitenrechteck& bildschirmSeite()
{
    static Seitenrechteck seite;
    return seite;
}

void resetBlattZustand()
{
    zeichenkontext() = Zeichenkontext{};
    bildschirmSeite() = Seitenrechteck{};
    zoomZustand() = ZoomZustand{};
    DruckerAktuell().clear();
}

namespace {

// The whole redraw on the surface z standing for the target; the failures of the content stay
// noted in the context's report.
bool zeichnen(int16_t ziel, platform::DrawingSurface& z)
{
    if (ziel != kZielDrucker && ziel != kZielBildschirm && ziel != kZielZwischenablage)
        return false;
    settings::Einstellungen& e = settings::einstellungen();
    Zeichenkontext& k = zeichenkontext();
    k.Fehler.zuruecksetzen();

    SeiteVorgabenSetzen();
    k.TwipsProCm = float(1440.0 / 2.54);
    k.Zeichenziel = &z;
    k.Ziel = ziel;
    if (ziel != kZielDrucker)
        quietly([&] { z.clear(); });
    quietly([&] { z.setDrawWidth(1); });
    quietly([&] { z.setFillStyle(platform::kFuellungTransparent); });

    if (ziel == kZielBildschirm) {
        Seitenrechteck& b = bildschirmSeite();
        bildschirmRechteck(b, k.TwipsProCm, z.scaleWidth(), z.scaleHeight());
        k.BlattLinks = b.Links;
        k.BlattRechts = b.Rechts;
        k.BlattOben = b.Oben;
        k.BlattUnten = b.Unten;
        k.BlattRand = b.Rand;
    } else {
        k.BlattLinks = 0;
        k.BlattOben = 0;
        k.BlattRechts = float(e.SeiteBreiteCm * double(k.TwipsProCm));
        k.BlattUnten = float(e.SeiteHoeheCm * double(k.TwipsProCm));
    }
    // The paper's width in twips rounded to single precision, as the paper rectangle holds it, so
    // that the scale on the printer and the clipboard picture is exactly 1 (the heading sizes
    // are whole points of the scaled size and would lose a point just below 1).
    const float papierBreite = float(double(e.SeiteBreiteCm) * k.TwipsProCm);
    k.Massstab = float((double(k.BlattRechts) - k.BlattLinks) / double(papierBreite));

    if (ziel == kZielBildschirm)
        bildschirmSeiteMalen(z, k);
    else if (ziel == kZielZwischenablage)
        quietly([&] { z.clear(); });

    // A picture too small to hold a page (a minimised window) shows the desk only.
    const bool seiteHatPlatz = std::isfinite(k.Massstab) && k.Massstab > 0.0f;
    if (seiteHatPlatz) {
        schriftenUndUrsprung(k, e);
        if (e.Ansicht == 1) {
            quietly([&] { z.setDrawWidth(1); });
            quietly([&] { z.setFillStyle(platform::kFuellungTransparent); });
            quietly([&] { z.setFontSize(k.SchriftBasis); });
            diagram::KoernungslinieZeichnen(k);
        } else if (e.Ansicht == 2) {
            DatenblattZeichnen(k);
        }
        quietly([&] { z.setFontSize(k.SchriftLegende); });
    }
    if (ziel == kZielDrucker)
        druckAbschluss(k);
    return true;
}

// Shows the drawing's first failure once, after the surface has finished.
QString kennwortVerlangt()
{
    return QStringLiteral("Der Druckserver verlangt ein Kennwort.\rDas Blatt ist nicht gedruckt worden.");
}

// Tells the user that the sheet did not reach the printer, and why.
void druckNichtGesendet(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

void melden(Fehleranzeige anzeige)
{
    zeichenkontext().Fehler.melden(anzeige == Fehleranzeige::Einmal);
}

} // namespace

bool BlattZeichnen(int16_t ziel, platform::DrawingSurface& z, Fehleranzeige anzeige)
{
    const bool gezeichnet = zeichnen(ziel, z);
    melden(anzeige);
    return gezeichnet;
}

bool BlattZeichnen(int16_t ziel, Fehleranzeige anzeige)
{
    Zeichenkontext& k = zeichenkontext();
    bool gezeichnet = false;
    // The message when a print job may not have reached the printer.
    QString nichtGesendet;
    switch (ziel) {
    case kZielDrucker: {
        SeiteVorgabenSetzen();
        Druckerdienst& dienst = druckerdienst();
        (void)takePasswordRequest();
        QPrinter* drucker = dienst.drucker(DruckerAktuell());
        if (drucker == nullptr) {
            // A printer whose description the server gives only for a password is not there.
            if (takePasswordRequest())
                druckNichtGesendet(kennwortVerlangt());
            return false;
        }
        JobOutcome ergebnis = JobOutcome::Sent;
        {
            // The job is sent through the printer service, which waits on the print server no
            // longer than its deadline.
            PainterSurface flaeche(
                *drucker, [&](const std::shared_ptr<QPainter>& painter) { ergebnis = dienst.senden(painter); });
            gezeichnet = flaeche.aktiv() && zeichnen(ziel, flaeche);
        }
        switch (ergebnis) {
        case JobOutcome::Sent: break;
        case JobOutcome::NoAnswer:
            nichtGesendet = QStringLiteral("Der Druckserver antwortet nicht.\rDas Blatt ist vielleicht nicht gedruckt "
                                           "worden.");
            break;
        case JobOutcome::PasswordWanted: nichtGesendet = kennwortVerlangt(); break;
        case JobOutcome::Refused:
            nichtGesendet = QStringLiteral("Der Druckserver hat den Druckauftrag abgelehnt.\rDas Blatt ist nicht "
                                           "gedruckt worden.");
            break;
        }
        if (!nichtGesendet.isEmpty())
            druckNichtGesendet(nichtGesendet);
        break;
    }
    case kZielBildschirm:
    case kZielZwischenablage: {
        Bildflaeche& bild = ziel == kZielBildschirm ? Grafik() : GrafikC();
        {
            PainterSurface flaeche(bild.bild());
            gezeichnet = flaeche.aktiv() && zeichnen(ziel, flaeche);
        }
        if (gezeichnet)
            bild.meldeNeuGezeichnet();
        break;
    }
    default: return false;
    }
    // The surface is gone with its painter; nothing may draw through the context any more.
    if (gezeichnet)
        k.Zeichenziel = nullptr;
    melden(anzeige);
    return gezeichnet && nichtGesendet.isEmpty();
}

} // namespace sheet
