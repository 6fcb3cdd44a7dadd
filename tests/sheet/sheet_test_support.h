#pragma once
// The redraw's tests: the diagram fixture (work file, default settings, recording surface) with
// the redraw state reset, and a printer service that prints into a PDF file or has no printer.
#include "diagram/diagram_test_support.h"
#include "sheet/page_settings.h"
#include "sheet/redraw.h"
#include "sheet/zoom_state.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>

namespace sheet::testing_support {

// A page rectangle (twips): left, right, top, bottom.
struct Rechteck {
    double l, r, o, u;
};

// The page rectangle of the drawing context, and the screen's own.
inline Rechteck rechteck(const Zeichenkontext& k)
{
    return {k.BlattLinks, k.BlattRechts, k.BlattOben, k.BlattUnten};
}
inline Rechteck seite()
{
    const Seitenrechteck& b = bildschirmSeite();
    return {b.Links, b.Rechts, b.Oben, b.Unten};
}

inline void gleich(const Rechteck& a, const Rechteck& b, double toleranz = 0.05)
{
    EXPECT_NEAR(a.l, b.l, toleranz);
    EXPECT_NEAR(a.r, b.r, toleranz);
    EXPECT_NEAR(a.o, b.o, toleranz);
    EXPECT_NEAR(a.u, b.u, toleranz);
}

// True when a pixel of the image inside the rectangle has exactly this colour.
inline bool hatFarbe(const QImage& bild, QColor farbe, QRect bereich)
{
    bereich = bereich.intersected(bild.rect());
    for (int y = bereich.top(); y <= bereich.bottom(); ++y)
        for (int x = bereich.left(); x <= bereich.right(); ++x)
            if (bild.pixelColor(x, y) == farbe)
                return true;
    return false;
}

class PdfDrucker : public Druckerdienst {
public:
    explicit PdfDrucker(const QString& pfad) : drucker_(QPrinter::HighResolution)
    {
        drucker_.setOutputFormat(QPrinter::PdfFormat);
        drucker_.setOutputFileName(pfad);
        drucker_.setPageSize(QPageSize(QPageSize::A4));
        drucker_.setPageOrientation(QPageLayout::Landscape);
        drucker_.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    QPrinter* drucker(const QString&) override { return vorhanden ? &drucker_ : nullptr; }
    QString aktuellerDruckerName() override { return vorhanden ? QStringLiteral("PDF-Drucker") : QString(); }

    bool vorhanden = true;

private:
    QPrinter drucker_;
};

// Installs a printer service for one test.
class DruckerInstalliert {
public:
    explicit DruckerInstalliert(Druckerdienst& d) { setDruckerdienst(&d); }
    ~DruckerInstalliert() { setDruckerdienst(nullptr); }
};

class BlattTest : public diagram::testing_support::DiagrammTest {
protected:
    void SetUp() override
    {
        DiagrammTest::SetUp();
        resetBlattZustand();
    }
    void TearDown() override
    {
        resetBlattZustand();
        DiagrammTest::TearDown();
    }

    // The zoom buttons and the pan as their handlers drive the redraw.
    void hineinzoomen(platform::DrawingSurface& f)
    {
        ZoomZustand& z = zoomZustand();
        z.ZoomVerschieben = 0;
        z.ZoomSchritt = -1;
        z.ZoomAktiv = -1;
        BlattZeichnen(kZielBildschirm, f);
        z.ZoomVerschieben = -1;
    }
    void herauszoomen(platform::DrawingSurface& f)
    {
        ZoomZustand& z = zoomZustand();
        z.ZoomSchritt = -1;
        z.ZoomHeraus = -1;
        z.ZoomVerschieben = 0;
        BlattZeichnen(kZielBildschirm, f);
        z.ZoomVerschieben = -1;
    }

    static QString ausgabeOrdner()
    {
        QString ordner = QStringLiteral(SILTAVO_TEST_OUTPUT_DIR);
        QDir().mkpath(ordner);
        return ordner;
    }

    Zeichenkontext& kontext() { return zeichenkontext(); }
};

} // namespace sheet::testing_support
