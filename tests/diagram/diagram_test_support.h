#pragma once
// A work file with one current record, the default settings and a recording surface with a
// drawing context as the redraw sets it for the printer (scale 1, A4 landscape), for the tests
// of the diagram and of the redraw.
#include "calc/record_calculation.h"
#include "diagram/drawing_context.h"
#include "platform/message_service.h"
#include "platform/recording_surface.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "settings/settings.h"
#include "support/computed_records.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <ostream>
#include <cmath>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace diagram::testing_support {

// Twips per cm as the drawing uses them.
inline const double kT = double(float(1440.0 / 2.54));

class DiagrammTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        ASSERT_TRUE(records::ArbeitsdateiOeffnen());
        druckerKontext();
    }
    void TearDown() override
    {
        records::resetZustand();
        settings::resetEinstellungen();
        records::ProbenPuffer() = records::ProbenDatensatz{};
    }

    // The context of the printer at scale 1 with the default settings.
    void druckerKontext(float massstab = 1.0f)
    {
        const settings::Einstellungen& e = settings::einstellungen();
        k = Zeichenkontext{};
        k.Zeichenziel = &flaeche;
        k.Ziel = kZielDrucker;
        k.TwipsProCm = float(1440.0 / 2.54);
        k.Massstab = massstab;
        k.AnfangX = float(e.DiagAnfangLinks * double(k.TwipsProCm) * massstab);
        k.AnfangY = float(e.DiagAnfangOben * double(k.TwipsProCm) * massstab);
        k.SchriftBasis = float(e.SchriftGrDiagramm * double(massstab));
        k.SchriftUeberschrift = std::max(1.0f, std::floor(float(e.SchriftGrDiagUeberschrift * double(massstab))));
        k.SchriftKopf = std::floor(float(e.SchriftGrDiagKopf * double(massstab)));
        k.SchriftLegende = float(e.SchriftGrLegende * double(massstab));
        k.SymbolRadius = float(e.SymbolGroesse / 2.0 * massstab);
        k.BlattRechts = float(e.SeiteBreiteCm * double(k.TwipsProCm));
        k.BlattUnten = float(e.SeiteHoeheCm * double(k.TwipsProCm));
    }

    // Writes the record as record 1 of the work file and makes it the current record.
    void aktuell(const records::ProbenDatensatz& r)
    {
        records::ProbenDatensatz kopie = r;
        kopie.Nr = 1;
        ASSERT_TRUE(records::Arbeitsdatei().write(1, kopie));
        records::zustand().AnzahlDatensaetze = 1;
        records::zustand().AktuellerDatensatz = 1;
    }

    settings::Einstellungen& e() { return settings::einstellungen(); }

    TempProgramFolder ordner;
    platform::RecordingMessageService meldungen;
    platform::ScopedMessageService meldungenInstalliert{meldungen};
    platform::RecordingSurface flaeche{16838.0, 11906.0};
    Zeichenkontext k;
};

// The default plot at scale 1 (twips): left edge 6 cm right of the page, top edge 5 cm down
// plus a hundredth of the height, 18 x 9 cm.
inline constexpr double kX0 = 3401.575;
inline constexpr double kY0 = 2885.669;
inline constexpr double kW = 10204.725;
inline constexpr double kH = 5102.362;

// x of a diameter on the default logarithmic abscissa 0.001 ... 100 mm.
inline double xDefault(double d)
{
    return kX0 + (std::log10(d) + 3.0) * kW / 5.0;
}

// The lines of the surface from (x1, y1) to (x2, y2), either way round, to 0.05 twips.
inline QList<platform::Primitive> linienZwischen(const platform::RecordingSurface& f, double x1, double y1, double x2,
                                                 double y2)
{
    const auto nah = [](double a, double b) { return std::fabs(a - b) <= 0.05; };
    QList<platform::Primitive> result;
    for (const platform::Primitive& p : f.of(platform::Primitive::Art::Line)) {
        const bool hin = nah(p.x1, x1) && nah(p.y1, y1) && nah(p.x2, x2) && nah(p.y2, y2);
        const bool her = nah(p.x1, x2) && nah(p.y1, y2) && nah(p.x2, x1) && nah(p.y2, y1);
        if (hin || her)
            result.append(p);
    }
    return result;
}

// The texts printed, in order.
inline QStringList gedruckteTexte(const platform::RecordingSurface& f)
{
    QStringList texte;
    for (const platform::Primitive& p : f.texts())
        texte << p.text;
    return texte;
}

} // namespace diagram::testing_support
