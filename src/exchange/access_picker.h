#pragma once
// The table picker FAccTabs ("Tabellen und Felder auswählen") as the Access import reaches it:
// the window layer shows the window and hands the clicks of its controls to the import's
// handlers; tests put a fake in its place. Without an installed picker the import is cancelled.
#include "worktable/window_services.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace exchange {

// What the picker's controls run.
class AccessPickerHandlers {
public:
    virtual ~AccessPickerHandlers() = default;
    // Click of Tabelle (an entry chosen): the field names for AwN1, AwN2 and AwPetr, in field
    // order; nothing when the entry is a heading or empty (the three lists keep what they hold).
    virtual std::optional<QStringList> tabelleGewaehlt(const QString& eintrag) = 0;
    // Click of OKButton with the texts of Tabelle, AwN1, AwN2 and AwPetr: true when the picker
    // closes, false when it stays open (a check failed and said so).
    virtual bool okGeklickt(const QString& tabelle, const QString& feldName1, const QString& feldName2,
                            const QString& feldPetrographie) = 0;
    // The picker was closed without an import (Abbrechen, Esc, the close box), also while one of
    // the handlers above still waits for a query: that query is stopped.
    virtual void abgebrochen() { }
};

class AccessTablePicker {
public:
    virtual ~AccessTablePicker() = default;
    // Shows FAccTabs modally: the hidden text box Datei holds `datei`, the combo box Tabelle
    // lists `eintraege` with none chosen, the three field lists are empty. Returns when the
    // picker has closed (after an OK that closed it, Abbrechen, Esc or the close box).
    virtual void zeigen(const QString& datei, const QStringList& eintraege, AccessPickerHandlers& handlers) = 0;
};

// No window: the picker closes at once, as if cancelled.
class SilentAccessTablePicker : public AccessTablePicker {
public:
    void zeigen(const QString&, const QStringList&, AccessPickerHandlers&) override { }
};

// The picker in force (the silent one when none is installed).
AccessTablePicker& accessTablePicker();
// Installs a picker (not owned); nullptr restores the silent one.
void setAccessTablePicker(AccessTablePicker* picker);
using ScopedAccessTablePicker = platform::ScopedService<AccessTablePicker>;

} // namespace exchange
