#include "sheet/page_settings.h"

#include "settings/settings.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace sheet {

namespace {

// The printers of the system, through Qt's printer support (CUPS on Linux).
class SystemDrucker : public Druckerdienst {
public:
    QPrinter* drucker(const QString& name) override
    {
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        if (!drucker_ || drucker_->printerName() != info.printerName())
            drucker_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        drucker_->setPageOrientation(settings::einstellungen().Ausrichtung == 1 ? QPageLayout::Portrait
                                                                                 : QPageLayout::Landscape);
        return drucker_.get();
    }

    QString aktuellerDruckerName() override { return QPrinterInfo::defaultPrinterName(); }

private:
    std::unique_ptr<QPrinter> drucker_;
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
