// Every settings dialog and small window holds its controls: each visible control lies inside the
// window's client area with a margin. In the settings dialogs the controls take the focus in
// reading order with the buttons last, so that Enter in a dialog where OK is not the default
// button presses nothing. Pictures of every window go to the test output.
#include "settings_dialog_fixture.h"
#include "settings_dialog_openers.h"

#include "gui/mainwindow/access_picker_window.h"
#include "gui/mainwindow/file_type_window.h"
#include "gui/mainwindow/goto_record_window.h"
#include "gui/mainwindow/page_setup_dialog.h"
#include "gui/mainwindow/small_windows.h"
#include "gui/mainwindow/support_window.h"
#include "gui/settings/calculation_switches_dialog.h"
#include "gui/settings/data_sheet_dialog.h"
#include "gui/settings/diagram_dialog.h"
#include "gui/settings/header_dialog.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "gui/petrography/petrography_openers.h"
#include "support/window_wait.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>

namespace {

using settings::dialogs::SettingsDialogServices;

// Room kept free along every edge of the client area (pixels at 96 dpi: 60 twips).
constexpr int kRand = 4;

// The visible controls of a window that lie outside its client area less the margin: direct
// children of the window and controls inside its frames. Pictures in `bandBilder` are bands
// drawn across the whole window by design and are left out.
QStringList ausserhalb(const QWidget& fenster, const QStringList& bandBilder = {})
{
    const QRect innen = fenster.rect().adjusted(kRand, kRand, -kRand, -kRand);
    QStringList fehler;
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(&fenster) || bandBilder.contains(w->objectName()))
            continue;
        QWidget* eltern = w->parentWidget();
        if (eltern != &fenster && !qobject_cast<QGroupBox*>(eltern))
            continue;
        const QRect lage(w->mapTo(&fenster, QPoint(0, 0)), w->size());
        if (!innen.contains(lage))
            fehler << QStringLiteral("%1 %2,%3 %4x%5 in %6x%7")
                          .arg(w->objectName())
                          .arg(lage.x())
                          .arg(lage.y())
                          .arg(lage.width())
                          .arg(lage.height())
                          .arg(fenster.width())
                          .arg(fenster.height());
    }
    return fehler;
}

class WindowLayout : public dialogtest::SettingsDialogTest { };

TEST_F(WindowLayout, EverySettingsDialogHoldsItsControlsInsideItsClientArea)
{
    const std::vector<dialogtest::SettingsDialogOpener> dialogs = dialogtest::settingsDialogOpeners(true);
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        int geprueft = 0;
        drive = [&](QDialog& dialog) {
            ++geprueft;
            EXPECT_EQ(dialog.objectName(), QString::fromLatin1(d.name));
            screenshot(dialog, QStringLiteral("layout_%1").arg(dialog.objectName()));
            const QStringList fehler = ausserhalb(dialog);
            EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QStringLiteral("; ")).toStdString();
            dialog.reject();
        };
        d.opener(services());
        EXPECT_EQ(geprueft, 1);
    }
}

TEST_F(WindowLayout, EverySmallWindowHoldsItsControlsInsideItsClientArea)
{
    auto pruefen = [](QDialog& fenster, const QString& name, const QStringList& bandBilder = {}) {
        SCOPED_TRACE(name.toStdString());
        fenster.show();
        EXPECT_TRUE(testsupport::becomesExposed(&fenster));
        screenshot(fenster, QStringLiteral("layout_") + name);
        const QStringList fehler = ausserhalb(fenster, bandBilder);
        EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QStringLiteral("; ")).toStdString();
        fenster.hide();
    };
    {
        mainwindow::Willkommen willkommen(nullptr, [](QDialog&) { return 0; });
        pruefen(willkommen, QStringLiteral("Willkommen_start"));
        willkommen.showButtons();
        pruefen(willkommen, QStringLiteral("Willkommen_info"));
    }
    {
        // The notice window's band runs across the whole window.
        mainwindow::FHinweis hinweis;
        pruefen(hinweis, QStringLiteral("FHinweis"), {QStringLiteral("Image3(2)")});
    }
    {
        mainwindow::FSupport support;
        pruefen(support, QStringLiteral("FSupport"));
    }
    {
        mainwindow::FGeheZuDSNr gehe;
        pruefen(gehe, QStringLiteral("FGeheZuDSNr"));
    }
    {
        mainwindow::FSeiteneinrichtung seite(nullptr, [](const QString&) {});
        pruefen(seite, QStringLiteral("FSeiteneinrichtung"));
    }
    {
        struct KeineWahl : exchange::AccessPickerHandlers {
            std::optional<QStringList> tabelleGewaehlt(const QString&) override { return std::nullopt; }
            bool okGeklickt(const QString&, const QString&, const QString&, const QString&) override { return true; }
        } handlers;
        mainwindow::FAccTabs picker(nullptr, QStringLiteral("/tmp/proben.mdb"), {QStringLiteral("*Tabellen*")},
                                    handlers);
        pruefen(picker, QStringLiteral("FAccTabs"));
    }
}

// The controls of a dialog in the order Tab walks them from the focus it opens with.
QStringList tabFolge(QDialog& dialog)
{
    QStringList folge;
    QWidget* start = dialog.focusWidget();
    QWidget* w = start;
    for (int i = 0; w && i < 200; ++i) {
        QWidget* eigner = w;
        // A list's edit field stands for its list; the controls of a dialog larger than its
        // screen stand on a page that scrolls.
        while (eigner->parentWidget() && eigner->parentWidget() != &dialog
               && !qobject_cast<QGroupBox*>(eigner->parentWidget())
               && eigner->parentWidget()->objectName() != QStringLiteral("Seite"))
            eigner = eigner->parentWidget();
        if (folge.isEmpty() || folge.last() != eigner->objectName())
            folge << eigner->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
        w = dialog.focusWidget();
        if (w == start)
            break;
    }
    return folge;
}

TEST_F(WindowLayout, SettingsDialogsOpenOnTheirFirstControlAndTabReachesTheButtonsLast)
{
    const struct {
        void (*opener)(const SettingsDialogServices&);
        const char* first;
        QStringList buttons;
    } dialogs[] = {
        {settings::dialogs::EinstellungenParameterberechnungenZeigen,
         "Verfahren",
         {"OKButton", "ÜButton", "CancelButton"}},
        {settings::dialogs::EinstellungenBerechnungZeigen, nullptr, {"OKButton", "ÜButton", "CancelButton"}},
        {petrography::dialogs::EinstellungenKomponentenerkennungZeigen, nullptr, {"OKButton", "CancelButton"}},
        {settings::dialogs::EinstellungenKopfBeschriftungZeigen, nullptr, {"OKButton", "CancelButton"}},
    };
    for (const auto& d : dialogs) {
        QStringList folge;
        QString name;
        drive = [&](QDialog& dialog) {
            name = dialog.objectName();
            folge = tabFolge(dialog);
            dialog.reject();
        };
        d.opener(services());
        SCOPED_TRACE(name.toStdString());
        ASSERT_GT(folge.size(), d.buttons.size()) << folge.join(',').toStdString();
        if (d.first) {
            EXPECT_EQ(folge.first(), QString::fromLatin1(d.first)) << folge.join(',').toStdString();
        }
        EXPECT_FALSE(d.buttons.contains(folge.first())) << "the dialog opens on a button";
        // The buttons stand last, in their order.
        QStringList ende = folge.mid(folge.size() - d.buttons.size());
        // "ÜButton" may be missing where the dialog has none; the frame's buttons close the round.
        EXPECT_EQ(ende, d.buttons) << folge.join(',').toStdString();
    }
}

TEST_F(WindowLayout, EnterInTheParameterDialogPressesNoButton)
{
    const settings::Einstellungen vorher = settings::einstellungen();
    bool nochOffen = false;
    QString fokus;
    drive = [&](QDialog& dialog) {
        fokus = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
        QWidget* ziel = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(ziel, Qt::Key_Return);
        QTest::keyClick(ziel, Qt::Key_Enter);
        nochOffen = dialog.isVisible();
        dialog.reject();
    };
    settings::dialogs::EinstellungenParameterberechnungenZeigen(services());
    EXPECT_TRUE(nochOffen) << "Enter closed the dialog (focus on " << fokus.toStdString() << ")";
    EXPECT_EQ(settings::einstellungen(), vorher);
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

} // namespace
