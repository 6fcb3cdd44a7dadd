#pragma once
// Message boxes as a service: core code asks through this interface; the window layer installs
// a Qt implementation, tests install the recording fake. Line breaks in the text are given as
// carriage returns (CR) and show as line breaks.
#include "platform/service_slot.h"

#include <QList>
#include <QString>

namespace platform {

enum class MessageIcon { None, Exclamation, Question, Information };
enum class MessageButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                               MessageAnswer defaultButton) = 0;
};

// The service in force. Without an installed one, a silent service answers the default button.
MessageService& messageService();

// Installs a service (not owned); nullptr restores the silent default.
void setMessageService(MessageService* service);

// Text of a message with its carriage returns (alone or followed by a line feed) turned into
// line feeds, as a window shows it.
QString messageTextForDisplay(const QString& text);

// Test fake: records every message and answers from a queue (the default button when empty).
class RecordingMessageService : public MessageService {
public:
    struct Message {
        QString text;
        QString title;
        MessageIcon icon;
        MessageButtons buttons;
        MessageAnswer defaultButton;
    };

    MessageAnswer show(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultButton) override;

    QList<Message> messages;
    QList<MessageAnswer> answers; // taken from the front
};

// Installs a service for the lifetime of this object and restores the previous one after.
using ScopedMessageService = ScopedService<MessageService>;

} // namespace platform
