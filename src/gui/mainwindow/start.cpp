#include "gui/mainwindow/start.h"
#include "platform/clock.h"

#include "calc/grid.h"
#include "gui/mainwindow/life_cycle.h"
#include "gui/mainwindow/small_windows.h"
#include "gui/kit/twips.h"
#include "settings/initialisation.h"
#include "worktable/temp_database.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace mainwindow {

StartSeams standardStartSeams()
{
    return {[] { return platform::clock().steadyMs(); }, kit::standardModalShow()};
}

namespace {

// Keeps the program folder's lock as long as the main window lives.
class LockHolder : public QObject {
public:
    LockHolder(QObject* owner, std::unique_ptr<ProgramFolderLock> lock) : QObject(owner), lock_(std::move(lock)) { }

private:
    std::unique_ptr<ProgramFolderLock> lock_;
};

} // namespace

std::unique_ptr<HMaske> ProgrammStart(MainWindowServices services, const StartSeams& seams)
{
    // Another run in this program folder owns its files: this start ends before it touches one.
    std::unique_ptr<ProgramFolderLock> lock;
    if (!lockProgramFolder(lock))
        return nullptr;
    // Scratch files of earlier runs (a kill during a save) are of no use to anyone now.
    if (lock)
        removeLeftoverScratchFiles(QFileInfo(lockFilePath()).lastModified());
    // A work file that cannot be had ends the start before any window: the main window could
    // take no record. So does a compaction scratch name that nothing can be written under.
    if (!workFileCanBeHad() || !compactionScratchCanBeHad())
        return nullptr;
    // The temporary database is made before any window: a folder whose disk cannot take it ends
    // the start, as a full folder does, and so does a name under which no database can be made
    // or a database that cannot be created for another reason.
    QString reason;
    QString blocked;
    switch (worktable::TempDatenbankBereitstellen(&reason, &blocked)) {
    case worktable::DatenbankStand::DatentraegerVoll: sayProgramFolderFull(); return nullptr;
    case worktable::DatenbankStand::KeineGewoehnlicheDatei:
        sayStartProblem(worktable::tempDatabaseUnusableMessage(reason, blocked));
        return nullptr;
    case worktable::DatenbankStand::NichtAngelegt:
        sayStartProblem(worktable::tempDatabaseNotCreatedMessage(reason));
        return nullptr;
    default: break;
    }

    settings::ProgrammInitialisieren();
    // The march grids are built during the welcome wait, so that the first calculation finds them.
    calc::startBuildingMarchGrids();

    QPointer<Willkommen> welcome = new Willkommen(nullptr, seams.modalShow);
    // Centred on the screen; a window larger than the screen's room was made smaller to fit.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        const QRect mitte(area.center() - QPoint(welcome->width() / 2, welcome->height() / 2), welcome->size());
        welcome->move(kit::frameInsideScreen(mitte, area).topLeft());
    }
    welcome->show();

    // The welcome window paints and answers its keys meanwhile. A timer wakes the wait now and
    // then, so that it sleeps between events instead of spinning.
    const qint64 start = seams.clockMs();
    QTimer wake;
    wake.start(20);
    while (start + kStartWarteMs > seams.clockMs())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake.stop();
    delete welcome.data();

    auto window = std::make_unique<HMaske>(std::move(services), seams.modalShow);
    new LockHolder(window.get(), std::move(lock));
    window->Laden();
    window->show();
    return window;
}

} // namespace mainwindow
