/*
 * Checks that a recording service installed for a scope takes over the messages shown through
 * messageService(), answers them from a queue and then by the default button, and that line breaks
 * are normalised for display.
 */
#include "platform/message_service.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageService, RecordingFakeRecordsAndAnswersFromItsQueue)
{
    RecordingMessageService fake;
    fake.answers = {MessageAnswer::No};
    {
        // The fake must outlive this scope object, whose end puts the previous service back.
        ScopedMessageService scope(fake);
        EXPECT_EQ(
            messageService().show("Frage?", "Titel", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes),
            MessageAnswer::No);
        // Queue empty: the default button answers.
        EXPECT_EQ(
            messageService().show("Noch?", "Titel", MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::Yes),
            MessageAnswer::Yes);
    }
    ASSERT_EQ(fake.messages.size(), 2);
    EXPECT_EQ(fake.messages[0].text, QString("Frage?"));
    EXPECT_EQ(fake.messages[0].icon, MessageIcon::Question);
    // Outside the scope the silent service answers and nothing is recorded.
    EXPECT_EQ(messageService().show("x", "t", MessageIcon::None, MessageButtons::Ok, MessageAnswer::Ok),
              MessageAnswer::Ok);
    EXPECT_EQ(fake.messages.size(), 2);
}

TEST(MessageService, CarriageReturnsShowAsLineBreaks)
{
    // The pair \r\n becomes one break, not two.
    EXPECT_EQ(messageTextForDisplay(QString("a\rb\r\nc")), QString("a\nb\nc"));
}
