/*
 * Shows a message as a modal Qt box over parent_, blocking the caller until the user closes it,
 * and turns the button pressed into the caller's answer.
 */
#include "platform/gui/qt_message_service.h"

#include <QMessageBox>

namespace platform {

MessageAnswer QtMessageService::show(const QString& text, const QString& title, MessageIcon icon,
                                     MessageButtons buttons, MessageAnswer defaultButton)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(messageTextForDisplay(text));
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // A default other than No, even Ok, preselects Yes.
        box.setDefaultButton(defaultButton == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        // Whatever is not Yes counts as No, so closing the box with Escape never agrees to the
        // question.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

} // namespace platform
