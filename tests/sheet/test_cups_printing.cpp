// Printing the data sheet and the diagram of a computed record on the real CUPS PDF queue through
// the page setup: one page of the chosen format and orientation, holding the record's name and
// its kf value.
#include "platform/numbers.h"
#include "sheet/page_setup.h"
#include "sheet/printer_test_support.h"
#include "sheet/screen_test_support.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

using namespace sheet;
using namespace sheet::testing_support;

namespace {

// The PDF file of the job whose title holds `titel`, once the queue has finished writing it;
// empty when it has not come by the deadline of the outside waits (a busy machine only makes the
// queue's filters take longer, far below that).
QString warteAufPdf(const QString& ordner, const QString& titel)
{
    const QDeadlineTimer frist = testsupport::outsideWaitDeadline();
    qint64 letzteGroesse = -1;
    while (!frist.hasExpired()) {
        const QFileInfoList dateien = QDir(ordner).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QFileInfo& f : dateien) {
            if (!f.fileName().contains(titel))
                continue;
            // Written completely: the size no longer changes and the file ends the PDF.
            if (f.size() > 0 && f.size() == letzteGroesse
                && !werkzeug(QStringLiteral("pdfinfo"), {f.filePath()}).isEmpty())
                return f.filePath();
            letzteGroesse = f.size();
        }
        QThread::msleep(300);
    }
    return {};
}

// The share of the page's words of four or more characters whose box is taller than wide: text
// that runs up the page.
double anteilSenkrecht(const QString& pdf)
{
    const QString bbox = werkzeug(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression wort(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">[^<]{4,}</word>"));
    int senkrecht = 0, alle = 0;
    for (auto it = wort.globalMatch(bbox); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double breite = m.captured(3).toDouble() - m.captured(1).toDouble();
        const double hoehe = m.captured(4).toDouble() - m.captured(2).toDouble();
        ++alle;
        if (hoehe > breite)
            ++senkrecht;
    }
    return alle > 0 ? double(senkrecht) / alle : -1.0;
}

// Where the long straight lines of a page lie, in cm from the page's left and top edges: the
// page is rendered at 144 dpi (pdftoppm) and a run of columns (or rows) whose dark pixels cover
// at least `mindestCm` is one line, given by its middle.
struct Linien {
    QList<double> senkrecht;  // cm from the left edge
    QList<double> waagerecht; // cm from the top edge
    double breiteCm = 0, hoeheCm = 0;
};

Linien langeLinien(const QString& pdf, const QString& ordner, double mindestCm)
{
    const QString stamm = ordner + QStringLiteral("/frame_measure");
    QFile::remove(stamm + QStringLiteral(".pgm"));
    werkzeug(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"),
                                          QStringLiteral("-singlefile"), pdf, stamm});
    const QImage bild(stamm + QStringLiteral(".pgm"));
    QFile::remove(stamm + QStringLiteral(".pgm"));
    Linien l;
    if (bild.isNull())
        return l;
    const double pixelProCm = 144.0 / 2.54;
    l.breiteCm = bild.width() / pixelProCm;
    l.hoeheCm = bild.height() / pixelProCm;
    const QImage grau = bild.convertToFormat(QImage::Format_Grayscale8);
    const int mindest = int(mindestCm * pixelProCm);
    auto sammeln = [&](int anzahl, auto dunkleProLinie) {
        QList<double> lagen;
        int anfang = -1;
        for (int i = 0; i <= anzahl; ++i) {
            const bool lang = i < anzahl && dunkleProLinie(i) >= mindest;
            if (lang && anfang < 0)
                anfang = i;
            if (!lang && anfang >= 0) {
                lagen << ((anfang + i - 1) / 2.0 + 0.5) / pixelProCm;
                anfang = -1;
            }
        }
        return lagen;
    };
    l.senkrecht = sammeln(grau.width(), [&](int x) {
        int n = 0;
        for (int y = 0; y < grau.height(); ++y)
            n += grau.constScanLine(y)[x] < 128 ? 1 : 0;
        return n;
    });
    l.waagerecht = sammeln(grau.height(), [&](int y) {
        int n = 0;
        const uchar* zeile = grau.constScanLine(y);
        for (int x = 0; x < grau.width(); ++x)
            n += zeile[x] < 128 ? 1 : 0;
        return n;
    });
    return l;
}

class CupsDruck : public BildTest { };

} // namespace

TEST_F(CupsDruck, TheDataSheetAndDiagramOfAComputedRecordPrintAsOnePageOfTheChosenFormatAndOrientation)
{
    const QString ordner = pdfAusgabeOrdner();
    if (ordner.isEmpty())
        GTEST_SKIP() << ohneWarteschlange("printing on a real printer");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed; the printed PDF cannot be read.";
    const TestDruckserver server;
    ASSERT_TRUE(server.bekannt()) << server.zuRichtenMit();

    records::ProbenDatensatz r = diagram::testing_support::sandMitSpanne();
    r.Name1.set(QStringLiteral("Brunnen B7"));
    r.Name2.set(QStringLiteral("Teufe 12 m"));
    aktuell(r);
    // The data sheet prints its header and tables from the record buffer as it stands.
    records::ProbenPuffer() = r;
    const QString kf = platform::formatScientific(r.kf, 2);

    struct Case {
        int16_t ansicht; // 2 the data sheet, 1 the diagram
        QString papier;
        int16_t ausrichtung;
        QString seite; // pdfinfo's page size: the paper, always upright
    };
    const Case cases[] = {
        {2, kA4, 2, QStringLiteral("595 x 842 pts (A4)")},
        {2, kA3, 1, QStringLiteral("842 x 1191 pts (A3)")},
        {1, kA5, 1, QStringLiteral("421 x 595 pts (A5)")},
    };
    SeiteneinrichtungVorbereiten(kModusDrucken);
    ASSERT_TRUE(DruckerListe().contains(kPdfWarteschlange))
        << "the marker " << kWarteschlangenMarke.toStdString() << " is there, but the CUPS server lists no queue";
    for (const Case& c : cases) {
        SCOPED_TRACE((c.papier + QStringLiteral(" view %1").arg(c.ansicht)).toStdString());
        e().Ansicht = c.ansicht;
        // A title of its own names the job's file in the queue's folder.
        const QString titel = QStringLiteral("siltavo-test-%1-%2-%3-%4")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentMSecsSinceEpoch())
                                  .arg(c.ansicht)
                                  .arg(c.ausrichtung);
        ASSERT_TRUE(druckerdienst().aktuellMachen(kPdfWarteschlange));
        druckerdienst().drucker(kPdfWarteschlange)->setDocName(titel);

        SeiteneinrichtungVorbereiten(kModusDrucken);
        SeiteneinrichtungUebernehmen({kPdfWarteschlange, c.papier, c.ausrichtung, QStringLiteral("1")});
        SeiteneinrichtungAbschliessen();
        EXPECT_TRUE(meldungen.messages.isEmpty());

        const QString pdf = warteAufPdf(ordner, titel);
        ASSERT_FALSE(pdf.isEmpty()) << "the PDF file of the job \"" << titel.toStdString() << "\" did not come into "
                                    << ordner.toStdString() << " within "
                                    << testsupport::outsideWaitText().toStdString();
        const QString info = werkzeug(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:       ") + c.seite)) << info.toStdString();
        // Landscape comes on upright paper with the sheet turned: its words run up the page.
        const double senkrecht = anteilSenkrecht(pdf);
        if (c.ausrichtung == 2)
            EXPECT_GT(senkrecht, 0.9);
        else
            EXPECT_LT(senkrecht, 0.1);

        if (c.ansicht == 2 && c.papier == kA4 && c.ausrichtung == 2) {
            // The sheet is printed on the full page: its frame (26 x 18 cm) starts exactly 2 cm
            // from the left and top edges of the landscape sheet. The sheet lies turned on the
            // upright paper, its words running up: its top edge is the paper's left edge, its
            // left edge the paper's bottom edge. The frame's long lines: the top, the header's
            // bottom and the bottom edge (up the paper), the side edges and the divider of the
            // right-hand table (across it).
            const Linien l = langeLinien(pdf, ausgabeOrdner(), 15.0);
            ASSERT_NEAR(l.breiteCm, 21.0, 0.01);
            ASSERT_NEAR(l.hoeheCm, 29.7, 0.01);
            ASSERT_EQ(l.senkrecht.size(), 3) << ::testing::PrintToString(l.senkrecht);
            ASSERT_EQ(l.waagerecht.size(), 3) << ::testing::PrintToString(l.waagerecht);
            EXPECT_NEAR(l.senkrecht.front(), 2.0, 0.03) << "frame's top edge from the sheet's top";
            EXPECT_NEAR(l.senkrecht.back(), 20.0, 0.03) << "frame's bottom edge";
            EXPECT_NEAR(l.hoeheCm - l.waagerecht.back(), 2.0, 0.03) << "frame's left edge from the sheet's left";
            EXPECT_NEAR(l.hoeheCm - l.waagerecht.front(), 28.0, 0.03) << "frame's right edge";
        }

        const QString text = werkzeug(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Brunnen B7"))) << text.toStdString();
        EXPECT_TRUE(text.contains(kf)) << kf.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Erstellt mit"))) << text.toStdString();
        // The print goes to the test output; the queue's folder keeps nothing of the test.
        const QString kopie =
            ausgabeOrdner()
            + QStringLiteral("/printed_%1_%2_%3.pdf")
                  .arg(c.ansicht == 2 ? QStringLiteral("data_sheet") : QStringLiteral("diagram"), c.papier.left(2),
                       c.ausrichtung == 1 ? QStringLiteral("portrait") : QStringLiteral("landscape"));
        QFile::remove(kopie);
        QFile::copy(pdf, kopie);
        QFile::remove(pdf);
    }
}
