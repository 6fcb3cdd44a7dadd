#include "sheet/page_settings.h"

#include "platform/service_slot.h"
#include "sheet/print_server.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace sheet {

namespace {

// The printer object last handed out; released with the application, before the printing
// system it belongs to goes away.
std::unique_ptr<QPrinter>& systemDrucker()
{
    static std::unique_ptr<QPrinter> drucker;
    return drucker;
}

void systemDruckerFreigeben()
{
    systemDrucker().reset();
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

// The printers of the system, through Qt's printer support (CUPS on Linux). The current printer
// is one printer object, made anew when another printer becomes current. Qt waits on the print
// server without end: before every question while it answers, and anew whenever the page setup
// asks serverAnswers(), the server is asked with a deadline; while it does not answer, no question
// goes to Qt and the service answers as one with no printer.
class SystemDrucker : public Druckerdienst {
public:
    QPrinter* drucker(const QString& name) override
    {
        if (!antwortet() || !aktuellMachen(name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name))
            return nullptr;
        const settings::Einstellungen& e = settings::einstellungen();
        setAusrichtung(e.Ausrichtung);
        // A code the printer does not have leaves its paper as it is.
        setPapierCode(e.PapierGroesse);
        return systemDrucker().get();
    }

    // Asked of the printing system once per run: every redraw asks while no printer is known,
    // and the live pan redraws on every mouse move.
    QString aktuellerDruckerName() override
    {
        if (!gefragt_) {
            name_ = antwortet() ? QPrinterInfo::defaultPrinterName() : QString();
            gefragt_ = true;
        }
        return name_;
    }

    QStringList druckerNamen() override { return antwortet() ? QPrinterInfo::availablePrinterNames() : QStringList(); }

    bool aktuellMachen(const QString& name) override
    {
        if (name.isEmpty() || !antwortet())
            return false;
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull() || info.printerName() != name)
            return false;
        std::unique_ptr<QPrinter>& drucker = systemDrucker();
        if (!drucker || drucker->printerName() != info.printerName()) {
            if (!drucker)
                qAddPostRoutine(systemDruckerFreigeben);
            drucker = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            // The sheet places itself on the paper (its frame 2 cm from the edges): the painter
            // starts at the paper's corner, not inside margins the printer object would keep.
            drucker->setFullPage(true);
            // The job's title in the printer's queue.
            drucker->setDocName(QStringLiteral("NRV-Siltavo"));
        }
        name_ = info.printerName();
        gefragt_ = true;
        return true;
    }

    bool setPapierCode(int16_t code) override
    {
        QPrinter* drucker = systemDrucker().get();
        const std::optional<QPageSize::PageSizeId> format = seitenformat(code);
        if (drucker == nullptr || !format || !antwortet())
            return false;
        const QList<QPageSize> vorhanden = QPrinterInfo(*drucker).supportedPageSizes();
        const bool hatFormat = std::any_of(vorhanden.begin(), vorhanden.end(),
                                           [&](const QPageSize& p) { return p.id() == *format; });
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

    bool serverAnswers() override
    {
        server_ = printServerAnswers() ? Server::Answers : Server::Silent;
        return server_ == Server::Answers;
    }

private:
    // Whether the print server answers before a question goes to Qt. A server that did not
    // answer is not asked again until the page setup asks (serverAnswers()); one that answered is
    // asked again before every question, so that a server gone silent since holds no window.
    bool antwortet()
    {
        if (server_ != Server::Silent)
            serverAnswers();
        return server_ == Server::Answers;
    }

    enum class Server { Unasked, Answers, Silent };
    Server server_ = Server::Unasked;
    QString name_;
    bool gefragt_ = false;
};

} // namespace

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
