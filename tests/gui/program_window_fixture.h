#pragma once
// The main window as the program wires it (the real work table, calculation, sheet and status
// bar behind its commands), offscreen, in a temporary program folder. Message boxes are recorded
// and answered from a queue; the progress window is the real "Verlauf", watched at every moment
// it lets events through.
#include "main_window_fixture.h"

#include "calc/progress_service.h"
#include "gui/mainwindow/program_services.h"
#include "gui/mainwindow/progress_window.h"
#include "gui/mainwindow/work_table_view.h"
#include "sheet/redraw.h"
#include "support/fake_progress.h"
#include "support/window_pictures.h"
#include "support/window_wait.h"
#include "worktable/columns.h"
#include "worktable/row_writing.h"
#include "worktable/table_state.h"
#include "worktable/window_services.h"
#include "worktable/work_table.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <vector>

namespace maintest {

// What "Verlauf" showed when events were let through.
struct VerlaufMoment {
    QString caption;
    QString label;
    bool bar = false;
    bool cancel = false;
    float barWidth = 0.0f; // twips
    bool busy = false;
};

// The real progress window, with every moment of it noted; onEvents lets a test act among the
// pending events (press "Abbrechen", try another command). Its clock moves on by the pacing
// interval at every reading, so that every update and every chance for events is taken.
class WatchedProgress : public calc::ProgressService {
public:
    explicit WatchedProgress(QWidget* owner) : real(owner) { }

    void load() override { real.load(); }
    void show() override { real.show(); }
    void unload() override
    {
        real.unload();
        ++unloads;
    }
    void setCaption(const QString& c) override { real.setCaption(c); }
    void setLabel(const QString& t) override { real.setLabel(t); }
    void setCounted(bool c) override { real.setCounted(c); }
    void setDone(double d, double total) override { real.setDone(d, total); }
    void setCancellable(bool c) override { real.setCancellable(c); }
    void processEvents() override
    {
        if (mainwindow::Verlauf* w = real.window()) {
            moments.push_back({w->caption(), w->Label1->text(), !w->fuellung->isHidden(), !w->Abbrechen->isHidden(),
                               w->fuellung->widthTwips(), calc::isBusy()});
        }
        real.processEvents();
        if (onEvents)
            onEvents();
    }

    // The moments with this caption.
    std::vector<VerlaufMoment> withCaption(const QString& caption) const
    {
        std::vector<VerlaufMoment> out;
        for (const VerlaufMoment& m : moments)
            if (m.caption == caption)
                out.push_back(m);
        return out;
    }

    mainwindow::ProgressWindowService real;
    std::vector<VerlaufMoment> moments;
    int unloads = 0;
    std::function<void()> onEvents;
    testsupport::FunctionClock steppingClock{testsupport::steppingProgressClock()};
    platform::ScopedClock clock{steppingClock};
};

// A control of the main window's status bar by its name; its text (field or label) and its text
// colour (0x00BBGGRR).
inline QWidget* statusControl(const mainwindow::HMaske& w, const char* name)
{
    for (QWidget* c : w.statusControls)
        if (c->objectName() == QLatin1String(name))
            return c;
    ADD_FAILURE() << "no control " << name;
    return nullptr;
}

inline QString statusText(const mainwindow::HMaske& w, const char* name)
{
    QWidget* c = statusControl(w, name);
    if (auto* field = qobject_cast<QLineEdit*>(c))
        return field->text();
    return qobject_cast<QLabel*>(c)->text();
}

inline int32_t statusColour(const mainwindow::HMaske& w, const char* name)
{
    QWidget* c = statusControl(w, name);
    const QPalette::ColorRole role = qobject_cast<QLineEdit*>(c) ? QPalette::Text : QPalette::WindowText;
    return kit::bgrFromColour(c->palette().color(role));
}

class ProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    void TearDown() override
    {
        end();
        // The program's redraw stays installed after its window: later tests start without it.
        worktable::setSheetRedraw(nullptr);
    }

    // A start of the program as far as the main window: fresh program state, the window loaded
    // (settings file, temporary database, work file, table) and shown, active.
    void start()
    {
        settings::resetEinstellungen();
        records::resetZustand();
        worktable::resetTabellenzustand();
        sheet::resetBlattZustand();
        settings::ProgrammInitialisieren();
        window = std::make_unique<mainwindow::HMaske>(mainwindow::programmDienste(),
                                                      [](QDialog&) { return int(QDialog::Accepted); });
        window->setProgramEnd([] {});
        progress = std::make_unique<WatchedProgress>(window.get());
        scopedProgress = std::make_unique<calc::ScopedProgressService>(*progress);
        window->Laden();
        window->show();
        window->setFenstergroesse(mainwindow::kHMaskeBreite, mainwindow::kHMaskeHoehe);
        window->activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(window.get()));
    }

    // The window gone and the program state forgotten; the program folder's files stay.
    void end()
    {
        scopedProgress.reset();
        progress.reset();
        window.reset();
        worktable::workTable().close();
        records::ArbeitsdateiSchliessen();
        records::resetZustand();
        settings::resetEinstellungen();
        worktable::resetTabellenzustand();
        sheet::resetBlattZustand();
    }

    // Puts records with these descriptions into the work file (after those it holds), reloads
    // the table and makes record `current` current (0: none).
    void addRecords(const QStringList& descriptions, int32_t current)
    {
        records::Programmzustand& z = records::zustand();
        for (const QString& d : descriptions) {
            records::ProbenDatensatz r;
            r.Nr = ++z.AnzahlDatensaetze;
            r.Datenart = 1;
            r.Name1.set(QStringLiteral("B%1").arg(r.Nr));
            r.Name2.set(QStringLiteral("%1,0 m").arg(r.Nr));
            r.Petrographie.set(d);
            ASSERT_TRUE(records::Arbeitsdatei().write(r.Nr, r));
        }
        worktable::TabelleNeuLaden();
        // The progress window is gone; the main window is active again, as on the desktop.
        window->activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(window.get()));
        if (current > 0) {
            ASSERT_TRUE(worktable::moveToRecordRow(current));
        }
        progress->moments.clear();
    }

    // Ctrl + key in the main window, made active first as the user's click would (the offscreen
    // platform makes no window active once the progress window is gone).
    void press(Qt::Key key)
    {
        window->activateWindow();
        ASSERT_TRUE(testsupport::becomesActive(window.get()));
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
    }

    QTableView* view() const { return window->dbgTabelle; }
    QLineEdit* editBox() const { return window->EditBox; }

    void clickCell(int row, int column)
    {
        const QModelIndex index = view()->model()->index(row, column);
        view()->scrollTo(index);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, view()->visualRect(index).center());
    }

    // The text a cell shows, by row and column name.
    QString cell(int row, const char* column) const
    {
        return view()->model()->index(row, worktable::columnIndex(QString::fromLatin1(column))).data().toString();
    }

    records::ProbenDatensatz stored(int32_t n) const
    {
        records::ProbenDatensatz r;
        EXPECT_TRUE(records::Arbeitsdatei().read(n, r)) << "record " << n;
        return r;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : messages.messages)
            texts << m.text;
        return texts;
    }

    void savePicture(const QString& name)
    {
        EXPECT_TRUE(testsupport::savedPictureShows(*window, testOutputFolder() + QLatin1Char('/') + name));
    }

    TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
    std::unique_ptr<mainwindow::HMaske> window;
    std::unique_ptr<WatchedProgress> progress;
    std::unique_ptr<calc::ScopedProgressService> scopedProgress;
};

} // namespace maintest
