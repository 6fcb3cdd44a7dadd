// A text typed into a cell of the record table and not yet confirmed is never dropped: every road
// that ends the program, saves, opens, adds, resumes, computes, sets up the page or prints, opens
// a settings dialog, restores the standard settings, switches the view or leaves the record
// takes it into the record first, as Enter does; so does every move of the table's current cell
// (click, drag with the button held, keys). Where the record refuses it, the road is not taken
// and the user stays in the cell with the text. The main window's shortcuts work while the
// edit box has the focus. Every road is taken through the real window with real keys and clicks.
#include "one_printer.h"
#include "program_window_fixture.h"

#include "gui/mainwindow/goto_record_window.h"
#include "records/record_file.h"
#include "support/window_wait.h"
#include "worktable/grid_sync.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using maintest::ProgramWindowTest;
using platform::MessageAnswer;

// What record 2's description was, and what the user types over it.
const QString kVorher = QStringLiteral("G,s3");
const QString kGetippt = QStringLiteral("G,s2");
// The one record of the resume file that Strg+W brings back.
const QString kWiederaufgenommen = QStringLiteral("Wiederaufgenommen");
// A header setting away from its standard, which F9 puts back.
const QString kFirmaGeaendert = QStringLiteral("Brunnenbau Ost");

// A modal window a command opened: its form's name, its title and record 2's description in the
// work file at the moment it appeared.
struct OpenedDialog {
    QString name;
    QString title;
    QString record2;
};

// Where the road leaves the records.
enum class Ablage {
    Arbeitsdatei,   // the work file (the program goes on)
    Gespeichert,    // the file the save dialog was answered with
    Wiederaufnahme, // the resume file (the program has ended)
};

class TypedText;

struct Road {
    const char* name;
    std::function<void(TypedText&)> take;
    QList<MessageAnswer> answers; // to the questions on the road
    Ablage where;
    // What the road itself did, to show that its command ran.
    std::function<void(TypedText&)> ran;
};

class TypedText : public ProgramWindowTest {
public:
    // For the roads of the table below.
    using ProgramWindowTest::cell;
    using ProgramWindowTest::clickCell;
    using ProgramWindowTest::editBox;
    using ProgramWindowTest::messageTexts;
    using ProgramWindowTest::stored;
    using ProgramWindowTest::view;
    using ProgramWindowTest::window;

    void SetUp() override
    {
        ProgramWindowTest::SetUp();
        addRecords({QStringLiteral("mS,fs2,u"), kVorher, QStringLiteral("fS,ms")}, 1);
        // The program's file dialog is answered by the test: the save dialog with a path, the
        // open dialog not at all (cancelled).
        scopedDialogs.emplace(dialogs);
        petro = worktable::columnIndex(QStringLiteral("Petrographie"));
    }

    void TearDown() override
    {
        dialogWatch.reset();
        delete gotoWindow().data();
        scopedDialogs.reset();
        ProgramWindowTest::TearDown();
    }

    // From now on every modal window a command opens (a settings dialog, the page setup) is
    // noted in `opened` and closed as the user would close it, with "Abbrechen".
    void cancelDialogs()
    {
        dialogWatch = std::make_unique<QTimer>();
        dialogWatch->setInterval(0);
        QObject::connect(dialogWatch.get(), &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible())
                return;
            opened.push_back(
                {dialog->objectName(), dialog->windowTitle(), description(records::ArbeitsdateiPfad(), 2)});
            if (auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("CancelButton")))
                QTest::mouseClick(cancel, Qt::LeftButton);
            else
                dialog->reject();
        });
        dialogWatch->start();
    }

    // A resume file holding one record, for Strg+W.
    void putResumeFile()
    {
        maintest::writeRecordFile(records::WiederaufnahmeDateiPfad(), {maintest::sampleRecord(1, kWiederaufgenommen)});
    }

    // Types "G,s2" over record 2's description as the user does: a character on the cell, the
    // rest in the box. Nothing is confirmed.
    void typeIntoRecord2()
    {
        clickCell(1, petro);
        QTest::keyClick(view(), 'G');
        QTest::keyClicks(editBox(), QStringLiteral(",s2"));
        ASSERT_EQ(editBox()->text(), kGetippt);
        ASSERT_EQ(QApplication::focusWidget(), editBox());
        ASSERT_EQ(cell(1, "Petrographie"), kGetippt);
        ASSERT_EQ(stored(2).Petrographie.clean(), kVorher) << "nothing confirmed yet";
    }

    // A key pressed where the focus is, in the active main window.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(window.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), k, modifiers);
    }

    void clickButton(const char* name) { QTest::mouseClick(window->button(QString::fromLatin1(name)), Qt::LeftButton); }

    // The left button pressed on the cell (row, column), the mouse moved with the button held
    // over the cells `over`, then released over the last of them.
    void drag(int row, int column, const QList<QPair<int, int>>& over)
    {
        QWidget* viewport = view()->viewport();
        const auto centre = [this](int r, int c) { return view()->visualRect(view()->model()->index(r, c)).center(); };
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(row, column));
        QPoint at = centre(row, column);
        for (const auto& [r, c] : over) {
            at = centre(r, c);
            // QTest::mouseMove carries no held button: the event is made here.
            QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    // The go-to window: the number typed into its box, then its "OK".
    void goTo(const char* number)
    {
        clickButton("icon_cent");
        QPointer<mainwindow::FGeheZuDSNr> go = gotoWindow();
        ASSERT_TRUE(go);
        ASSERT_TRUE(testsupport::becomesExposed(go.data()));
        go->DsNr->setText(QString::fromLatin1(number));
        QTest::mouseClick(go->OKButton, Qt::LeftButton);
    }

    static QPointer<mainwindow::FGeheZuDSNr> gotoWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = dynamic_cast<mainwindow::FGeheZuDSNr*>(w))
                return found;
        }
        return nullptr;
    }

    // Record n's description in a record file.
    static QString description(const QString& path, int32_t n)
    {
        records::RecordFile file;
        records::ProbenDatensatz r;
        if (!file.open(path, records::RecordFile::Mode::ReadOnly) || !file.read(n, r))
            return QStringLiteral("(no record %1 in %2)").arg(n).arg(path);
        return r.Petrographie.clean();
    }

    QString savedFile() const { return folder.file(QStringLiteral("gespeichert.slv")); }

    int petro = 0;
    maintest::QueuedFileDialogs dialogs;
    std::optional<worktable::ScopedFileDialogService> scopedDialogs;
    // A printer to choose, so that the page setup and print windows open.
    maintest::EinDrucker drucker;
    std::unique_ptr<QTimer> dialogWatch;
    std::vector<OpenedDialog> opened;
};

const auto records_ = [](int32_t count) {
    return [count](TypedText&) { EXPECT_EQ(records::zustand().AnzahlDatensaetze, count); };
};
const auto current = [](int32_t n) { return [n](TypedText&) { EXPECT_EQ(records::zustand().AktuellerDatensatz, n); }; };
const auto ended = [](TypedText& t) { EXPECT_TRUE(t.window->beendet()); };
// Computed: the pre-treatment wrote the description it read back (cleaned), so that the
// description the road leaves shows that the typed one was computed.
const auto computed = [](TypedText& t) {
    EXPECT_EQ(t.stored(2).Berechnet, records::kTrue);
    EXPECT_FALSE(t.stored(2).Vorbehandlung.clean().isEmpty());
};
const auto ansicht = [](int16_t a) { return [a](TypedText&) { EXPECT_EQ(settings::einstellungen().Ansicht, a); }; };
const auto teilung = [](int16_t f) {
    return [f](TypedText&) { EXPECT_EQ(settings::einstellungen().FensterTeilung, f); };
};
// The key opens a modal window, which the user closes with "Abbrechen".
const auto toDialog = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [k, modifiers](TypedText& t) {
        t.cancelDialogs();
        t.key(k, modifiers);
    };
};
// The window `name` (with this title, when given) opened, once, and the typed text was in the
// record when it appeared: the command acted on the record as typed.
const auto dialogOpened = [](const char* name, const char* title = nullptr) {
    return [name, title](TypedText& t) {
        ASSERT_EQ(t.opened.size(), 1u) << "one window opened";
        EXPECT_EQ(t.opened[0].name, QString::fromLatin1(name));
        if (title != nullptr) {
            EXPECT_EQ(t.opened[0].title, QString::fromUtf8(title));
        }
        EXPECT_EQ(t.opened[0].record2, kGetippt) << "the text was in the record before the window opened";
    };
};

const Road kRoads[] = {
    {"StrgQ_Speichern",
     [](TypedText& t) { t.key(Qt::Key_Q, Qt::ControlModifier); },
     {MessageAnswer::Yes},
     Ablage::Gespeichert,
     ended},
    {"StrgQ_NichtSpeichern",
     [](TypedText& t) { t.key(Qt::Key_Q, Qt::ControlModifier); },
     {MessageAnswer::No},
     Ablage::Wiederaufnahme,
     ended},
    {"Schliessfeld", [](TypedText& t) { t.window->close(); }, {MessageAnswer::Yes}, Ablage::Gespeichert, ended},
    {"StrgS",
     [](TypedText& t) { t.key(Qt::Key_S, Qt::ControlModifier); },
     {},
     Ablage::Gespeichert,
     [](TypedText&) { EXPECT_EQ(records::zustand().DatenGeaendert, 0); }},
    {"StrgO",
     [](TypedText& t) { t.key(Qt::Key_O, Qt::ControlModifier); },
     {MessageAnswer::Yes},
     Ablage::Gespeichert,
     [](TypedText& t) {
         EXPECT_EQ(t.dialogs.modes, (QList<int16_t>{2, 1}));
     }},
    {"StrgH",
     [](TypedText& t) { t.key(Qt::Key_H, Qt::ControlModifier); },
     {},
     Ablage::Arbeitsdatei,
     [](TypedText& t) { EXPECT_EQ(t.dialogs.modes, (QList<int16_t>{1})); }},
    // The resumed records replace the ones worked on: those are offered for saving first ("Ja").
    {"StrgW",
     [](TypedText& t) {
         t.putResumeFile();
         t.key(Qt::Key_W, Qt::ControlModifier);
     },
     {MessageAnswer::Yes},
     Ablage::Gespeichert,
     [](TypedText&) {
         EXPECT_EQ(records::zustand().DateiAnzeige, QStringLiteral("Wiederaufnahme-Datei"));
         EXPECT_EQ(maintest::recordNames(records::ArbeitsdateiPfad()), QStringList{"1:" + kWiederaufgenommen});
     }},
    {"StrgE",
     toDialog(Qt::Key_E, Qt::ControlModifier),
     {},
     Ablage::Arbeitsdatei,
     dialogOpened("FSeiteneinrichtung", "Seite einrichten")},
    {"StrgP",
     toDialog(Qt::Key_P, Qt::ControlModifier),
     {},
     Ablage::Arbeitsdatei,
     dialogOpened("FSeiteneinrichtung", "Drucken")},
    {"StrgN", [](TypedText& t) { t.key(Qt::Key_N, Qt::ControlModifier); }, {}, Ablage::Arbeitsdatei, records_(4)},
    {"StrgX_Abbrechen",
     [](TypedText& t) { t.key(Qt::Key_X, Qt::ControlModifier); },
     {MessageAnswer::Cancel},
     Ablage::Arbeitsdatei,
     [](TypedText& t) {
         EXPECT_TRUE(t.messageTexts().contains(QStringLiteral("Möchten Sie diesen Datensatz löschen?")));
     }},
    {"StrgB", [](TypedText& t) { t.key(Qt::Key_B, Qt::ControlModifier); }, {}, Ablage::Arbeitsdatei, computed},
    {"StrgM", [](TypedText& t) { t.key(Qt::Key_M, Qt::ControlModifier); }, {}, Ablage::Arbeitsdatei, computed},
    {"UmschaltF1", [](TypedText& t) { t.key(Qt::Key_F1, Qt::ShiftModifier); }, {}, Ablage::Arbeitsdatei, current(1)},
    {"UmschaltF2", [](TypedText& t) { t.key(Qt::Key_F2, Qt::ShiftModifier); }, {}, Ablage::Arbeitsdatei, current(3)},
    {"PfeilInDerTabelle",
     [](TypedText& t) {
         t.view()->setFocus(Qt::MouseFocusReason);
         QTest::keyClick(t.view(), Qt::Key_Down);
     },
     {},
     Ablage::Arbeitsdatei,
     current(3)},
    {"KlickAufAndereZeile", [](TypedText& t) { t.clickCell(0, 1); }, {}, Ablage::Arbeitsdatei, current(1)},
    // Pressed on the cell typed into, dragged to the next row with the button held.
    {"ZiehenInAndereZeile",
     [](TypedText& t) {
         t.drag(1, t.petro, {{2, t.petro}});
     },
     {},
     Ablage::Arbeitsdatei,
     current(3)},
    {"RechtsklickAufAndereZeile",
     [](TypedText& t) {
         const QRect r = t.view()->visualRect(t.view()->model()->index(0, 1));
         QTest::mouseClick(t.view()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
     },
     {},
     Ablage::Arbeitsdatei,
     current(1)},
    {"TabInDerTabelle",
     [](TypedText& t) {
         t.view()->setFocus(Qt::MouseFocusReason);
         QTest::keyClick(t.view(), Qt::Key_Tab);
     },
     {},
     Ablage::Arbeitsdatei,
     [](TypedText& t) { EXPECT_EQ(t.view()->currentIndex(), t.view()->model()->index(1, t.petro + 1)); }},
    {"StrgEndeInDerTabelle",
     [](TypedText& t) {
         t.view()->setFocus(Qt::MouseFocusReason);
         QTest::keyClick(t.view(), Qt::Key_End, Qt::ControlModifier);
     },
     {},
     Ablage::Arbeitsdatei,
     current(3)},
    {"GeheZuFenster", [](TypedText& t) { t.goTo("3"); }, {}, Ablage::Arbeitsdatei, current(3)},
    {"StrgF1", [](TypedText& t) { t.key(Qt::Key_F1, Qt::ControlModifier); }, {}, Ablage::Arbeitsdatei, ansicht(2)},
    {"StrgF2", [](TypedText& t) { t.key(Qt::Key_F2, Qt::ControlModifier); }, {}, Ablage::Arbeitsdatei, ansicht(1)},
    {"F11", [](TypedText& t) { t.key(Qt::Key_F11); }, {}, Ablage::Arbeitsdatei, teilung(1)},
    {"F12", [](TypedText& t) { t.key(Qt::Key_F12); }, {}, Ablage::Arbeitsdatei, teilung(2)},
    {"F2", toDialog(Qt::Key_F2), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenVorbehandlung")},
    {"F3", toDialog(Qt::Key_F3), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenKomponentenerkennung")},
    {"F4", toDialog(Qt::Key_F4), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenBerechnung")},
    {"F5", toDialog(Qt::Key_F5), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenParameterberechnungen")},
    {"F6", toDialog(Qt::Key_F6), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenKopfBeschriftung")},
    {"F7", toDialog(Qt::Key_F7), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenDatenblatt")},
    {"F8", toDialog(Qt::Key_F8), {}, Ablage::Arbeitsdatei, dialogOpened("FEinstellungenDiagramm")},
    // The standard settings: a header setting changed before goes back to its standard.
    {"F9",
     [](TypedText& t) {
         settings::einstellungen().KopfFirmenname = kFirmaGeaendert;
         t.key(Qt::Key_F9);
     },
     {},
     Ablage::Arbeitsdatei,
     [](TypedText&) { EXPECT_EQ(settings::einstellungen().KopfFirmenname, settings::Einstellungen{}.KopfFirmenname); }},
};

// A road by its name in the test's listing.
void PrintTo(const Road& road, std::ostream* os)
{
    *os << road.name;
}

class TypedTextRoads : public TypedText, public ::testing::WithParamInterface<Road> { };

TEST_P(TypedTextRoads, TakesTheTypedTextIntoTheRecordFirst)
{
    const Road& road = GetParam();
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    typeIntoRecord2();
    dialogs.answers = {savedFile()};
    messages.answers = road.answers;

    road.take(*this);

    switch (road.where) {
    case Ablage::Arbeitsdatei:
        EXPECT_EQ(description(work, 2), kGetippt);
        EXPECT_EQ(records::zustand().DatenGeaendert, -1) << "changed since the last save";
        EXPECT_FALSE(worktable::EingabeAusstehend());
        EXPECT_EQ(cell(1, "Petrographie"), kGetippt);
        break;
    case Ablage::Gespeichert: EXPECT_EQ(description(savedFile(), 2), kGetippt); break;
    case Ablage::Wiederaufnahme:
        EXPECT_EQ(description(resume, 2), kGetippt);
        EXPECT_FALSE(QFile::exists(savedFile()));
        break;
    }
    // The other records keep their descriptions.
    const QString kept = road.where == Ablage::Gespeichert      ? savedFile()
                         : road.where == Ablage::Wiederaufnahme ? resume
                                                                : work;
    EXPECT_EQ(description(kept, 1), QStringLiteral("mS,fs2,u"));
    EXPECT_EQ(description(kept, 3), QStringLiteral("fS,ms"));
    road.ran(*this);
    EXPECT_TRUE(messages.answers.isEmpty()) << "every question on the road was asked";
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, TypedTextRoads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

TEST_F(TypedText, ARefusedTextStopsTheRoadAndKeepsTheUserInTheCell)
{
    const struct {
        const char* name;
        std::function<void(TypedText&)> take;
    } roads[] = {
        {"Strg+Q", [](TypedText& t) { t.key(Qt::Key_Q, Qt::ControlModifier); }},
        {"close box", [](TypedText& t) { t.window->close(); }},
        {"Strg+S", [](TypedText& t) { t.key(Qt::Key_S, Qt::ControlModifier); }},
        {"Strg+O", [](TypedText& t) { t.key(Qt::Key_O, Qt::ControlModifier); }},
        {"Strg+W", [](TypedText& t) { t.key(Qt::Key_W, Qt::ControlModifier); }},
        {"Strg+E", [](TypedText& t) { t.key(Qt::Key_E, Qt::ControlModifier); }},
        {"Strg+P", [](TypedText& t) { t.key(Qt::Key_P, Qt::ControlModifier); }},
        {"Strg+N", [](TypedText& t) { t.key(Qt::Key_N, Qt::ControlModifier); }},
        {"Strg+B", [](TypedText& t) { t.key(Qt::Key_B, Qt::ControlModifier); }},
        {"Umschalt+F2", [](TypedText& t) { t.key(Qt::Key_F2, Qt::ShiftModifier); }},
        {"arrow in the table",
         [](TypedText& t) {
             t.view()->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(t.view(), Qt::Key_Up);
         }},
        {"click on another row", [](TypedText& t) { t.clickCell(2, 1); }},
        // The press on the typed cell leaves nothing; the move to row 3 is refused, and the rest
        // of the drag (over row 1, released there) moves nothing and asks nothing again.
        {"drag to other rows",
         [](TypedText& t) {
             t.drag(1, t.petro, {{2, t.petro}, {0, t.petro}, {0, 1}});
         }},
        {"right click on another row",
         [](TypedText& t) {
             const QRect r = t.view()->visualRect(t.view()->model()->index(0, 1));
             QTest::mouseClick(t.view()->viewport(), Qt::RightButton, Qt::NoModifier, r.center());
         }},
        {"Tab in the table",
         [](TypedText& t) {
             t.view()->setFocus(Qt::MouseFocusReason);
             QTest::keyClick(t.view(), Qt::Key_Tab);
         }},
        {"go-to window", [](TypedText& t) { t.goTo("3"); }},
        {"Strg+F1", [](TypedText& t) { t.key(Qt::Key_F1, Qt::ControlModifier); }},
        {"F11", [](TypedText& t) { t.key(Qt::Key_F11); }},
        {"F12", [](TypedText& t) { t.key(Qt::Key_F12); }},
        {"F2", [](TypedText& t) { t.key(Qt::Key_F2); }},
        {"F3", [](TypedText& t) { t.key(Qt::Key_F3); }},
        {"F4", [](TypedText& t) { t.key(Qt::Key_F4); }},
        {"F5", [](TypedText& t) { t.key(Qt::Key_F5); }},
        {"F6", [](TypedText& t) { t.key(Qt::Key_F6); }},
        {"F7", [](TypedText& t) { t.key(Qt::Key_F7); }},
        {"F8", [](TypedText& t) { t.key(Qt::Key_F8); }},
        {"F9", [](TypedText& t) { t.key(Qt::Key_F9); }},
    };
    typeIntoRecord2();
    // A resume file that Strg+W would bring back, and a header setting away from its standard,
    // which F9 would put back.
    putResumeFile();
    settings::einstellungen().KopfFirmenname = kFirmaGeaendert;
    // Any window a road opened in spite of the refusal is noted and closed.
    cancelDialogs();
    // The work file cannot be read: the record cannot take the text.
    records::ArbeitsdateiSchliessen();
    const QModelIndex cellTyped = view()->currentIndex();
    const settings::Einstellungen settingsBefore = settings::einstellungen();
    const int16_t ansichtVorher = settings::einstellungen().Ansicht;
    const int16_t teilungVorher = settings::einstellungen().FensterTeilung;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        messages.messages.clear();
        opened.clear();
        road.take(*this);
        EXPECT_EQ(messageTexts(), QStringList{"Der Datensatz 2 kann nicht aus der Arbeitsdatei gelesen werden."});
        // The road was not taken.
        EXPECT_FALSE(window->beendet());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(dialogs.modes.isEmpty()) << "no file dialog";
        EXPECT_TRUE(opened.empty()) << "no window opened: " << opened.front().name.toStdString();
        EXPECT_TRUE(settings::einstellungen() == settingsBefore) << "the settings stay as they were";
        EXPECT_EQ(records::zustand().AnzahlDatensaetze, 3);
        EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
        EXPECT_EQ(view()->currentIndex(), cellTyped);
        EXPECT_EQ(view()->selectionModel()->selectedIndexes(), QModelIndexList{cellTyped}) << "the mark stays too";
        EXPECT_EQ(settings::einstellungen().Ansicht, ansichtVorher);
        EXPECT_EQ(settings::einstellungen().FensterTeilung, teilungVorher);
        EXPECT_EQ(window->action(QStringLiteral("Menue_Datenausgabe"))->isChecked(), ansichtVorher == 2);
        EXPECT_EQ(window->action(QStringLiteral("MenueFensterHorizontal"))->isChecked(), teilungVorher == 2);
        // The user stays in the cell with the text, in the main window.
        EXPECT_EQ(editBox()->text(), kGetippt);
        EXPECT_TRUE(testsupport::comesTrue([this] { return QApplication::activeWindow() == window.get(); },
                                           "the main window active again"));
        EXPECT_EQ(QApplication::focusWidget(), editBox());
        EXPECT_EQ(cell(1, "Petrographie"), kGetippt);
        EXPECT_EQ(worktable::workTable().value(1, petro).toString(), kVorher) << "the row holds what the record holds";
        EXPECT_TRUE(worktable::EingabeAusstehend());
        if (auto go = gotoWindow()) {
            EXPECT_TRUE(go->isVisible()) << "the go-to window stays open";
            delete go.data();
        }
    }
    // Once the work file can be read again, Enter takes the text.
    ASSERT_TRUE(records::ArbeitsdateiOeffnen());
    EXPECT_EQ(stored(2).Petrographie.clean(), kVorher);
    key(Qt::Key_Return);
    EXPECT_EQ(stored(2).Petrographie.clean(), kGetippt);
}

TEST_F(TypedText, HelpZoomAndTheBoxsOwnButtonsLeaveTheTextPending)
{
    typeIntoRecord2();
    for (const char* button : {"iconzp", "iconzm", "iconz"}) {
        clickButton(button);
        EXPECT_TRUE(worktable::EingabeAusstehend()) << button;
    }
    EXPECT_EQ(stored(2).Petrographie.clean(), kVorher);
    // "Änderung verwerfen" drops the text: nothing reaches the record, also not on the way out.
    clickButton("icon_no");
    EXPECT_FALSE(worktable::EingabeAusstehend());
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window->beendet());
    EXPECT_TRUE(messages.messages.isEmpty()) << "nothing to save";
    EXPECT_EQ(description(records::WiederaufnahmeDateiPfad(), 2), kVorher);
}

TEST_F(TypedText, TheSameTextTypedAgainChangesNothing)
{
    clickCell(1, petro);
    QTest::keyClick(view(), 'G');
    QTest::keyClicks(editBox(), QStringLiteral(",s3"));
    ASSERT_EQ(editBox()->text(), kVorher);
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(window->beendet());
    EXPECT_TRUE(messages.messages.isEmpty()) << "no question about saving: nothing changed";
}

TEST_F(TypedText, AltWithACharacterTypesNothing)
{
    typeIntoRecord2();
    // Alt+N (as for "Nein" of a question that is not there) types no "n" into the box.
    key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(editBox()->text(), kGetippt);
    // Nor does it start typing on the table.
    clickCell(0, 1);
    key(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), view());
    EXPECT_EQ(cell(0, "Name1"), QStringLiteral("B1"));
    EXPECT_FALSE(worktable::EingabeAusstehend());
}

// Every shortcut of the menus, pressed while the edit box has the focus, runs its menu item (the
// box keeps none of them for its own editing, such as Strg+X for cutting). The commands here
// only note their call.
class BoxShortcuts : public maintest::MainWindowTest { };

TEST_F(BoxShortcuts, EveryMenuShortcutWorksWhileTheEditBoxHasTheFocus)
{
    mainwindow::HMaske& w = open();
    QList<QAction*> withKeys;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->shortcut().isEmpty() && a->isEnabled())
            withKeys << a;
    ASSERT_GE(withKeys.size(), 25);
    // "Beenden" last: it ends the window.
    std::stable_partition(withKeys.begin(), withKeys.end(),
                          [](const QAction* a) { return a->objectName() != QLatin1String("MenueBeenden"); });
    for (QAction* a : withKeys) {
        SCOPED_TRACE(a->objectName().toStdString() + " " + a->shortcut().toString().toStdString());
        w.activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(&w));
        w.EditBox->setEnabled(true);
        w.EditBox->setText(QStringLiteral("Kies"));
        w.EditBox->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.EditBox);
        QSignalSpy triggered(a, &QAction::triggered);
        const QKeyCombination keys = a->shortcut()[0];
        QTest::keyClick(w.EditBox, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(triggered.count(), 1);
        EXPECT_EQ(w.EditBox->text(), QStringLiteral("Kies")) << "the box did not take the key";
    }
    EXPECT_EQ(programEnds, 1);
}

} // namespace
