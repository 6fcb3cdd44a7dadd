/*
 * Keeps the first failure of a drawing and shows it at most once, when the drawing has ended.
 */
#include "diagram/drawing_context.h"

#include "platform/message_service.h"
#include "records/program_state.h"

namespace diagram {

void Fehlerbericht::notieren(const QString& text)
{
    if (still_ || !erster_.isEmpty())
        return;
    // An empty text would count as no failure, so a fixed one replaces it.
    erster_ = text.isEmpty() ? QStringLiteral("Unbekannter Fehler") : text;
}

void Fehlerbericht::melden(bool anzeigen)
{
    // Copied first, because the reset empties erster_.
    const QString text = erster_;
    zuruecksetzen();
    if (anzeigen && !text.isEmpty())
        platform::messageService().show(text, records::ProgrammTitel(), platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
}

void Fehlerbericht::zuruecksetzen()
{
    erster_.clear();
    still_ = false;
}

} // namespace diagram
