#include "sheet/page_settings.h"

#include "platform/service_slot.h"
#include "sheet/print_server.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace sheet {

namespace {

void systemDruckerFreigeben();

// The printer object last handed out; released with the application, before the printing
// system it belongs to goes away. Shared with a thread that sends its job or made it and was
// not waited for: that thread frees it when it is done.
std::shared_ptr<QPrinter>& systemDrucker()
{
    static std::shared_ptr<QPrinter> drucker;
    static const bool freigabe = (qAddPostRoutine(systemDruckerFreigeben), true);
    (void)freigabe;
    return drucker;
}

void systemDruckerFreigeben()
{
    systemDrucker().reset();
}

// A printer object for the printer; making it asks the print server (its description and
// paper sizes), so it is made on the thread of a question.
std::shared_ptr<QPrinter> druckerObjekt(const QPrinterInfo& info)
{
    auto drucker = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    // The sheet places itself on the paper (its frame 2 cm from the edges): the painter starts
    // at the paper's corner, not inside margins the printer object would keep.
    drucker->setFullPage(true);
    // The job's title in the printer's queue.
    drucker->setDocName(QStringLiteral("NRV-Siltavo"));
    return drucker;
}

// The Qt page size of a paper-size code; nothing for a code no printer here has.
std::optional<QPageSize::PageSizeId> seitenformat(int16_t code)
{
    switch (code) {
    case 8: return QPageSize::A3;
    case 9: return QPageSize::A4;
    case 11: return QPageSize::A5;
    case 24: return QPageSize::AnsiC;
    case 25: return QPageSize::AnsiD;
    case 26: return QPageSize::AnsiE;
    // Driver-defined codes: the further ISO sizes.
    case 257: return QPageSize::A2;
    case 269: return QPageSize::A1;
    case 270: return QPageSize::A0;
    default: return std::nullopt;
    }
}

// A printer as the printer support knows it, with the paper sizes it has and, when one was
// asked for, a new printer object for it.
struct Druckerinfo {
    QPrinterInfo info;
    QList<QPageSize> formate;
    std::shared_ptr<QPrinter> drucker;
    // The server wanted a password for some of it.
    bool kennwort = false;
};

// The printers of the system, through Qt's printer support (CUPS on Linux). The current printer
// is one printer object, made anew when another printer becomes current. Qt waits on the print
// server without end: every question to it is asked through askPrinterSupport() and waited for
// no longer than the deadline. A question that did not answer in time makes the server silent:
// no further question goes to Qt, and the service answers as one with no printer, until the page
// setup finds the server answering again (serverAnswers()).
class SystemDrucker : public Druckerdienst {
public:
    QPrinter* drucker(const QString& name) override
    {
        QString gewaehlt = name;
        if (gewaehlt.isEmpty())
            gewaehlt = frage<QString>([] { return QPrinterInfo::defaultPrinterName(); }).value_or(QString());
        if (!aktuellMachen(gewaehlt))
            return nullptr;
        const settings::Einstellungen& e = settings::einstellungen();
        setAusrichtung(e.Ausrichtung);
        // A code the printer does not have leaves its paper as it is.
        setPapierCode(e.PapierGroesse);
        return systemDrucker().get();
    }

    // Asked of the printing system once per run: every redraw asks while no printer is known,
    // and the live pan redraws on every mouse move. While the server is silent nothing is asked,
    // and the question stays open for a later redraw.
    QString aktuellerDruckerName() override
    {
        if (!gefragt_) {
            if (std::optional<QString> name = frage<QString>([] { return QPrinterInfo::defaultPrinterName(); })) {
                name_ = *name;
                gefragt_ = true;
            }
        }
        return name_;
    }

    QStringList druckerNamen() override
    {
        return frage<QStringList>([] { return QPrinterInfo::availablePrinterNames(); }).value_or(QStringList());
    }

    bool aktuellMachen(const QString& name) override
    {
        if (name.isEmpty())
            return false;
        std::shared_ptr<QPrinter>& drucker = systemDrucker();
        const bool neu = !drucker || drucker->printerName() != name;
        // The printer, its paper sizes and a printer object for it when it becomes current are
        // asked together: all of them need the printer's description from the server.
        std::optional<Druckerinfo> gefunden = frage<Druckerinfo>([name, neu] {
            Druckerinfo d{QPrinterInfo::printerInfo(name), {}, nullptr};
            if (d.info.isNull() || d.info.printerName() != name)
                return d;
            d.formate = d.info.supportedPageSizes();
            if (neu)
                d.drucker = druckerObjekt(d.info);
            d.kennwort = serverAnswerOnThisThread() == ServerAnswer::PasswordWanted;
            return d;
        });
        // A description the server gave only for a password is none: the printer has no paper.
        if (!gefunden || gefunden->kennwort || gefunden->info.isNull() || gefunden->info.printerName() != name)
            return false;
        if (neu)
            drucker = std::move(gefunden->drucker);
        formate_ = gefunden->formate;
        name_ = name;
        gefragt_ = true;
        return true;
    }

    bool setPapierCode(int16_t code) override
    {
        QPrinter* drucker = systemDrucker().get();
        const std::optional<QPageSize::PageSizeId> format = seitenformat(code);
        if (drucker == nullptr || !format)
            return false;
        const bool hatFormat =
            std::any_of(formate_.begin(), formate_.end(), [&](const QPageSize& p) { return p.id() == *format; });
        return hatFormat && drucker->setPageSize(QPageSize(*format));
    }

    bool seiteMessen(double& breite, double& hoehe) override
    {
        const QPrinter* drucker = systemDrucker().get();
        if (drucker == nullptr)
            return false;
        // The whole sheet of paper in points (1/72 inch), 20 twips each.
        const QRectF seite = drucker->pageLayout().fullRect(QPageLayout::Point);
        if (seite.isEmpty())
            return false;
        breite = seite.width() * 20.0;
        hoehe = seite.height() * 20.0;
        return true;
    }

    void setAusrichtung(int16_t ausrichtung) override
    {
        if (QPrinter* drucker = systemDrucker().get())
            drucker->setPageOrientation(ausrichtung == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    }

    void setKopien(int kopien) override
    {
        if (QPrinter* drucker = systemDrucker().get())
            drucker->setCopyCount(kopien);
    }

    JobOutcome senden(const std::shared_ptr<QPainter>& painter) override
    {
        // The printer object goes along: should the sending outlast the deadline, the thread that
        // sends keeps it until it is done, and the next print makes a new one. Qt's printer
        // support sends the job as the painter ends, so the server's answer to it is read on
        // that thread right after.
        std::shared_ptr<QPrinter> drucker = systemDrucker();
        auto antwort = std::make_shared<ServerAnswer>(ServerAnswer::Taken);
        if (finishesWithin(
                [painter, drucker, antwort] {
                    painter->end();
                    *antwort = serverAnswerOnThisThread();
                },
                printServerDeadlineMs())) {
            switch (*antwort) {
            case ServerAnswer::Taken: return JobOutcome::Sent;
            case ServerAnswer::PasswordWanted: return JobOutcome::PasswordWanted;
            case ServerAnswer::Refused: return JobOutcome::Refused;
            }
        }
        systemDrucker().reset();
        stumm_ = true;
        return JobOutcome::NoAnswer;
    }

    bool serverAnswers() override
    {
        stumm_ = !printServerAnswers();
        return !stumm_;
    }

    bool serverSilent() override { return stumm_; }

private:
    // A question to Qt's printer support, asked with the deadline; nothing while the server is
    // silent. One that did not answer in time makes it silent.
    template <typename Answer>
    std::optional<Answer> frage(std::function<Answer()> question)
    {
        if (stumm_)
            return std::nullopt;
        std::optional<Answer> antwort = askPrinterSupport(std::move(question));
        stumm_ = !antwort;
        return antwort;
    }

    bool stumm_ = false;
    QString name_;
    bool gefragt_ = false;
    // The paper sizes of the current printer, asked when it became current.
    QList<QPageSize> formate_;
};

} // namespace

JobOutcome Druckerdienst::senden(const std::shared_ptr<QPainter>& painter)
{
    painter->end();
    return JobOutcome::Sent;
}

QString& DruckerAktuell()
{
    static QString name;
    return name;
}

Druckerdienst& druckerdienst()
{
    return platform::serviceInForce<Druckerdienst, SystemDrucker>();
}

std::unique_ptr<Druckerdienst> systemDruckerdienst()
{
    return std::make_unique<SystemDrucker>();
}

void setDruckerdienst(Druckerdienst* dienst)
{
    platform::installService(dienst);
}

void SeiteVorgabenSetzen()
{
    settings::Einstellungen& e = settings::einstellungen();
    const auto a4Hochformat = [&] {
        e.PapierFormat = QStringLiteral("A4");
        e.Ausrichtung = 1;
        e.PapierGroesse = 9;
    };
    if (e.SeiteHoeheCm == 0.0f) {
        e.SeiteHoeheCm = 29.7f;
        a4Hochformat();
    }
    if (e.SeiteBreiteCm == 0.0f) {
        e.SeiteBreiteCm = 21.0f;
        a4Hochformat();
    }
    if (DruckerAktuell().isEmpty())
        DruckerAktuell() = druckerdienst().aktuellerDruckerName();
}

} // namespace sheet
