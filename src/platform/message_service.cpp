/*
 * Routes messages to the installed service, or to a silent one that returns the caller's default
 * at once, so code without a window never waits.
 */
#include "platform/message_service.h"

namespace platform {

namespace {

class SilentMessageService : public MessageService {
public:
    MessageAnswer show(const QString&, const QString&, MessageIcon, MessageButtons,
                       MessageAnswer defaultButton) override
    {
        return defaultButton;
    }
};

} // namespace

MessageService& messageService()
{
    return serviceInForce<MessageService, SilentMessageService>();
}

void setMessageService(MessageService* service)
{
    installService(service);
}

QString messageTextForDisplay(const QString& text)
{
    QString result = text;
    // Pairs go first: with lone CRs replaced first, "a\r\nb" would become "a\n\nb", showing an
    // extra blank line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    return result;
}

MessageAnswer RecordingMessageService::show(const QString& text, const QString& title, MessageIcon icon,
                                            MessageButtons buttons, MessageAnswer defaultButton)
{
    // The text is kept as passed, its CRs not converted.
    messages.append({text, title, icon, buttons, defaultButton});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultButton;
}

} // namespace platform
