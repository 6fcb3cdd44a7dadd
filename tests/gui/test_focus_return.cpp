// The keyboard focus comes back to the main window when a window it opened closes (a message box
// after Enter, a dialog after Escape or OK), and to the dialog below when a dialog opened over it
// closes. The offscreen platform, like a desktop without a window manager, gives the focus to no
// window of its own accord.
#include "program_window_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

using maintest::ProgramWindowTest;

class FocusReturn : public ProgramWindowTest {
protected:
    // Shows `dialog` modally; once it is active, `close` closes it as the user does.
    static void showAndClose(QDialog& dialog, const std::function<void(QDialog&)>& close)
    {
        QTimer::singleShot(0, &dialog, [&dialog, close] {
            dialog.activateWindow();
            if (!QTest::qWaitForWindowActive(&dialog)) {
                ADD_FAILURE() << dialog.objectName().toStdString() << " did not become active";
                dialog.reject();
                return;
            }
            close(dialog);
        });
        dialog.exec();
    }

    // Whether the main window holds the keyboard focus again (within the outside waits' patience).
    bool mainWindowHasTheFocus() const
    {
        return QTest::qWaitFor([&] {
            return window->isActiveWindow() && QApplication::focusWidget() != nullptr
                   && window->isAncestorOf(QApplication::focusWidget());
        });
    }
};

} // namespace

TEST_F(FocusReturn, AMessageBoxOrADialogThatClosesGivesTheFocusBackToTheMainWindow)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(QWidget*)> make;
        std::function<void(QDialog&)> close;
    };
    const auto enter = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); };
    const auto escape = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    const Case cases[] = {
        {"message box, Enter",
         [](QWidget* owner) {
             auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("NRV-Siltavo"),
                                                      QStringLiteral("Hinweis"), QMessageBox::Ok, owner);
             return std::unique_ptr<QDialog>(std::move(box));
         },
         enter},
        {"dialog, Escape",
         [](QWidget* owner) {
             auto d = std::make_unique<QDialog>(owner);
             new QPushButton(QStringLiteral("OK"), d.get());
             return d;
         },
         escape},
        {"dialog, OK",
         [](QWidget* owner) {
             auto d = std::make_unique<QDialog>(owner);
             auto* ok = new QPushButton(QStringLiteral("OK"), d.get());
             QObject::connect(ok, &QPushButton::clicked, d.get(), &QDialog::accept);
             return d;
         },
         [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(), Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(mainWindowHasTheFocus());
        std::unique_ptr<QDialog> dialog = c.make(window.get());
        showAndClose(*dialog, c.close);
        EXPECT_TRUE(mainWindowHasTheFocus()) << "the focus stayed nowhere";
        dialog.reset();
    }
}

TEST_F(FocusReturn, ADialogOverADialogGivesTheFocusBackToTheDialogBelow)
{
    QDialog unten(window.get());
    unten.setObjectName(QStringLiteral("unten"));
    bool untenAktiv = false;
    showAndClose(unten, [&](QDialog& d) {
        QDialog oben(&d);
        oben.setObjectName(QStringLiteral("oben"));
        showAndClose(oben, [](QDialog& o) { QTest::keyClick(&o, Qt::Key_Escape); });
        untenAktiv = QTest::qWaitFor([&] { return d.isActiveWindow(); });
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(untenAktiv) << "the dialog below did not get the focus back";
    EXPECT_TRUE(mainWindowHasTheFocus());
}
