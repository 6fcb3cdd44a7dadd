// Menus, toolbar and hotkeys of the main window: the tree, the buttons, every shortcut reaching
// its command, the view and factory-settings commands, and commands held off while busy.
#include "main_window_fixture.h"

#include "calc/progress_service.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/settings/main_window_service.h"
#include "settings/settings_file.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWindow>
#include <QFileInfo>
#include <QLabel>

namespace {

using maintest::MainWindowTest;
using mainwindow::HMaske;

// One expected entry of a menu. The caption keeps its "&", because QAction::text() returns the
// mnemonic mark too, and it is decoded as UTF-8 for the umlauts. Name and shortcut are decoded as
// Latin-1.
struct MenuItem {
    const char* name;
    const char* caption;  // "-" = separator
    const char* shortcut; // portable text, "" = none
};

// One expected menu of the bar: name is the object name of the QMenu, caption its title, and items
// holds its entries from top to bottom, separators and hidden entries included.
struct MenuSpec {
    const char* name;
    const char* caption;
    std::vector<MenuItem> items;
};

// The expected menus, built at the first call and then shared by reference. Position counts: entry
// m is compared with place m of the menu bar, and items[i] with place i of that menu, so a new
// item has to be entered exactly where the window shows it.
const std::vector<MenuSpec>& menuTree()
{
    static const std::vector<MenuSpec> tree = {
        {"MenueDatei",
         "&Datei",
         {{"MenueOeffnen", "Ö&ffnen...", "Ctrl+O"},
          {"MenueHinzufuegen", "&Hinzufügen...", "Ctrl+H"},
          {"Wiederaufnahme", "&Wiederaufnahme", "Ctrl+W"},
          {"Mleer2", "-", ""},
          {"MenueSpeichern", "&Speichern", "Ctrl+S"},
          {"MenueSpeichernUnter", "Speichern &unter...", ""},
          {"Mleer3", "-", ""},
          {"MenueSeiteneinrichtung", "Seite &einrichten...", "Ctrl+E"},
          {"MenueDrucken", "&Drucken...", "Ctrl+P"},
          {"Mleer5", "-", ""},
          {"MenueBeenden", "&Beenden", "Ctrl+Q"}}},
        {"Bearbeiten",
         "&Bearbeiten",
         {{"DSneu", "&Neuer Datensatz", "Ctrl+N"},
          {"DSloeschen", "Datensatz &löschen", "Ctrl+X"},
          {"Mleer6", "-", ""},
          {"Dsrechnen", "Datensatz be&rechnen", "Ctrl+B"},
          {"DSalleberechnen", "&Alle Datensätze berechnen", "Ctrl+M"},
          {"Mleer7", "-", ""},
          {"Ausschnitt_kopieren", "&Ausschnitt kopieren", ""},
          {"Kopieren", "Grafik &kopieren", ""}}},
        {"GeheZuHM",
         "&Gehe zu",
         {{"GeheZuErstem", "Gehe zu &erstem Datensatz", "Shift+F1"},
          {"GeheZuLetztem", "Gehe zu &letztem Datensatz", "Shift+F2"},
          {"GeheZuDSnr", "Gehe zu &Datensatznummer...", ""}}},
        {"Menue_Grafik",
         "&Ausgabe",
         {{"Menue_Aktualisieren", "A&ktualisieren", ""},
          {"Menue_Grafik_Leer1", "-", ""},
          {"Menue_Datenausgabe", "&Datenblatt", "Ctrl+F1"},
          {"Menue_Grafikausgabe", "Dia&gramm", "Ctrl+F2"}}},
        {"Einstellungen",
         "&Einstellungen",
         {{"ANameNav", "&Navigation...", ""},
          {"Menue_Datei_Einstellen", "&Dateien...", ""},
          {"LeerEinst1", "-", ""},
          {"MenueVorbehandlung", "&Vorbehandlung Petrographie...", "F2"},
          {"KompErkennung", "&Komponentenerkennung Petrographie...", "F3"},
          {"AuswUndBerech", "&Berechnungen...", "F4"},
          {"ParamBerech", "&Parameterberechnungen...", "F5"},
          {"LeerEinst2", "-", ""},
          {"Menue_Kopfdaten_einstellen", "K&opfdaten Diagramm und Datenblatt...", "F6"},
          {"Menue_Datenblatt_einstellen", "&Datenblatt...", "F7"},
          {"Menue_Grafik_Einstellen", "Di&agramm...", "F8"},
          {"LeerEinst3", "-", ""},
          {"Standard_w", "&Standard wiederherstellen", "F9"}}},
        {"MenueFenster",
         "&Fenster",
         {{"MenueFensterVertikal", "&Vertikal teilen", "F11"},
          {"MenueFensterHorizontal", "&Horizontal teilen", "F12"},
          {"Mleer9", "-", ""},
          {"MenueInfoleisteAn", "&Statusleiste anzeigen", ""}}},
        {"Info",
         "&Hilfe",
         {{"MenueHilfe", "&NRV-Siltavo-Hilfe...", "F1"},
          {"Support", "&Support...", ""},
          {"LeerInfo2", "-", ""},
          {"Update", "Auf Updates prüfen", ""},
          {"Homepage", "&Webseite...", ""},
          {"Feedback", "&Feedback senden...", ""},
          {"LeerInfo1", "-", ""},
          {"MenueProgrammInfo", "&Info zu NRV-Siltavo", "Ctrl+I"},
          {"MenuHinweise", "&Hinweise", ""},
          {"MenuHaftung", "&Haftungsbeschränkungen", ""}}},
    };
    return tree;
}

TEST_F(MainWindowTest, MenuTreeHasEveryItemInDisplayOrderWithCaptionAndShortcut)
{
    HMaske& w = open();
    const QList<QAction*> bar = w.menuBar()->actions();
    // Stops the test on a mismatch, because the loop uses the index of the table for the list of
    // the window as well. With one menu too few, bar[m] would run past the end.
    ASSERT_EQ(bar.size(), qsizetype(menuTree().size()));
    for (size_t m = 0; m < menuTree().size(); ++m) {
        const MenuSpec& spec = menuTree()[m];
        QMenu* menu = bar[qsizetype(m)]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(spec.name));
        EXPECT_EQ(menu->title(), QString::fromUtf8(spec.caption));
        const QList<QAction*> items = menu->actions();
        // QMenu::actions() also lists separators and invisible actions, so the hidden entries
        // count here. "Menue_Grafik", for example, needs four actions although two of them are
        // hidden.
        ASSERT_EQ(items.size(), qsizetype(spec.items.size())) << spec.name;
        for (size_t i = 0; i < spec.items.size(); ++i) {
            const MenuItem& item = spec.items[i];
            QAction* a = items[qsizetype(i)];
            EXPECT_EQ(a->objectName(), QString::fromLatin1(item.name));
            // For a separator the name and the separator flag are enough; its text is not
            // compared, since "-" is just the mark used in the table.
            if (QString::fromUtf8(item.caption) == QLatin1String("-")) {
                EXPECT_TRUE(a->isSeparator()) << item.name;
                continue;
            }
            EXPECT_EQ(a->text(), QString::fromUtf8(item.caption)) << item.name;
            // The portable form does not depend on the language of the system. The native text
            // could read "Strg+O" on a German one and would not match "Ctrl+O".
            EXPECT_EQ(a->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(item.shortcut))
                << item.name;
        }
    }
}

TEST_F(MainWindowTest, HiddenItemsCannotBeReachedAndEveryOtherItemIsEnabled)
{
    HMaske& w = open();
    // These three stay in the tree and keep their places, but must be invisible. Whoever shows one
    // of them again has to take it out of this list, or the visibility check fails.
    const QStringList hidden = {"Menue_Aktualisieren", "Menue_Grafik_Leer1", "ANameNav"};
    for (const MenuSpec& spec : menuTree()) {
        for (const MenuItem& item : spec.items) {
            // The lookup goes by object name over the whole tree, so it also covers the
            // separators: action() has to find "Mleer2" just as it finds "MenueOeffnen".
            QAction* a = w.action(QString::fromLatin1(item.name));
            ASSERT_NE(a, nullptr) << item.name;
            const bool isHidden = hidden.contains(QString::fromLatin1(item.name));
            EXPECT_EQ(a->isVisible(), !isHidden) << item.name;
            // An invisible item must not carry a shortcut either. The other branch takes in the
            // visible separators, which therefore have to be enabled like the commands.
            if (isHidden)
                EXPECT_TRUE(a->shortcut().isEmpty()) << item.name;
            else
                EXPECT_TRUE(a->isEnabled()) << item.name;
        }
    }
}

TEST_F(MainWindowTest, ToolbarHasItsEighteenButtonsAtTheirPlacesWithTooltipsAndPictures)
{
    // Just the left edge differs from button to button. It is given in twips; the top edge of 30
    // and the size of 500 by 500 are the same for all and stand in the comparison below.
    struct Button {
        const char* name;
        double left;
        const char* tooltip;
    };
    const Button buttons[] = {
        {"icon_open", 120, "Datei öffnen (Strg + O)"},
        {"icon_save", 650, "Datei speichern (Strg + S)"},
        {"icon_print", 1180, "Daten drucken (Strg + P)"},
        {"icon_add", 1800, "Neuen Datensatz anlegen (Strg + N)"},
        {"icon_del", 2310, "Markierten Datensatz löschen (Strg + X)"},
        {"icon_left", 2910, "Springe zu erstem Datensatz (Umschalt + F1)"},
        {"icon_cent", 3440, "Springe zu Datensatz-Nummer..."},
        {"icon_right", 3970, "Springe zu letztem Datensatz (Umschalt + F2)"},
        {"icon_single", 4570, "Datensatz berechnen (Strg + B)"},
        {"icon_all", 5100, "Alle Datensätze berechnen (Strg + M)"},
        {"icon_db", 5700, "Datenblatt anzeigen (Strg + F1)"},
        {"icon_dia", 6230, "Diagramm anzeigen (Strg + F2)"},
        {"icon_help", 6830, "Hilfe anzeigen (F1)"},
        {"iconzp", 7430, "Anzeige vergrößern (Zoom +)"},
        {"iconzm", 7960, "Anzeige verkleinern (Zoom -)"},
        {"iconz", 8520, "Anzeige zurücksetzen"},
        {"icon_yes", 9300, "Eingabe bestätigen"},
        {"icon_no", 9830, "Änderung verwerfen"},
    };
    HMaske& w = open();
    // findChildren() searches recursively and includes hidden widgets, so the view button that is
    // hidden at the moment counts as well. A nineteenth tool button anywhere below client makes
    // this fail.
    EXPECT_EQ(w.client->findChildren<QToolButton*>().size(), qsizetype(std::size(buttons)));
    for (const Button& b : buttons) {
        QToolButton* button = w.button(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(kit::twipsGeometry(button), (kit::TwipsRect{b.left, 30, 500, 500})) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.tooltip)) << b.name;
        // An icon whose picture could not be loaded yields a null pixmap, so this catches a
        // missing picture resource, not just a forgotten setIcon().
        EXPECT_FALSE(button->icon().pixmap(24, 24).isNull()) << b.name;
        EXPECT_EQ(kit::backColour(button), 0x00FFFFFF) << b.name;
    }
    // The layout never moves them.
    w.setFenstergroesse(20000, 12000);
    // Lays the window out again after the size was set to 20000 by 12000. The rightmost button is
    // taken as the sample: if the bar were tied to the right edge or scaled with the width, its
    // 9830 would change.
    w.HauptfensterAnordnen();
    EXPECT_EQ(kit::twipsGeometry(w.button(QStringLiteral("icon_no"))).left, 9830);
}

// Key, and what the command runs (logged calls of the services, or the modal window shown).
struct Hotkey {
    // A plain Qt::Key converts to a combination without modifiers, so the table can mix Qt::Key_F1
    // with Qt::CTRL | Qt::Key_O.
    QKeyCombination key;
    // The complete log expected after the key, in order. An extra call fails the comparison just
    // as a missing one does.
    QStringList runs;
};

TEST_F(MainWindowTest, EveryShortcutReachesItsCommand)
{
    // The two entries that a new layout of the window leaves in the log. Commands that change the
    // view, the split or the records end with them, so F9 expects three entries: its own and these
    // two.
    const QStringList relayout = {"MauspunkteLoeschen", "BlattZeichnen 2"};
    // All keys go to the same window one after the other, so the order of the rows matters.
    // Ctrl+F1 sets view 2 and Ctrl+F2 sets it back to 1, which is the value checked after the
    // loop; swapping the two rows would break that check.
    const std::vector<Hotkey> keys = {
        {Qt::Key_F1, {"Hilfe startseite.html"}},
        {Qt::Key_F2, {"EinstellungenVorbehandlungZeigen"}},
        {Qt::Key_F3, {"EinstellungenKomponentenerkennungZeigen"}},
        {Qt::Key_F4, {"EinstellungenBerechnungZeigen"}},
        {Qt::Key_F5, {"EinstellungenParameterberechnungenZeigen"}},
        {Qt::Key_F6, {"EinstellungenKopfBeschriftungZeigen"}},
        {Qt::Key_F7, {"EinstellungenDatenblattZeigen"}},
        {Qt::Key_F8, {"EinstellungenDiagrammZeigen"}},
        {Qt::Key_F9, QStringList{"StatusleisteAktualisieren"} + relayout},
        {Qt::Key_F11, relayout},
        {Qt::Key_F12, relayout},
        {Qt::SHIFT | Qt::Key_F1, {"ErsterDatensatz"}},
        {Qt::SHIFT | Qt::Key_F2, {"LetzterDatensatz"}},
        {Qt::CTRL | Qt::Key_O, {"DateiOeffnen mode=0"}},
        {Qt::CTRL | Qt::Key_H, {"DateiOeffnen mode=-1"}},
        {Qt::CTRL | Qt::Key_S, {"DateiSpeichern 0"}},
        {Qt::CTRL | Qt::Key_E, {"SeiteneinrichtungZeigen 1"}},
        {Qt::CTRL | Qt::Key_P, {"SeiteneinrichtungZeigen 2"}},
        {Qt::CTRL | Qt::Key_N, QStringList{"DatensatzNeu"} + relayout},
        {Qt::CTRL | Qt::Key_X, QStringList{"DatensatzLoeschen"} + relayout},
        {Qt::CTRL | Qt::Key_B, {"DatensatzBerechnen"}},
        {Qt::CTRL | Qt::Key_M, {"AlleDatensaetzeBerechnen"}},
        {Qt::CTRL | Qt::Key_I, {"modal Willkommen"}},
        {Qt::CTRL | Qt::Key_F1, relayout},
        {Qt::CTRL | Qt::Key_F2, relayout},
        {Qt::CTRL | Qt::Key_W, {"message Es steht keine Wiederaufnahme-Datei zur Verfügung."}},
    };
    HMaske& w = open();
    onModal = [this](QDialog& d) {
        log << QStringLiteral("modal ") + d.objectName();
        return 1;
    };
    for (const Hotkey& k : keys) {
        // Log and message list are emptied before each key, so that a row sees nothing of the
        // commands before it.
        log.clear();
        messages.messages.clear();
        QTest::keyClick(&w, k.key.key(), k.key.keyboardModifiers());
        // Message texts are added after the key has been handled, so they stand behind the service
        // calls in the log, whatever the real order was. A row that expects both has to list the
        // message last.
        for (const auto& m : messages.messages)
            log << QStringLiteral("message ") + m.text;
        EXPECT_EQ(log, k.runs) << QKeySequence(k.key).toString().toStdString();
        // Ctrl+H opens with mode=-1. The mode in the record state must be back at 0 once the
        // command has returned, or adding would carry over into later commands.
        EXPECT_EQ(records::zustand().HinzufuegenModus, 0);
    }
    // The view keys switch the view back and forth; the last one shows the diagram.
    EXPECT_EQ(settings::einstellungen().Ansicht, 1);

    // Ctrl+Q ends the program.
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q is kept out of the table because it ends the window the other keys need. The count
    // shows that the end was reported exactly once.
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(w.beendet());
}

TEST_F(MainWindowTest, ButtonsRunTheirCommands)
{
    const QStringList relayout = {"MauspunkteLoeschen", "BlattZeichnen 2"};
    // The full log for each of the eighteen buttons. icon_db and icon_dia expect the same two
    // entries, since a change of view leaves no line of its own, just the new layout that follows
    // it.
    const std::vector<std::pair<const char*, QStringList>> buttons = {
        {"icon_open", {"DateiOeffnen mode=0"}},
        // Asks for a file name every time, like "Speichern unter...", although its tooltip
        // names Ctrl+S.
        {"icon_save", {"DateiSpeichern -1"}},
        {"icon_print", {"SeiteneinrichtungZeigen 2"}},
        {"icon_add", QStringList{"DatensatzNeu"} + relayout},
        {"icon_del", QStringList{"DatensatzLoeschen"} + relayout},
        {"icon_left", {"ErsterDatensatz"}},
        {"icon_cent", {"GeheZuDatensatzNummerZeigen"}},
        {"icon_right", {"LetzterDatensatz"}},
        {"icon_single", {"DatensatzBerechnen"}},
        {"icon_all", {"AlleDatensaetzeBerechnen"}},
        {"icon_db", relayout},
        {"icon_dia", relayout},
        // "help.html", while F1 opens "startseite.html".
        {"icon_help", {"Hilfe help.html"}},
        {"iconzp", {"ZoomPlus"}},
        {"iconzm", {"ZoomMinus"}},
        {"iconz", {"ZoomZuruecksetzen"}},
        {"icon_yes", {"EingabeBestaetigen"}},
        {"icon_no", {"EingabeVerwerfen"}},
    };
    HMaske& w = open();
    for (const auto& [name, runs] : buttons) {
        log.clear();
        QToolButton* b = w.button(QString::fromLatin1(name));
        b->show(); // one of the two view buttons is hidden at a time
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(log, runs) << name;
    }
}

TEST_F(MainWindowTest, MenuItemsWithoutAShortcutRunTheirCommands)
{
    // These are the visible commands whose shortcut in menuTree() is empty. An item that gains a
    // shortcut moves from here to the hotkey table; a new one without a shortcut needs a row here.
    const std::vector<std::pair<const char*, QStringList>> items = {
        {"MenueSpeichernUnter", {"DateiSpeichern -1"}},
        {"Ausschnitt_kopieren", {"AusschnittKopieren"}},
        {"Kopieren", {"GrafikKopieren"}},
        {"GeheZuDSnr", {"GeheZuDatensatzNummerZeigen"}},
        {"Menue_Datei_Einstellen", {"EinstellungenDateiZeigen"}},
        {"Support", {"SupportZeigen"}},
        {"Update", {"UpdateSeiteOeffnen"}},
        {"Homepage", {"WebseiteOeffnen"}},
        {"Feedback", {"FeedbackSeiteOeffnen"}},
        {"MenuHinweise", {"modal FHinweis"}},
        {"MenuHaftung", {"Hilfe haftung.html"}},
        {"MenueInfoleisteAn", {"MauspunkteLoeschen", "BlattZeichnen 2"}},
    };
    HMaske& w = open();
    onModal = [this](QDialog& d) {
        log << QStringLiteral("modal ") + d.objectName();
        return 1;
    };
    for (const auto& [name, runs] : items) {
        log.clear();
        // trigger() runs the command without opening the menu, so the test depends neither on
        // popups nor on where they appear.
        w.action(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(log, runs) << name;
    }
}

TEST_F(MainWindowTest, ViewCommandSwapsCheckMarkAndButtonAndWritesTheSettings)
{
    HMaske& w = open();
    QAction* datenblatt = w.action(QStringLiteral("Menue_Datenausgabe"));
    QAction* diagramm = w.action(QStringLiteral("Menue_Grafikausgabe"));
    // Diagram view: check at "Diagramm", only the data-sheet button offered.
    EXPECT_TRUE(diagramm->isChecked());
    // The button state is read with isHidden() below, which tells whether the button itself was
    // hidden and does not depend on its parents being on screen.
    EXPECT_FALSE(datenblatt->isChecked());
    EXPECT_FALSE(w.button(QStringLiteral("icon_db"))->isHidden());
    EXPECT_TRUE(w.button(QStringLiteral("icon_dia"))->isHidden());

    QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
    // View 1 is the diagram and 2 the data sheet. The button of the current view is hidden and the
    // one leading to the other view is offered, so the two swap together with the check marks.
    EXPECT_EQ(settings::einstellungen().Ansicht, 2);
    EXPECT_TRUE(datenblatt->isChecked());
    EXPECT_FALSE(diagramm->isChecked());
    EXPECT_TRUE(w.button(QStringLiteral("icon_db"))->isHidden());
    EXPECT_FALSE(w.button(QStringLiteral("icon_dia"))->isHidden());
    // Overwrites the value in memory before loading. If the 2 is back afterwards, it came from the
    // stored settings and not from what the command had left in memory.
    settings::einstellungen().Ansicht = 0;
    settings::EinstellungenLaden();
    EXPECT_EQ(settings::einstellungen().Ansicht, 2);

    // Another value unchecks both and leaves the buttons as they are.
    settings::einstellungen().Ansicht = 5;
    // Applies a value that neither view command sets. The buttons therefore still show the state
    // of view 2, with icon_dia offered.
    w.AnsichtAnwenden();
    EXPECT_FALSE(datenblatt->isChecked());
    EXPECT_FALSE(diagramm->isChecked());
    EXPECT_FALSE(w.button(QStringLiteral("icon_dia"))->isHidden());
}

TEST_F(MainWindowTest, FactorySettingsRestoreTheLookButLeaveTheSettingsFile)
{
    HMaske& w = open();
    // Moves the look away from the factory values by commands that store their setting: status bar
    // 2, view 2, split 1. KfEinheit is changed directly in memory, which is why it is missing from
    // the check of the file at the end.
    w.action(QStringLiteral("MenueInfoleisteAn"))->trigger();
    QTest::keyClick(&w, Qt::Key_F1, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_F11);
    settings::einstellungen().KfEinheit = QStringLiteral("cm/s");
    // Without a hidden status bar the later check that F9 shows it again would prove nothing, so
    // the test stops here in that case.
    ASSERT_TRUE(w.statusControls[0]->isHidden());

    log.clear();
    QTest::keyClick(&w, Qt::Key_F9);
    // A reference to the shared settings, not a copy. The same e shows the factory values first
    // and, after EinstellungenLaden(), the values read from the file.
    const settings::Einstellungen& e = settings::einstellungen();
    EXPECT_EQ(e.Ansicht, 1);
    EXPECT_EQ(e.FensterTeilung, 2);
    EXPECT_EQ(e.StatusleisteAnzeige, 1);
    EXPECT_EQ(e.KfEinheit, QStringLiteral("m/s"));
    EXPECT_TRUE(w.action(QStringLiteral("Menue_Grafikausgabe"))->isChecked());
    EXPECT_TRUE(w.action(QStringLiteral("MenueFensterHorizontal"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("MenueFensterVertikal"))->isChecked());
    EXPECT_TRUE(w.action(QStringLiteral("MenueInfoleisteAn"))->isChecked());
    for (QWidget* c : w.statusControls)
        EXPECT_FALSE(c->isHidden()) << c->objectName().toStdString();
    EXPECT_EQ(kit::twipsGeometry(w.Grafik).left, 120); // laid out for split 2
    EXPECT_EQ(log, (QStringList{"StatusleisteAktualisieren", "MauspunkteLoeschen", "BlattZeichnen 2"}));

    // The file still holds the user's settings.
    settings::EinstellungenLaden();
    // 2, 1, 2 are the values set by the commands above, against 1, 2, 1 from the factory settings.
    // F9 thus changes the running program, and a later load brings the user's choice back.
    EXPECT_EQ(e.Ansicht, 2);
    EXPECT_EQ(e.FensterTeilung, 1);
    EXPECT_EQ(e.StatusleisteAnzeige, 2);
}

TEST_F(MainWindowTest, StatusBarToggleShowsItAgainAndWritesTheSetting)
{
    HMaske& w = open();
    QAction* item = w.action(QStringLiteral("MenueInfoleisteAn"));
    // The item is checked at the start, so the first trigger hides the status bar and stores 2,
    // and the second shows it and stores 1. Off is 2, not 0.
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(settings::einstellungen().StatusleisteAnzeige, 2);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    for (QWidget* c : w.statusControls)
        EXPECT_FALSE(c->isHidden());
    // 0 is neither of the two stored values, so the 1 read afterwards must come from the file.
    settings::einstellungen().StatusleisteAnzeige = 0;
    settings::EinstellungenLaden();
    EXPECT_EQ(settings::einstellungen().StatusleisteAnzeige, 1);
}

TEST_F(MainWindowTest, StatusBarControlsCarryTheirCaptionsAndTooltips)
{
    HMaske& w = open();
    // The checks below index this list directly, up to 13, and cast the widgets without a null
    // test, so a shorter list has to stop the test here.
    ASSERT_EQ(w.statusControls.size(), 14);
    const QStringList names = {"status_label_1", "status_info_1",  "status_label_2", "status_info_2",  "status_label_3",
                               "status_info_3a", "status_info_3b", "status_info_3c", "status_info_3d", "status_info_3e",
                               "status_info_4",  "status_label_5", "status_info_5",  "status_info_6"};
    // Pins the order, because the controls are addressed by place: 0 is status_label_1, 9 is
    // status_info_3e, 10 is status_info_4 and 13 is status_info_6.
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(w.statusControls[i]->objectName(), names[i]);
    auto* label1 = qobject_cast<QLabel*>(w.statusControls[0]);
    EXPECT_EQ(label1->text(), QStringLiteral("Schlüssel:"));
    EXPECT_TRUE(label1->font().underline());
    EXPECT_EQ(kit::foreColour(label1), 0x00FF0000);
    EXPECT_EQ(w.statusControls[10]->toolTip(),
              QStringLiteral("Wie wird mit Überschreitung der 100 % bei der Berechnung der "
                             "Komponentenanteile umgegangen? (Hotkey: F3)"));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(w.statusControls[1])->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(w.statusControls[13])->isReadOnly());

    // The status bar fills the fields through the main-window service.
    settings::dialogs::mainWindowService().setStatusInfo1(QStringLiteral("Symbolschlüssel Geologie"));
    // The marks count from 0 and belong to status_info_3a to 3e, which start at place 5 of the
    // list. Mark 4 is therefore place 5 + 4 = 9. False strikes the text out and turns it grey,
    // true gives plain black text again.
    settings::dialogs::mainWindowService().setConversionMark(4, false);
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.statusControls[1])->text(), QStringLiteral("Symbolschlüssel Geologie"));
    EXPECT_TRUE(w.statusControls[9]->font().strikeOut());
    EXPECT_EQ(kit::foreColour(w.statusControls[9]), 0x00808080);
    settings::dialogs::mainWindowService().setConversionMark(4, true);
    EXPECT_FALSE(w.statusControls[9]->font().strikeOut());
    EXPECT_EQ(kit::foreColour(w.statusControls[9]), 0x00000000);
}

TEST_F(MainWindowTest, CaptionAndHourglass)
{
    HMaske& w = open();
    w.FensterTitelSetzen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17"));
    // The brackets depend on this text: without a file the title is just program and version.
    // Changing the text does not touch the title until FensterTitelSetzen() is called again.
    records::zustand().DateiAnzeige = QStringLiteral("bohrung_7.slv");
    w.FensterTitelSetzen();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("NRV-Siltavo 1.6.17 - [bohrung_7.slv]"));
    w.SanduhrAn();
    // The hourglass has two sides that must agree: the number reported by mauszeiger() and the
    // real Qt cursor. Both have to go back when it is switched off.
    EXPECT_EQ(w.mauszeiger(), 11);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    w.SanduhrAus();
    EXPECT_EQ(w.mauszeiger(), 0);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindowTest, WhileALongOperationRunsNoOtherCommandStartsAndACloseWaitsForItsEnd)
{
    // Starts from the logging services and replaces one of them. This has to happen before the
    // window is built, because the services are handed to its constructor; open() is not used for
    // that reason.
    mainwindow::MainWindowServices services = maintest::loggingServices(log);
    // The command below captures this pointer by reference and runs after it has been set, so it
    // can be written before the window exists.
    HMaske* self = nullptr;
    // Starts as true so that the test also fails if the command never runs: the run itself has to
    // set it to false.
    bool closedDuringRun = true;
    services.AlleDatensaetzeBerechnen = [&] {
        // The program counts as busy for as long as this object lives, which is until the end of
        // the lambda. The keys and the close below all fall into that time.
        calc::BusyGuard busy;
        log << QStringLiteral("run starts");
        QTest::keyClick(self, Qt::Key_N, Qt::ControlModifier); // new record: refused
        QTest::keyClick(self, Qt::Key_F11);                    // split: refused
        self->close();                                         // held back
        closedDuringRun = self->beendet();
        log << QStringLiteral("run ends");
    };
    window = std::make_unique<HMaske>(services, answerModal());
    self = window.get();
    window->setProgramEnd([this] { ++programEnds; });
    window->Laden();
    show();

    QTest::keyClick(self, Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(closedDuringRun);
    // The two entries must be neighbours. Had Ctrl+N been carried out during the run,
    // "DatensatzNeu" would stand between them. What the delayed close logs afterwards is left out
    // of the comparison.
    EXPECT_EQ(log.mid(0, 2), (QStringList{"run starts", "run ends"}));
    // F11 would have stored split 1. The check marks are tested as well, because a checkable
    // action changes its mark when it is triggered, so a refused command must not leave the mark
    // on the wrong item.
    EXPECT_EQ(settings::einstellungen().FensterTeilung, 2);
    EXPECT_TRUE(self->action(QStringLiteral("MenueFensterHorizontal"))->isChecked());
    EXPECT_FALSE(self->action(QStringLiteral("MenueFensterVertikal"))->isChecked());
    // The close asked for during the run is carried out after it.
    EXPECT_TRUE(self->beendet());
    EXPECT_EQ(programEnds, 1);
    // The delayed close has to go through the end sequence as far as leaving the resume file on
    // disk, not just make the window disappear.
    EXPECT_TRUE(QFileInfo::exists(records::WiederaufnahmeDateiPfad()));
}

TEST_F(MainWindowTest, ACloseFromTheWindowSystemDuringARunIsCarriedOutAfterIt)
{
    mainwindow::MainWindowServices services = maintest::loggingServices(log);
    HMaske* self = nullptr;
    services.DatensatzBerechnen = [&] {
        // The progress window lets events through while the run is busy.
        mainwindow::ProgressWindowService progress(self);
        // The progress window is created before the guard and so destroyed after it: when the run
        // ends, the busy state is lifted first and the progress window goes last.
        progress.show();
        calc::BusyGuard busy;
        // Sent to the QWindow behind the widget, the way a close from the title bar arrives,
        // instead of calling close() on the widget. The handle exists because the window was shown
        // before. The event queue owns the posted event and deletes it.
        QCoreApplication::postEvent(self->windowHandle(), new QCloseEvent);
        // Delivers the posted close while the guard is still alive. Without this call the event
        // would wait until after the run, and the two checks below would test nothing.
        progress.processEvents();
        EXPECT_TRUE(self->isVisible());
        EXPECT_FALSE(self->beendet());
    };
    window = std::make_unique<HMaske>(services, answerModal());
    self = window.get();
    window->setProgramEnd([this] { ++programEnds; });
    window->Laden();
    show();
    QTest::keyClick(self, Qt::Key_B, Qt::ControlModifier);
    // By the time the key press has returned, the guard is gone and the held-back close must have
    // been carried out, once and without a second request.
    EXPECT_TRUE(self->beendet());
    EXPECT_EQ(programEnds, 1);
}

} // namespace
