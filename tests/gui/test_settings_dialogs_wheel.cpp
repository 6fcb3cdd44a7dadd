// The mouse wheel never changes a setting on its own: over a list box or a number box without
// the keyboard focus it scrolls the page the box stands on (or does nothing where nothing
// scrolls) and gives the box no focus; a box takes the wheel only once the user has put the
// focus there (a click, Tab), not from the focus the dialog gives at its opening.
#include "settings_dialog_fixture.h"
#include "settings_dialog_openers.h"

#include "gui/mainwindow/file_type_window.h"
#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/petrography/petrography_openers.h"
#include "support/window_wait.h"

#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using namespace settings::dialogs;
using dialogtest::click;

// Notches of the wheel over the middle of a box (positive: away from the user, or to the left
// for a wheel turned sideways), as the application hands them to the box once the widget under
// the pointer (its edit field) has let them pass.
void wheel(QWidget* box, int notches, bool seitwaerts = false)
{
    const QPointF at = QRectF(box->rect()).center();
    const QPoint delta = seitwaerts ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
    QWheelEvent event(at, box->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(box, &event);
}

// The list box or number box a focus widget belongs to (the box, or the box of its edit field).
QWidget* valueBoxOf(QWidget* w)
{
    for (int i = 0; w && i < 2; ++i, w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
    return nullptr;
}

// What a box shows.
QString boxText(const QWidget* box)
{
    if (const auto* list = qobject_cast<const QComboBox*>(box))
        return list->currentText();
    return static_cast<const QAbstractSpinBox*>(box)->text();
}

class WheelInDialogs : public dialogtest::SettingsDialogTest { };

// A page higher than the room scrolls up and down; one only too wide scrolls sideways (the
// dialog then shows its whole height), from the plain wheel as from a wheel turned sideways.
TEST_F(WheelInDialogs, OverAnUnfocusedListBoxOnAScrolledPageTheWheelScrollsThePage)
{
    struct Drehung {
        const char* name;
        bool seitwaerts; // the wheel turned sideways (else the plain wheel, up and down)
    };
    const Drehung drehungen[] = {{"the plain wheel", false}, {"the wheel turned sideways", true}};
    for (const Drehung& drehung : drehungen) {
        SCOPED_TRACE(drehung.name);
        openWith<FEinstellungenParameterberechnungen>(
            EinstellungenParameterberechnungenZeigen, [&](FEinstellungenParameterberechnungen& d) {
                auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
                ASSERT_NE(bildlauf, nullptr) << "the dialog is larger than the test's screen: its controls scroll";
                QComboBox* liste = d.abs_poro;
                ASSERT_EQ(liste->currentText(), QStringLiteral("Balke et al. (2000)"));
                bildlauf->ensureWidgetVisible(liste);
                const bool nurSeitwaerts = bildlauf->verticalScrollBar()->maximum() == 0;
                if (drehung.seitwaerts && !nurSeitwaerts) {
                    click(d.CancelButton);
                    return; // a page that scrolls up and down takes the plain wheel only
                }
                QScrollBar* leiste = nurSeitwaerts ? bildlauf->horizontalScrollBar() : bildlauf->verticalScrollBar();
                ASSERT_GT(leiste->maximum(), 0);
                const int vorher = leiste->value();
                // Toward the side the page can still go.
                const int richtung = vorher > leiste->minimum() ? 1 : -1;
                d.OKButton->setFocus(Qt::TabFocusReason);
                ASSERT_FALSE(liste->hasFocus());

                wheel(liste, richtung, drehung.seitwaerts);
                EXPECT_EQ(liste->currentText(), QStringLiteral("Balke et al. (2000)"));
                EXPECT_NE(leiste->value(), vorher) << "the page scrolled";
                EXPECT_FALSE(liste->hasFocus());
                // Over a number box without the focus the same.
                if (QAbstractSpinBox* zahl = d.findChild<QAbstractSpinBox*>(); zahl && zahl->isVisibleTo(&d)) {
                    bildlauf->ensureWidgetVisible(zahl);
                    const QString text = boxText(zahl);
                    const int zuvor = leiste->value();
                    wheel(zahl, zuvor > leiste->minimum() ? 1 : -1, drehung.seitwaerts);
                    EXPECT_NE(leiste->value(), zuvor) << zahl->objectName().toStdString();
                    EXPECT_EQ(boxText(zahl), text);
                    EXPECT_FALSE(zahl->hasFocus());
                }
                click(d.OKButton);
                EXPECT_EQ(settings::einstellungen().GesamtporositaetVerfahren, QStringLiteral("Balke et al. (2000)"));
            });
    }
    // Given the focus (a click or Tab), the list takes the wheel; the page stays.
    openWith<FEinstellungenParameterberechnungen>(
        EinstellungenParameterberechnungenZeigen, [&](FEinstellungenParameterberechnungen& d) {
            auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
            ASSERT_NE(bildlauf, nullptr);
            QComboBox* liste = d.abs_poro;
            bildlauf->ensureWidgetVisible(liste);
            liste->setFocus(Qt::TabFocusReason);
            const int seite = bildlauf->verticalScrollBar()->value();
            const int quer = bildlauf->horizontalScrollBar()->value();
            // Toward the user is the next entry, away the one before.
            wheel(liste, liste->currentIndex() + 1 < liste->count() ? -1 : 1);
            const QString gewaehlt = liste->currentText();
            EXPECT_NE(gewaehlt, QStringLiteral("Balke et al. (2000)"));
            EXPECT_EQ(bildlauf->verticalScrollBar()->value(), seite);
            EXPECT_EQ(bildlauf->horizontalScrollBar()->value(), quer);
            click(d.OKButton);
            EXPECT_EQ(settings::einstellungen().GesamtporositaetVerfahren, gewaehlt);
        });
}

TEST_F(WheelInDialogs, NoListOrNumberBoxOfAnyDialogTakesTheWheelWithoutTheFocus)
{
    int boxes = 0;
    for (const dialogtest::SettingsDialogOpener& c : dialogtest::settingsDialogOpeners(true)) {
        SCOPED_TRACE(c.name);
        openWith<QDialog>(c.opener, [&](QDialog& d) {
            auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf"));
            QList<QWidget*> found;
            for (QComboBox* list : d.findChildren<QComboBox*>())
                found << list;
            for (QAbstractSpinBox* number : d.findChildren<QAbstractSpinBox*>())
                found << number;
            for (QWidget* box : found) {
                if (!box->isVisibleTo(&d) || !box->isEnabled())
                    continue;
                SCOPED_TRACE(box->objectName().toStdString());
                ++boxes;
                // A click or Tab gives a box the focus, the wheel never does.
                EXPECT_NE(int(box->focusPolicy()) & int(Qt::WheelFocus), int(Qt::WheelFocus));
                if (bildlauf)
                    bildlauf->ensureWidgetVisible(box);
                box->clearFocus();
                const QString vorher = boxText(box);
                for (int notches : {-1, 1, 1, -1})
                    wheel(box, notches);
                EXPECT_EQ(boxText(box), vorher);
                EXPECT_FALSE(box->hasFocus());
            }
            click(d.findChild<QPushButton*>(QStringLiteral("CancelButton")));
        });
    }
    EXPECT_GE(boxes, 20) << "the dialogs' list boxes were tried";
}

// A click into a box as the user makes it: into its edit field where it has one; a list without
// one opens its entries, which Escape closes again.
void clickInto(QWidget* box)
{
    auto* list = qobject_cast<QComboBox*>(box);
    if (auto* edit = box->findChild<QLineEdit*>(); edit && edit->isVisible()) {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        return;
    }
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    if (list && list->view()->isVisible()) {
        QTest::keyClick(list->view(), Qt::Key_Escape);
        EXPECT_TRUE(testsupport::comesTrue([list] { return !list->view()->isVisible(); }, "the list closes"));
    }
}

// The box that holds the focus a dialog gives at its opening; where that is no list or number
// box (a dialog whose first control is a check box), the first box in the dialog's order gets
// the focus the way a program gives it.
QWidget* openingBox(QDialog& d)
{
    if (QWidget* box = valueBoxOf(d.focusWidget()))
        return box;
    QWidget* w = d.focusWidget() ? d.focusWidget() : &d;
    for (QWidget* next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain()) {
        auto* list = qobject_cast<QComboBox*>(next);
        if ((list || qobject_cast<QAbstractSpinBox*>(next)) && next->isVisibleTo(&d) && next->isEnabled()
            && (!list || list->count() > 1)) {
            next->setFocus(Qt::OtherFocusReason);
            return next;
        }
    }
    return nullptr;
}

// One notch of the wheel toward the side where the box can still go; false when it did not turn.
bool turns(QWidget* box)
{
    const QString vorher = boxText(box);
    wheel(box, -1);
    if (boxText(box) == vorher)
        wheel(box, 1);
    return boxText(box) != vorher;
}

// Each dialog opened through its opener on an active window: the wheel over the box that holds
// the opening focus changes nothing, nor after the focus came back from another window (a message
// box); after a click into the box the wheel turns it; Cancel stores nothing.
TEST_F(WheelInDialogs, TheFocusADialogGivesAtItsOpeningTakesNoWheelAClickDoes)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(&owner));
    const settings::Einstellungen zuvor = settings::einstellungen();
    int tried = 0;
    for (const dialogtest::SettingsDialogOpener& c : dialogtest::settingsDialogOpeners(true)) {
        SCOPED_TRACE(c.name);
        openWith<QDialog>(c.opener, [&](QDialog& d) {
            d.activateWindow();
            ASSERT_TRUE(testsupport::becomesActive(&d));
            QWidget* box = openingBox(d);
            if (box == nullptr) {
                // A dialog of check boxes and text boxes only: nothing takes the wheel.
                EXPECT_TRUE(d.findChildren<QComboBox*>().isEmpty());
                EXPECT_TRUE(d.findChildren<QAbstractSpinBox*>().isEmpty());
                click(d.findChild<QPushButton*>(QStringLiteral("CancelButton")));
                return;
            }
            ++tried;
            SCOPED_TRACE(box->objectName().toStdString());
            ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
            if (auto* bildlauf = d.findChild<QScrollArea*>(QStringLiteral("Bildlauf")))
                bildlauf->ensureWidgetVisible(box);
            const QString vorher = boxText(box);
            for (int notches : {-1, -1, 1, 1, 1})
                wheel(box, notches);
            EXPECT_EQ(boxText(box), vorher) << "the opening focus took the wheel";

            clickInto(box);
            ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
            EXPECT_TRUE(turns(box)) << "a click into the box gives it the wheel";
            const QString gedreht = boxText(box);

            // Another window comes and goes (a message box); the focus comes back without the user.
            {
                QWidget meldung;
                meldung.resize(100, 50);
                meldung.show();
                meldung.activateWindow();
                ASSERT_TRUE(testsupport::becomesActive(&meldung));
            }
            d.activateWindow();
            ASSERT_TRUE(testsupport::becomesActive(&d));
            ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
            for (int notches : {-1, 1, 1})
                wheel(box, notches);
            EXPECT_EQ(boxText(box), gedreht) << "the focus that came back took the wheel";
            click(d.findChild<QPushButton*>(QStringLiteral("CancelButton")));
        });
    }
    // The parameter methods, the data sheet, the diagram and the file-type window hold boxes.
    EXPECT_GE(tried, 4);
    EXPECT_EQ(settings::einstellungen().KfVerfahren, zuvor.KfVerfahren);
    EXPECT_EQ(settings::einstellungen().Standarddateityp, zuvor.Standarddateityp);
}

} // namespace
