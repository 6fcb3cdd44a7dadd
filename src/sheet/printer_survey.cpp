/*
 * Tries each listed paper code on every printer that can be made current, measures the resulting
 * page and recognises its format from windows in millimetres. A format is recorded once per
 * printer, as one entry across five parallel lists that share an index. Making the printer
 * current, setting the code and measuring must stay in this order, because each step relies on
 * what the one before set in the printer service.
 */
#include "sheet/printer_survey.h"

#include "calc/progress_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "sheet/page_settings.h"

#include <QStringList>

namespace sheet {

const std::array<Papierformat, 6>& Papierformate()
{
    static const std::array<Papierformat, 6> tabelle{{
        {"A5 148,5 x 210 mm", 147, 149, 209, 211},
        {"A4 210 x 297 mm", 209, 211, 296, 298},
        {"A3 297 x 420 mm", 296, 298, 419, 431},
        {"A2 420 x 594 mm", 419, 431, 558, 595},
        {"A1 594 x 840 mm", 558, 595, 839, 863},
        {"A0 840 x 1188 mm", 839, 863, 1117, 1189},
    }};
    return tabelle;
}

QString PapierformatErkennen(float breiteMm, float hoeheMm)
{
    // The width windows do not overlap, so at most one row matches. A landscape A4 page, 297 x
    // 210, passes the A3 width but fails its height of 419 to 431, and the text stays empty.
    for (const Papierformat& f : Papierformate()) {
        if (breiteMm >= f.breiteVon && breiteMm <= f.breiteBis && hoeheMm >= f.hoeheVon && hoeheMm <= f.hoeheBis)
            return QString::fromUtf8(f.text);
    }
    return {};
}

void DruckerPruefen()
{
    records::Programmzustand& z = records::zustand();
    calc::ProgressService& verlauf = calc::progressService();
    Druckerdienst& dienst = druckerdienst();
    const QString titel = records::ProgrammTitel() + QStringLiteral(" prüft Drucker");
    // Pending events are let through once per printer; no command starts meanwhile.
    calc::BusyGuard beschaeftigt;
    verlauf.load();
    verlauf.setCaption(titel);
    verlauf.show();

    // The lists hold entries 1 to 1000; further entries are not kept.
    const auto platz = [&](int n) {
        // All five lists need room, since one entry fills the same index in each.
        return n < z.DruckerName.size() && n < z.PapierFormatText.size() && n < z.PapierBreiteMm.size()
               && n < z.PapierHoeheMm.size() && n < z.PapierGroesseCode.size();
    };
    int n = 0;
    for (const QString& name : dienst.druckerNamen()) {
        if (!dienst.aktuellMachen(name))
            continue;
        verlauf.setCaption(titel);
        verlauf.show();
        verlauf.setLabel(name.trimmed());
        verlauf.processEvents();

        QStringList erfasst; // the formats recorded for this printer
        for (int16_t code : kGepruefteCodes) {
            if (!dienst.setPapierCode(code))
                continue;
            double breite = 0, hoehe = 0;
            if (!dienst.seiteMessen(breite, hoehe))
                continue;
            // The page in whole twips, then millimetres as 32-bit floats.
            const float w = float(platform::toInt32(breite) / kTwipsProMm);
            const float h = float(platform::toInt32(hoehe) / kTwipsProMm);
            // A page of 11906 x 16838 twips gives about 209.98 x 296.97 mm, hence A4.
            const QString format = PapierformatErkennen(w, h);
            if (format.isEmpty() || erfasst.contains(format))
                continue;
            if (!platz(n + 1))
                continue;
            // Raised before writing, so the first entry lands at index 1 and index 0 is left
            // alone.
            ++n;
            z.DruckerName[n] = name;
            z.PapierFormatText[n] = format;
            z.PapierBreiteMm[n] = w;
            z.PapierHoeheMm[n] = h;
            z.PapierGroesseCode[n] = code;
            erfasst << format;
        }
    }
    verlauf.unload();
}

} // namespace sheet
