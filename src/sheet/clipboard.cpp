#include "sheet/clipboard.h"

#include "platform/message_service.h"
#include "records/program_state.h"
#include "sheet/pictures.h"
#include "sheet/redraw.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace sheet {

namespace {

// Size of the clipboard picture (twips, about 30 x 26.5 cm).
constexpr double kClipBreite = 17000.0;
constexpr double kClipHoehe = 15000.0;

QClipboard* zwischenablage()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// A failing step of the copy: its text in a plain message box under the program's title.
void fehlerMelden(const QString& text)
{
    platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::None,
                                    platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

} // namespace

void GrafikKopieren()
{
    QClipboard* ablage = zwischenablage();
    if (ablage == nullptr) {
        fehlerMelden(QStringLiteral("Die Zwischenablage steht nicht zur Verfügung."));
        return;
    }
    ablage->clear();
    // The picture at the screen's resolution; the drawing clears it to white first.
    Bildflaeche& bild = GrafikC();
    const QScreen* schirm = QGuiApplication::primaryScreen();
    bild.setPixelGroesse(bild.pixelGroesse(), schirm ? schirm->logicalDotsPerInch() : 96.0);
    bild.setTwipsGroesse(kClipBreite, kClipHoehe);
    if (!BlattZeichnen(kZielZwischenablage)) {
        fehlerMelden(QStringLiteral("Die Grafik konnte nicht gezeichnet werden."));
        return;
    }
    ablage->setImage(bild.bild());
}

void AusschnittKopieren()
{
    QClipboard* ablage = zwischenablage();
    if (ablage == nullptr)
        return;
    ablage->clear();
    ablage->setImage(Grafik().bild());
}

} // namespace sheet
