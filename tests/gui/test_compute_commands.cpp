// The commands "Datensatz be&rechnen" (Ctrl+B) and "&Alle Datensätze berechnen" (Ctrl+M) in the
// main window as the program wires it: messages without a current record, the stage texts and
// bars of "Verlauf", rows of the work table against the calculation library, the current record
// and the column widths afterwards, cancel, and the busy guard; and the whole road of a new
// record typed into the table, computed and drawn.
#include "program_window_fixture.h"

#include "gui/mainwindow/compute_commands.h"
#include "gui/settings/parameter_methods_dialog.h"
#include "petrography/compute_pipeline.h"
#include "platform/recording_surface.h"
#include "sheet/pictures.h"
#include "support/window_wait.h"
#include "worktable/kf_unit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QToolButton>

namespace {

using maintest::ProgramWindowTest;
using maintest::VerlaufMoment;

const QString kTitel = QStringLiteral("NRV-Siltavo 1.6.17");

// What the calculation library makes of `input` computed alone through the four stages: the
// record is put behind the others in the work file and computed there; it carries the number
// `asNumber` afterwards.
records::ProbenDatensatz computedAlone(records::ProbenDatensatz input, int32_t asNumber)
{
    platform::RecordingMessageService quiet;
    platform::ScopedMessageService scopedQuiet(quiet);
    calc::SilentProgressService silent;
    calc::ScopedProgressService scopedSilent(silent);
    const int32_t spare = records::Arbeitsdatei().count() + 1;
    input.Nr = spare;
    EXPECT_TRUE(records::Arbeitsdatei().write(spare, input));
    petrography::DatensaetzeVollstaendigBerechnen(spare, spare);
    records::ProbenDatensatz out;
    EXPECT_TRUE(records::Arbeitsdatei().read(spare, out));
    out.Nr = asNumber;
    return out;
}

// Every cell of a row of the work table against the values of a record.
void expectRowShows(int row, const records::ProbenDatensatz& record, int32_t n)
{
    const worktable::RowValues expected = worktable::rowValues(record, n);
    for (int c = 0; c < worktable::kColumnCount; ++c)
        EXPECT_EQ(worktable::workTable().value(row, c), expected[size_t(c)])
            << "row " << row << ", column " << worktable::columnName(c).toStdString();
}

QStringList rowTexts(const QTableView* view, int row)
{
    QStringList texts;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        texts << view->model()->index(row, c).data().toString();
    return texts;
}

// The bar widths in the order they were shown, each once.
std::vector<float> barSteps(const std::vector<VerlaufMoment>& moments)
{
    std::vector<float> steps;
    for (const VerlaufMoment& m : moments)
        if (m.bar && (steps.empty() || steps.back() != m.barWidth))
            steps.push_back(m.barWidth);
    return steps;
}

int completionMessages(const platform::RecordingMessageService& messages)
{
    int n = 0;
    for (const auto& m : messages.messages)
        n += m.text.startsWith(QStringLiteral("Berechnung abgeschlossen!")) ? 1 : 0;
    return n;
}

const QStringList kDescriptions = {QStringLiteral("mS,fs2,u"), QStringLiteral("G,s3"), QStringLiteral("fS,u2,t'")};

// ---- Without a current record -----------------------------------------------------------------

TEST_F(ProgramWindowTest, WithoutCurrentRecordBothCommandsSayWhyAndComputeNothing)
{
    struct Case {
        QKeyCombination key;
        const char* text;
    };
    const Case cases[] = {
        {Qt::CTRL | Qt::Key_B, "Sie haben keinen Datensatz zur Berechnung ausgewählt."},
        {Qt::CTRL | Qt::Key_M, "Sie haben keine Datensätze zur Berechnung ausgewählt."},
    };
    addRecords(kDescriptions, 0);
    ASSERT_EQ(records::zustand().AktuellerDatensatz, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.messages.clear();
        press(c.key.key());
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.messages[0].title, kTitel);
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(messages.messages[0].buttons, platform::MessageButtons::Ok);
        EXPECT_TRUE(progress->moments.empty()) << "no progress window";
        EXPECT_EQ(progress->real.window(), nullptr);
        for (int32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(stored(n).Berechnet, 0);
            EXPECT_TRUE(stored(n).Vorbehandlung.clean().isEmpty()) << "not even pre-treated";
        }
        EXPECT_EQ(records::zustand().DatenGeaendert, 0);
    }
}

// ---- Settings the calculation cannot use ----------------------------------------------------------

TEST_F(ProgramWindowTest, AMethodTypedIntoTheParameterDialogIsRefusedAndTheRecordsGetTheMethodInForce)
{
    // "Meinverfahren" typed as the kf method and "Hennig" as the drainable porosity's: OK says
    // what it refused and stores nothing, so the calculation that follows uses the methods in
    // force and gives every record its kf and its method.
    addRecords(kDescriptions, 1);
    settings::dialogs::SettingsDialogServices s;
    bool refused = false;
    s.modalShow = [&](QDialog& d) {
        d.show();
        auto& p = static_cast<settings::dialogs::FEinstellungenParameterberechnungen&>(d);
        p.Verfahren->setEditText(QStringLiteral("Meinverfahren"));
        p.effekt_poro->setEditText(QStringLiteral("Hennig"));
        p.OKButton->click();
        refused = d.isVisible();
        p.CancelButton->click();
        return d.result();
    };
    settings::dialogs::EinstellungenParameterberechnungenZeigen(s);
    EXPECT_TRUE(refused);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("Verfahren: \u201EMeinverfahren\u201C")));
    EXPECT_TRUE(messageTexts()[0].contains(QStringLiteral("ne [-]: \u201EHennig\u201C")));
    EXPECT_EQ(settings::einstellungen().KfVerfahren, QStringLiteral("automatisch ermitteln"));
    EXPECT_EQ(settings::einstellungen().NutzporositaetVerfahren, QStringLiteral("Hennig (1966)"));

    messages.messages.clear();
    press(Qt::Key_M);
    EXPECT_EQ(completionMessages(messages), 1);
    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(stored(n).Berechnet, -1);
        EXPECT_GT(stored(n).kf, 0.0f);
        EXPECT_FALSE(stored(n).Verfahren.clean().isEmpty());
    }
}

TEST_F(ProgramWindowTest, ASettingTheNextStartWouldReplaceStopsBothCommandsBeforeAnyRecordChanges)
{
    // No dialog stores such a value; should one be in force all the same, nothing is computed
    // (the records would lack their kf while the closing message called the run complete), and
    // the message names each setting to correct.
    addRecords(kDescriptions, 2);
    settings::einstellungen().KfVerfahren = QStringLiteral("Meinverfahren");
    settings::einstellungen().NutzporositaetVerfahren = QStringLiteral("Hennig");
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_M}) {
        SCOPED_TRACE(key);
        messages.messages.clear();
        press(key);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Es wurde nichts berechnet; diese Einstellungen haben einen ungültigen Wert:\r"
                                 "\"Berechnung Durchlässigkeitsbeiwert: Verfahren\" im Dialog \"Einstellungen "
                                 "Parameterberechnungen\"\r"
                                 "\"Entwässerbare Porosität (Effekt. Porosität) ne [-]\" im Dialog \"Einstellungen "
                                 "Parameterberechnungen\""));
        EXPECT_EQ(messages.messages[0].icon, platform::MessageIcon::Exclamation);
        EXPECT_TRUE(progress->moments.empty()) << "no progress window";
        for (int32_t n = 1; n <= 3; ++n) {
            EXPECT_EQ(stored(n).Berechnet, 0);
            EXPECT_TRUE(stored(n).Vorbehandlung.clean().isEmpty()) << "not even pre-treated";
        }
        EXPECT_EQ(records::zustand().DatenGeaendert, 0);
    }
}

// ---- The current record -----------------------------------------------------------------------

TEST_F(ProgramWindowTest, CurrentRecordIsComputedAsTheLibraryComputesItAndStaysCurrent)
{
    addRecords(kDescriptions, 2);
    const records::ProbenDatensatz expected = computedAlone(stored(2), 2);
    ASSERT_EQ(expected.Berechnet, -1);
    view()->setColumnWidth(1, 140);
    view()->setColumnWidth(worktable::columnIndex(QStringLiteral("kf")), 211);
    const QStringList row1 = rowTexts(view(), 0);
    const QStringList row3 = rowTexts(view(), 2);

    press(Qt::Key_B);

    EXPECT_EQ(stored(2), expected) << "the record in the work file";
    expectRowShows(1, expected, 2);
    EXPECT_FALSE(cell(1, "kf").isEmpty());
    EXPECT_EQ(rowTexts(view(), 0), row1) << "only the computed record's row changes";
    EXPECT_EQ(rowTexts(view(), 2), row3);
    EXPECT_EQ(stored(1).Berechnet, 0);
    EXPECT_EQ(stored(3).Berechnet, 0);

    EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
    EXPECT_EQ(view()->currentIndex().row(), 1);
    EXPECT_EQ(window->Adodc1->text(), QStringLiteral("Datensatz 2 von 3"));
    EXPECT_EQ(view()->columnWidth(1), 140) << "column widths survive";
    EXPECT_EQ(view()->columnWidth(worktable::columnIndex(QStringLiteral("kf"))), 211);
    EXPECT_EQ(records::zustand().DatenGeaendert, -1) << "the records differ from every saved file";

    // The calculation's own window, without bar and cancel button, and no stage texts.
    ASSERT_FALSE(progress->moments.empty());
    for (const VerlaufMoment& m : progress->moments) {
        EXPECT_FALSE(m.bar);
        EXPECT_FALSE(m.cancel);
        EXPECT_TRUE(m.busy);
        EXPECT_FALSE(m.label.startsWith(QStringLiteral("Vorbehandlung")));
    }
    EXPECT_FALSE(progress->withCaption(kTitel + QStringLiteral(" berechnet Daten")).empty());
    EXPECT_EQ(progress->real.window(), nullptr) << "unloaded at the end";
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_EQ(completionMessages(messages), 1);

    // A changed unit shows only once the record is computed again.
    const QString kfText = cell(1, "kf");
    settings::einstellungen().KfEinheit = QStringLiteral("cm/s");
    EXPECT_EQ(cell(1, "kf"), kfText);
    const float kfInMetres = stored(2).kf;
    press(Qt::Key_B);
    EXPECT_NE(cell(1, "kf"), kfText);
    EXPECT_NEAR(stored(2).kf, kfInMetres * 100.0f, kfInMetres * 1e-3f);
}

// "Standard wiederherstellen" (F9) sets the unit back to m/s: the stored kf values follow it,
// converted as a change of the unit in the parameter dialog converts them, and the table shows
// the converted values.
TEST_F(ProgramWindowTest, FactorySettingsConvertTheStoredKfValuesIntoTheDefaultUnit)
{
    addRecords({QStringLiteral("U, t"), QStringLiteral("mS-gS, fs2, fg2, mg1, gg1, u1, t1, x1")}, 1);
    settings::einstellungen().KfEinheit = QStringLiteral("cm/s");
    press(Qt::Key_M);
    const records::ProbenDatensatz vorher[] = {stored(1), stored(2)};
    ASSERT_GT(vorher[1].kfMin, 0.0f);
    const QString zelleVorher = cell(1, "kf");

    window->activateWindow();
    ASSERT_TRUE(testsupport::becomesActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F9);

    EXPECT_EQ(settings::einstellungen().KfEinheit, QStringLiteral("m/s"));
    for (int32_t n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const records::ProbenDatensatz& alt = vorher[n - 1];
        const records::ProbenDatensatz neu = stored(n);
        EXPECT_EQ(neu.kf, worktable::kfInEinheit(alt.kf, "cm/s", "m/s"));
        EXPECT_EQ(neu.kfMin, worktable::kfInEinheit(alt.kfMin, "cm/s", "m/s"));
        EXPECT_EQ(neu.kfMax, worktable::kfInEinheit(alt.kfMax, "cm/s", "m/s"));
        EXPECT_NEAR(neu.kf, alt.kf / 100.0f, alt.kf * 1e-6f);
    }
    EXPECT_NE(cell(1, "kf"), zelleVorher);
    EXPECT_EQ(records::zustand().DatenGeaendert, -1);
}

// ---- All records ------------------------------------------------------------------------------

TEST_F(ProgramWindowTest, AllRecordsShowTheStageTextsThenTheBarsAndRewriteEveryRow)
{
    addRecords(kDescriptions, 2);
    std::vector<records::ProbenDatensatz> expected;
    for (int32_t n = 1; n <= 3; ++n)
        expected.push_back(computedAlone(stored(n), n));
    view()->setColumnWidth(2, 160);

    press(Qt::Key_M);

    for (int32_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(stored(n), expected[size_t(n - 1)]);
        expectRowShows(n - 1, expected[size_t(n - 1)], n);
    }

    // The command's own texts, with the bar and the button hidden.
    const auto stages = progress->withCaption(kTitel + QStringLiteral(" bearbeitet Datensätze"));
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].label, QStringLiteral("Vorbehandlung aller Datensätze"));
    EXPECT_EQ(stages[1].label, QStringLiteral("Vorbehandlung aller Datensätze - abgeschlossen\n"
                                              "Petrographie aller Datensätze"));
    for (const VerlaufMoment& m : stages) {
        EXPECT_FALSE(m.bar);
        EXPECT_FALSE(m.cancel);
        EXPECT_TRUE(m.busy) << "the busy guard covers the stages before the calculation";
    }
    // The calculation: bar and button; the bar a third of the frame per record.
    const auto calculation = progress->withCaption(kTitel + QStringLiteral(" berechnet Daten"));
    ASSERT_FALSE(calculation.empty());
    for (const VerlaufMoment& m : calculation)
        EXPECT_TRUE(m.cancel);
    EXPECT_EQ(barSteps(calculation), (std::vector<float>{0.0f, 1310.0f, 2620.0f, 3930.0f}));
    // The reload: bar without button.
    const auto reload = progress->withCaption(kTitel + QStringLiteral(" lädt Datensätze"));
    ASSERT_FALSE(reload.empty());
    for (const VerlaufMoment& m : reload)
        EXPECT_FALSE(m.cancel);
    EXPECT_EQ(barSteps(reload), (std::vector<float>{1310.0f, 2620.0f, 3930.0f}));
    EXPECT_EQ(progress->real.window(), nullptr);
    EXPECT_EQ(completionMessages(messages), 1);
    EXPECT_EQ(messageTexts().size(), 1);

    // The record that was current is shown again; the widths survive the reload.
    EXPECT_EQ(records::zustand().AktuellerDatensatz, 2);
    EXPECT_EQ(view()->currentIndex().row(), 1);
    EXPECT_EQ(window->Adodc1->text(), QStringLiteral("Datensatz 2 von 3"));
    EXPECT_EQ(view()->columnWidth(2), 160);
    EXPECT_EQ(records::zustand().DatenGeaendert, -1);
}

TEST_F(ProgramWindowTest, AllRecordsOfAOneRecordFileShowTheCalculationWithoutBar)
{
    addRecords({QStringLiteral("gS,ms2")}, 1);
    press(Qt::Key_M);

    EXPECT_EQ(progress->withCaption(kTitel + QStringLiteral(" bearbeitet Datensätze")).size(), 2u);
    const auto calculation = progress->withCaption(kTitel + QStringLiteral(" berechnet Daten"));
    ASSERT_FALSE(calculation.empty());
    for (const VerlaufMoment& m : calculation) {
        EXPECT_FALSE(m.bar);
        EXPECT_FALSE(m.cancel);
    }
    EXPECT_EQ(stored(1).Berechnet, -1);
}

TEST_F(ProgramWindowTest, CancelConfirmedStopsTheCalculationButTheTableIsReloaded)
{
    addRecords({QStringLiteral("mS,fs2,u"), QStringLiteral("G,s3"), QStringLiteral("fS,u2"), QStringLiteral("gS")}, 1);
    // The first run computes every record, so that a stopped run shows what it cleared.
    press(Qt::Key_M);
    ASSERT_EQ(stored(4).Berechnet, -1);
    ASSERT_FALSE(cell(3, "kf").isEmpty());
    messages.messages.clear();
    progress->moments.clear();

    // "Abbrechen" is pressed while the first record is computed; the question is answered Yes.
    bool pressed = false;
    progress->onEvents = [&] {
        mainwindow::Verlauf* w = progress->real.window();
        if (!pressed && w && w->Label1->text().startsWith(QStringLiteral("Datensatz 1 von"))) {
            pressed = true;
            QTest::mouseClick(w->Abbrechen, Qt::LeftButton);
        }
    };
    messages.answers = {platform::MessageAnswer::Yes};
    press(Qt::Key_M);
    progress->onEvents = nullptr;

    ASSERT_TRUE(pressed);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Möchten Sie die Berechnung abbrechen?")});
    EXPECT_EQ(stored(1).Berechnet, -1);
    for (int32_t n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const records::ProbenDatensatz r = stored(n);
        EXPECT_FALSE(r.Vorbehandlung.clean().isEmpty()) << "pre-treated";
        EXPECT_EQ(r.kf, 0.0f) << "results cleared and not computed again";
        expectRowShows(n - 1, r, n);
    }
    EXPECT_TRUE(cell(3, "kf").isEmpty() || cell(3, "kf") == QStringLiteral("0"));
    EXPECT_FALSE(progress->withCaption(kTitel + QStringLiteral(" lädt Datensätze")).empty());
    EXPECT_EQ(progress->real.window(), nullptr) << "the reload unloads the window the calculation left";
}

TEST_F(ProgramWindowTest, NoSecondCommandStartsWhileOneRuns)
{
    addRecords(kDescriptions, 1);
    int tries = 0;
    progress->onEvents = [&] {
        if (tries > 0)
            return;
        ++tries;
        // The menu, the toolbar, the shortcut and the commands themselves.
        window->action(QStringLiteral("DSalleberechnen"))->trigger();
        window->button(QStringLiteral("icon_single"))->click();
        press(Qt::Key_M);
        mainwindow::AlleDatensaetzeBerechnen();
        mainwindow::DatensatzBerechnen();
    };
    press(Qt::Key_M);
    progress->onEvents = nullptr;

    EXPECT_EQ(tries, 1);
    int stageStarts = 0;
    for (const VerlaufMoment& m : progress->moments)
        stageStarts += m.label == QStringLiteral("Vorbehandlung aller Datensätze") ? 1 : 0;
    EXPECT_EQ(stageStarts, 1);
    EXPECT_EQ(completionMessages(messages), 1);
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_FALSE(calc::isBusy());
    // Afterwards the commands run again.
    press(Qt::Key_B);
    EXPECT_EQ(completionMessages(messages), 2);
}

// ---- End to end -------------------------------------------------------------------------------

TEST_F(ProgramWindowTest, NewRecordTypedIntoTheTableIsComputedShownDrawnAndStored)
{
    // "Neuer Datensatz" (Ctrl+N) in the empty program.
    ASSERT_EQ(records::zustand().AnzahlDatensaetze, 0);
    press(Qt::Key_N);
    ASSERT_EQ(records::zustand().AnzahlDatensaetze, 1);
    ASSERT_EQ(records::zustand().AktuellerDatensatz, 1);
    ASSERT_EQ(view()->model()->rowCount(), 1);
    messages.messages.clear();

    const int petro = worktable::columnIndex(QStringLiteral("Petrographie"));
    clickCell(0, petro);
    ASSERT_TRUE(editBox()->isEnabled());
    QTest::keyClick(view(), Qt::Key_M);
    ASSERT_EQ(QApplication::focusWidget(), editBox());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("S,fs2,u"));
    EXPECT_EQ(view()->model()->index(0, petro).data().toString(), QStringLiteral("mS,fs2,u"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(stored(1).Petrographie.clean(), QStringLiteral("mS,fs2,u"));

    // The picture before: no curves.
    platform::RecordingSurface before;
    sheet::BlattZeichnen(sheet::kZielBildschirm, before);
    const QImage pictureBefore = sheet::Grafik().bild().copy();
    const records::ProbenDatensatz input = stored(1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);

    ASSERT_EQ(completionMessages(messages), 1);
    const records::ProbenDatensatz expected = computedAlone(input, 1);
    const records::ProbenDatensatz r = stored(1);
    EXPECT_EQ(r, expected) << "the work file holds what the library computes";
    EXPECT_EQ(r.Berechnet, -1);
    EXPECT_GT(r.D50, 0.0f);
    EXPECT_GT(r.kf, 0.0f);
    EXPECT_FALSE(r.Bodengruppe.clean().isEmpty());
    expectRowShows(0, expected, 1);
    EXPECT_EQ(cell(0, "Petrographie"), QStringLiteral("mS,fs2,u"));

    // The picture now shows the curves of the three estimates.
    platform::RecordingSurface after;
    sheet::BlattZeichnen(sheet::kZielBildschirm, after);
    const settings::Einstellungen& e = settings::einstellungen();
    const auto meanCurve = [&](const platform::RecordingSurface& s) {
        return s.of(platform::Primitive::Art::Line, platform::Farbe(e.FarbeKornsumme)).size();
    };
    const auto envelopes = [&](const platform::RecordingSurface& s) {
        return s.of(platform::Primitive::Art::Line, platform::Farbe(e.FarbeHuellkurven)).size();
    };
    EXPECT_GT(meanCurve(after), meanCurve(before) + 20);
    EXPECT_GT(envelopes(after), envelopes(before) + 20);
    EXPECT_NE(sheet::Grafik().bild(), pictureBefore) << "the screen picture was redrawn";

    savePicture(QStringLiteral("compute_new_record_main_window.png"));
}

} // namespace
