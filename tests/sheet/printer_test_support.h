#pragma once
// Printers for the tests of the survey, the page setup and printing: installed printers by name,
// each with the page (twips) it reports per accepted paper-size code; every call is logged, and
// the sheet prints into one PDF file. Also the real CUPS queue of the tests.
#include "sheet/page_settings.h"
#include "sheet/sheet_test_support.h"
#include "support/outside_wait.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace sheet::testing_support {

// The format texts of the printer survey.
inline const QString kA5 = QStringLiteral("A5 148,5 x 210 mm");
inline const QString kA4 = QStringLiteral("A4 210 x 297 mm");
inline const QString kA3 = QStringLiteral("A3 297 x 420 mm");
inline const QString kA2 = QStringLiteral("A2 420 x 594 mm");
inline const QString kA1 = QStringLiteral("A1 594 x 840 mm");
inline const QString kA0 = QStringLiteral("A0 840 x 1188 mm");

// Twips of a length in mm as the printers report it (56.7 twips per mm).
inline double twipsAusMm(double mm)
{
    return mm * 56.7;
}

class TestDrucker : public Druckerdienst {
public:
    struct Eintrag {
        QString name;
        std::map<int16_t, QSizeF> seiten; // accepted code -> page in twips
    };

    explicit TestDrucker(const QString& pdfPfad = {}) : pdf_(QPrinter::HighResolution)
    {
        pdf_.setOutputFormat(QPrinter::PdfFormat);
        pdf_.setOutputFileName(pdfPfad);
        pdf_.setPageMargins(QMarginsF(0, 0, 0, 0));
    }

    // A printer with every code giving the page of `mm` (width x height).
    void hinzufuegen(const QString& name, const std::map<int16_t, QSizeF>& seitenMm)
    {
        Eintrag e{name, {}};
        for (const auto& [code, mm] : seitenMm)
            e.seiten[code] = QSizeF(twipsAusMm(mm.width()), twipsAusMm(mm.height()));
        drucker_.push_back(e);
    }

    QPrinter* drucker(const QString& name) override
    {
        if (!aktuellMachen(name.isEmpty() && !drucker_.empty() ? drucker_.front().name : name))
            return nullptr;
        protokoll << QStringLiteral("drucken ") + aktuell;
        pdf_.setPageOrientation(ausrichtung == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
        return &pdf_;
    }
    QString aktuellerDruckerName() override
    {
        ++namensfragen;
        return aktuell.isEmpty() && !drucker_.empty() && !ohneStandard ? drucker_.front().name : aktuell;
    }
    bool serverAnswers() override
    {
        ++serverfragen;
        return !stumm;
    }
    bool serverSilent() override { return stumm || verstummt; }
    QStringList druckerNamen() override
    {
        if (verstummt)
            return {};
        QStringList namen;
        for (const Eintrag& e : drucker_)
            namen << e.name;
        return namen;
    }
    bool aktuellMachen(const QString& name) override
    {
        if (verstummt)
            return false;
        for (const Eintrag& e : drucker_) {
            if (e.name == name) {
                aktuell = name;
                protokoll << QStringLiteral("aktuell ") + name;
                return true;
            }
        }
        return false;
    }
    bool setPapierCode(int16_t c) override
    {
        const Eintrag* e = eintrag();
        if (e == nullptr || e->seiten.count(c) == 0)
            return false;
        code = c;
        protokoll << QStringLiteral("code %1").arg(c);
        return true;
    }
    bool seiteMessen(double& breite, double& hoehe) override
    {
        const Eintrag* e = eintrag();
        if (e == nullptr || e->seiten.count(code) == 0)
            return false;
        breite = e->seiten.at(code).width();
        hoehe = e->seiten.at(code).height();
        return true;
    }
    void setAusrichtung(int16_t a) override
    {
        ausrichtung = a;
        protokoll << QStringLiteral("ausrichtung %1").arg(a);
    }
    void setKopien(int k) override
    {
        kopien = k;
        protokoll << QStringLiteral("kopien %1").arg(k);
    }

    QString aktuell;
    int16_t code = 0;
    int16_t ausrichtung = 2;
    int kopien = 1;
    int namensfragen = 0;
    // The system names no default printer: the current printer stays unnamed until one is made current.
    bool ohneStandard = false;
    // The print server does not answer (the service's own printers stay as they are).
    bool stumm = false;
    // The print server answers the check and no question to the printers since (the system's
    // printers then answer as with none installed).
    bool verstummt = false;
    int serverfragen = 0;
    QStringList protokoll;

private:
    const Eintrag* eintrag() const
    {
        for (const Eintrag& e : drucker_)
            if (e.name == aktuell)
                return &e;
        return nullptr;
    }
    std::vector<Eintrag> drucker_;
    QPrinter pdf_;
};

// The CUPS queue that scripts/print_queue.sh sets up (scripts/test.sh runs it).
inline const QString kPdfWarteschlange = QStringLiteral("Siltavo-PDF");

// The marker the script leaves in the build folder only when a job printed through the queue
// arrived as a PDF file: its first line the queue's output folder, its second the socket of the
// test command's CUPS server.
inline const QString kWarteschlangenMarke = QStringLiteral(SILTAVO_PRINT_QUEUE_MARKER);

// The marker's line `index`, or empty without the marker.
inline QString markenZeile(int index)
{
    QFile marke(kWarteschlangenMarke);
    if (!marke.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(marke.readAll()).split(u'\n').value(index).trimmed();
}

// The folder the queue's PDF files go to, as the marker names it; empty without the marker: then
// the printing tests skip.
inline QString pdfAusgabeOrdner()
{
    return markenZeile(0);
}

// Points the printing of the calling thread (and so of the questions the program puts to Qt's
// printer support from it) at the test command's CUPS server for the life of the object. Every
// other test reaches no print server: the test main points the printing system at a socket that
// is not there, which this restores at the end.
class TestDruckserver {
public:
    TestDruckserver() : socket_(markenZeile(1).toLocal8Bit())
    {
        if (!socket_.isEmpty())
            cupsSetServer(socket_.constData());
    }
    ~TestDruckserver() { cupsSetServer(nullptr); }
    TestDruckserver(const TestDruckserver&) = delete;
    TestDruckserver& operator=(const TestDruckserver&) = delete;
    // False when the marker names no server (one left by an earlier version of the set-up).
    bool bekannt() const { return !socket_.isEmpty(); }
    std::string zuRichtenMit() const
    {
        return "the marker " + kWarteschlangenMarke.toStdString()
               + " names no CUPS server: run scripts/print_queue.sh again";
    }

private:
    QByteArray socket_;
};

// Why a printing test skips, naming what it does not test.
inline std::string ohneWarteschlange(const char* wasNicht)
{
    return "No working CUPS queue \"Siltavo-PDF\": scripts/print_queue.sh left no marker "
           + kWarteschlangenMarke.toStdString() + " (its output says why); " + wasNicht + " is not tested.";
}

// The output of a command line tool (pdfinfo, pdftotext), or empty when it does not run or
// fails. One that has not ended at the deadline of the outside waits fails the test, named.
inline QString werkzeug(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!testsupport::endsBefore(p, testsupport::outsideWaitDeadline())) {
        ADD_FAILURE() << programm.toStdString() << " " << argumente.join(u' ').toStdString() << " did not end within "
                      << testsupport::outsideWaitText().toStdString();
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace sheet::testing_support
