// Program start. The main window is not there yet: for now the program initialises its state,
// loads the settings and says that the window comes later.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include "platform/gui/qt_message_service.h"
#include "platform/numbers.h"
#include "records/program_state.h"
#include "settings/initialisation.h"
#include "settings/settings_file.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(platform::userLocale());
    platform::QtMessageService messages;
    platform::setMessageService(&messages);

    settings::ProgrammInitialisieren();
    settings::EinstellungenLaden();

    QMessageBox::information(nullptr, records::zustand().ProgrammTitel,
                             QStringLiteral("Die Berechnungsbibliotheken sind gebaut. "
                                            "Das Hauptfenster folgt in einer späteren Version."));
    settings::EinstellungenSpeichern();
    return 0;
}
