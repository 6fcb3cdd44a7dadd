// Every message box carries the program's title, also one shown before the initialisation has
// set it and one whose caller gives no title: never the executable's name.
#include "gui/platform/qt_message_service.h"
#include "records/program_state.h"
#include "support/window_wait.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST(MessageTitles, ABoxWithoutATitleOfItsOwnCarriesTheProgramsTitle)
{
    struct Case {
        const char* name;
        // Decides whether ProgrammzustandStandard() runs after the reset; without it the title has
        // to come out right from the bare reset state.
        bool initialisiert;
        QString titel;
        QString erwartet;
    };
    const Case cases[] = {
        {"before the initialisation, no title", false, QString(), QStringLiteral("NRV-Siltavo 1.6.17")},
        {"after the initialisation, no title", true, QString(), QStringLiteral("NRV-Siltavo 1.6.17")},
        {"a title of its own", true, QStringLiteral("NRV-Siltavo 1.6.17 prüft Drucker"),
         QStringLiteral("NRV-Siltavo 1.6.17 prüft Drucker")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is global, so without this reset a case could pass on the title an earlier one
        // had set.
        records::resetZustand();
        if (c.initialisiert)
            records::ProgrammzustandStandard();
        EXPECT_EQ(records::ProgrammTitel(), QStringLiteral("NRV-Siltavo 1.6.17"));
        QString gesehen;
        // show() blocks until the box is closed, so the reader is queued first and runs while the
        // box is open. It copies the title, then accepts the box to let show() return. A failed
        // assertion leaves only the lambda, with gesehen still empty.
        testsupport::runInEventLoop([&gesehen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            gesehen = box->windowTitle();
            box->accept();
        });
        platform::QtMessageService service;
        service.show(QStringLiteral("Die Zwischenablage steht nicht zur Verfügung."), c.titel,
                     platform::MessageIcon::None, platform::MessageButtons::Ok, platform::MessageAnswer::Ok);
        EXPECT_EQ(gesehen, c.erwartet);
    }
    // Leaves no initialised state behind for later tests in the same process.
    records::resetZustand();
}

} // namespace
