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

SilentMessageService& silentService()
{
    static SilentMessageService service;
    return service;
}

MessageService*& currentService()
{
    static MessageService* service = nullptr;
    return service;
}

} // namespace

MessageService& messageService()
{
    MessageService* service = currentService();
    return service ? *service : silentService();
}

void setMessageService(MessageService* service)
{
    currentService() = service;
}

QString messageTextForDisplay(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar('\r'), QChar('\n'));
    return result;
}

MessageAnswer RecordingMessageService::show(const QString& text, const QString& title,
                                            MessageIcon icon, MessageButtons buttons,
                                            MessageAnswer defaultButton)
{
    messages.append({text, title, icon, buttons, defaultButton});
    if (!answers.isEmpty())
        return answers.takeFirst();
    return defaultButton;
}

ScopedMessageService::ScopedMessageService(MessageService& service)
    : previous_(currentService())
{
    currentService() = &service;
}

ScopedMessageService::~ScopedMessageService()
{
    currentService() = previous_;
}

} // namespace platform
