#pragma once
// The data sheet's tests: the redraw fixture with the data sheet as the view, and a computed
// record with its texts filled in as a computation of a description leaves them.
#include "sheet/painter_surface.h"
#include "sheet/pictures.h"
#include "sheet/sheet_test_support.h"
#include "support/picture_checks.h"

#include <QImage>

namespace sheet::testing_support {

// Centimetres in twips.
inline double cm(double c)
{
    return c * 1440.0 / 2.54;
}

// Texts on the recording surface are 10 twips per character and point wide, 23 twips per
// point high.
inline constexpr double kZeichen = 10;
inline constexpr double kZeile = 23;

// A silty, gravelly sand with different estimates, computed, with names, descriptions,
// classification texts, method and a remark.
inline records::ProbenDatensatz beschrifteterDatensatz()
{
    records::ProbenDatensatz r = diagram::testing_support::sandMitSpanne();
    r.Name1.set(QStringLiteral("B 12/3"));
    r.Name2.set(QStringLiteral("4,50 - 6,20 m"));
    r.Petrographie.set(QStringLiteral("mS, fs, gs', u', fg'"));
    r.Vorbehandlung.set(QStringLiteral("mS,fs,gs',u',fg'"));
    r.ErkanntePetrographie.set(QStringLiteral("Mittelsand, feinsandig, schwach grobsandig"));
    r.DIN14688.set(QStringLiteral("fsa'csa'MSa"));
    r.Bodengruppe.set(QStringLiteral("SE"));
    r.Kornkennzahl.set(QStringLiteral("1162"));
    r.Wasserdurchlaessigkeit.set(QStringLiteral("durchlässig"));
    r.Verfahren.set(QStringLiteral("Beyer (1964)"));
    r.Programmhinweis.set(QStringLiteral("Die Ungleichförmigkeit liegt außerhalb des Gültigkeitsbereichs "
                                         "des Verfahrens nach Hazen; der kf-Wert ist nur ein Anhalt."));
    return r;
}

class DatenblattTest : public BlattTest {
protected:
    void SetUp() override
    {
        BlattTest::SetUp();
        e().Ansicht = 2;
    }

    // The clipboard's paper-scale page of the current record on a picture of 150 dpi, so that a
    // person can read the small texts, saved as `datei` in test-output/. Null when it could not
    // be drawn or saved, or when nothing was drawn on it (the failure is recorded).
    QImage seiteAlsBild(const char* datei)
    {
        Bildflaeche bildflaeche(QSize(1800, 1300), 150.0);
        {
            PainterSurface flaeche(bildflaeche.bild());
            const bool gezeichnet = BlattZeichnen(kZielZwischenablage, flaeche);
            EXPECT_TRUE(gezeichnet);
            if (!gezeichnet)
                return {};
        }
        kontext().Zeichenziel = nullptr;
        EXPECT_TRUE(meldungen.messages.isEmpty());
        const QImage bild = bildflaeche.bild();
        const bool gezeigt = testsupport::holdsADrawing(bild);
        EXPECT_TRUE(gezeigt) << datei << " is one plain colour";
        const bool gespeichert = bild.save(ausgabeOrdner() + "/" + datei);
        EXPECT_TRUE(gespeichert);
        return gezeigt && gespeichert ? bild : QImage();
    }
};

} // namespace sheet::testing_support
