#pragma once
// A system with one installed printer, "Büro", which the printer survey cannot measure: the page
// setup and print windows open (they open only where there is a printer to choose), and the test
// asks nothing of the machine's print server. Installed while the object lives.
#include "sheet/page_settings.h"

#include <QString>
#include <QStringList>

namespace maintest {

class EinDrucker : public sheet::Druckerdienst {
public:
    EinDrucker() { sheet::setDruckerdienst(this); }
    ~EinDrucker() override { sheet::setDruckerdienst(nullptr); }
    EinDrucker(const EinDrucker&) = delete;
    EinDrucker& operator=(const EinDrucker&) = delete;

    QPrinter* drucker(const QString&) override { return nullptr; }
    QString aktuellerDruckerName() override { return QStringLiteral("Büro"); }
    QStringList druckerNamen() override { return {QStringLiteral("Büro")}; }
    bool aktuellMachen(const QString& name) override { return name == QLatin1String("Büro"); }
};

} // namespace maintest
