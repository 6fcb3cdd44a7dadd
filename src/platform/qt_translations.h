#pragma once
// Qt's own texts in German: the buttons of message boxes ("Ja", "Nein", "Abbrechen"), the file and
// colour dialogs, and the key names of shortcuts ("Strg+S", "Umschalt+F1"). The program and the
// tests load them the same way, right after the application object exists.
class QCoreApplication;

namespace platform {

// Loads Qt's German translation ("qtbase_de" from Qt's translations folder) into `app`. False
// when the file is not there (package qt6-translations-l10n); Qt's texts then stay English.
bool installQtTranslations(QCoreApplication& app);

} // namespace platform
