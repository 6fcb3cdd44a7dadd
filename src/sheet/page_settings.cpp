#include "sheet/page_settings.h"

#include "settings/settings.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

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

// The printers of the system, through Qt's printer support (CUPS on Linux).
class SystemDrucker : public Druckerdienst {
public:
    QPrinter* drucker(const QString& name) override
    {
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        std::unique_ptr<QPrinter>& drucker = systemDrucker();
        if (!drucker) {
            drucker = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            qAddPostRoutine(systemDruckerFreigeben);
        } else if (drucker->printerName() != info.printerName()) {
            drucker = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        }
        drucker->setPageOrientation(settings::einstellungen().Ausrichtung == 1 ? QPageLayout::Portrait
                                                                                : QPageLayout::Landscape);
        return drucker.get();
    }

    // Asked of the printing system once per run: every redraw asks while no printer is known,
    // and the live pan redraws on every mouse move.
    QString aktuellerDruckerName() override
    {
        if (!gefragt_) {
            name_ = QPrinterInfo::defaultPrinterName();
            gefragt_ = true;
        }
        return name_;
    }

private:
    QString name_;
    bool gefragt_ = false;
};

Druckerdienst* installierterDienst = nullptr;

} // namespace

QString& DruckerAktuell()
{
    static QString name;
    return name;
}

Druckerdienst& druckerdienst()
{
    static SystemDrucker system;
    return installierterDienst != nullptr ? *installierterDienst : system;
}

void setDruckerdienst(Druckerdienst* dienst)
{
    installierterDienst = dienst;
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
