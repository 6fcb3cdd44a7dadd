#pragma once
// The message-box service shown as real Qt message boxes.
#include "platform/message_service.h"

class QWidget;

namespace platform {

class QtMessageService : public MessageService {
public:
    explicit QtMessageService(QWidget* parent = nullptr) : parent_(parent) { }
    MessageAnswer show(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons,
                       MessageAnswer defaultButton) override;

private:
    QWidget* parent_;
};

} // namespace platform
