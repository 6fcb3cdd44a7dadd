// The program folder's lock with real processes: starts are fresh starts of this test program
// (platform/child_mode.h) that run the start's lock step in a program folder and report what
// happened. Several starts released at one moment: exactly one runs. A second start while the
// first one's question is open; a copied folder; a lock file held by a process that is not this
// program.
#include "gui/mainwindow/life_cycle.h"
#include "platform/child_mode.h"
#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "records/record_file.h"
#include "records/sample_record.h"
#include "support/fake_clock.h"
#include "support/file_bytes.h"
#include "support/named_pipe.h"
#include "support/outside_wait.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using A = platform::MessageAnswer;

// Messages of a child, one per line: "ran" or "refused", then each message's icon and text
// (carriage returns as "|").
QByteArray outcome(bool ran, const platform::RecordingMessageService& messages)
{
    QByteArray lines = ran ? "ran\n" : "refused\n";
    for (const auto& m : messages.messages)
        lines += QByteArray::number(int(m.icon)) + ' ' + QString(m.text).replace(QChar(u'\r'), u'|').toUtf8() + '\n';
    return lines + "end\n";
}

// Waits until the parent closes its end of the release pipe, then closes this end.
void waitForRelease(int release)
{
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(release, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    ::close(release);
}

// The start's lock step in a child: input "<program folder>\n<release pipe or empty>\n<answer>"
// and, optionally, "\n<errno>" of a lock refusal the file system simulates. Says "ready", waits
// for the release (the parent opens the pipe for writing), takes the lock, reports, and holds the
// lock until the parent closes the pipe.
int startInFolder(const QByteArray& input, const platform::ChildSender& send)
{
    const QList<QByteArray> parts = input.split('\n');
    if (parts.size() < 3)
        return 2;
    platform::ScopedLockFaults refused({parts.value(3).toInt()});
    platform::setProgramFolder(QFile::decodeName(parts[0]));
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    messages.answers = {parts[2] == "yes" ? A::Yes : A::No};
    if (!send("ready\n"))
        return 2;
    int release = -1;
    if (!parts[1].isEmpty()) {
        release = ::open(parts[1].constData(), O_RDONLY | O_CLOEXEC);
        if (release < 0)
            return 2;
    }
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    const bool ran = mainwindow::lockProgramFolder(lock);
    if (!send(outcome(ran, messages)))
        return 2;
    if (release >= 0)
        waitForRelease(release);
    return 0;
}

// A process that is not this program holding the lock file: the child locks it on a descriptor
// that survives the exec and becomes "sleep". Input: the lock file's path.
int foreignHolder(const QByteArray& input, const platform::ChildSender& send)
{
    const int fd = ::open(input.constData(), O_RDWR | O_CREAT, 0666); // kept across the exec
    if (fd < 0 || platform::lockExclusively(fd) != platform::FileLock::Taken)
        return 2;
    if (!send("locked\n"))
        return 2;
    ::execlp("sleep", "sleep", "600", static_cast<char*>(nullptr));
    return 3;
}

// A run of the program on a file system that refuses locks, in a child: input "<program
// folder>\n<release pipe>". The start answers "Ja" to the question, the run writes three
// records into its work file and reports "ran" (or "refused"), waits until the parent closes the
// pipe, then runs the end sequence and reports "ended".
int runWithoutLock(const QByteArray& input, const platform::ChildSender& send)
{
    const QList<QByteArray> parts = input.split('\n');
    if (parts.size() < 2)
        return 2;
    platform::ScopedLockFaults refused({ENOLCK});
    platform::setProgramFolder(QFile::decodeName(parts[0]));
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    messages.answers = {A::Yes};
    if (!send("ready\n"))
        return 2;
    const int release = ::open(parts[1].constData(), O_RDONLY | O_CLOEXEC);
    if (release < 0)
        return 2;
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    if (!mainwindow::lockProgramFolder(lock))
        return send("refused\n") ? 0 : 2;
    mainwindow::rescueLeftoverWorkFile();
    if (!records::ArbeitsdateiOeffnen())
        return 2;
    for (int n = 1; n <= 3; ++n) {
        records::ProbenDatensatz record;
        record.Nr = n;
        record.Name1.set(QStringLiteral("A%1").arg(n));
        records::ProbenPuffer() = record;
        if (!records::DatensatzSchreiben(n))
            return 2;
    }
    records::zustand().AnzahlDatensaetze = 3;
    if (!send("ran\n"))
        return 2;
    waitForRelease(release);
    if (mainwindow::runEndSequence({}) != 0)
        return 2;
    return send("ended\n") ? 0 : 2;
}

// A start on a file system that refuses locks whose question waits for the parent's answer, in
// a child: input "<program folder>\n<answer pipe>". Says "ready"; at the question it says
// "asking" and reads one byte from the pipe, 'y' for "Ja", anything else for "Nein"; reports as
// the start above, and holds what it took until the parent closes the pipe.
int startAskingTheParent(const QByteArray& input, const platform::ChildSender& send)
{
    const QList<QByteArray> parts = input.split('\n');
    if (parts.size() < 2)
        return 2;
    platform::ScopedLockFaults refused({ENOLCK});
    platform::setProgramFolder(QFile::decodeName(parts[0]));
    if (!send("ready\n"))
        return 2;
    const int answers = ::open(parts[1].constData(), O_RDONLY | O_CLOEXEC);
    if (answers < 0)
        return 2;
    struct Asking : platform::RecordingMessageService {
        std::function<A()> ask;
        A show(const QString& text, const QString& title, platform::MessageIcon icon, platform::MessageButtons buttons,
               A defaultButton) override
        {
            RecordingMessageService::show(text, title, icon, buttons, defaultButton);
            return icon == platform::MessageIcon::Question ? ask() : A::Ok;
        }
    } messages;
    messages.ask = [&] {
        char answer = 0;
        if (!send("asking\n") || ::read(answers, &answer, 1) != 1)
            return A::No;
        return answer == 'y' ? A::Yes : A::No;
    };
    platform::ScopedMessageService scoped(messages);
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    const bool ran = mainwindow::lockProgramFolder(lock);
    if (!send(outcome(ran, messages)))
        return 2;
    waitForRelease(answers);
    return 0;
}

[[maybe_unused]] const bool startJob = platform::registerChildJob("test-start-in-folder", startInFolder);
[[maybe_unused]] const bool withoutLockJob = platform::registerChildJob("test-run-without-lock", runWithoutLock);
[[maybe_unused]] const bool askingJob = platform::registerChildJob("test-start-asking", startAskingTheParent);
[[maybe_unused]] const bool holderJob = platform::registerChildJob("test-foreign-holder", foreignHolder);

// A child of this test program running one of the jobs above.
class Child {
public:
    Child(const char* job, const QByteArray& input)
    {
        process_.setProgram(QCoreApplication::applicationFilePath());
        // The marker, the job and this program's process id, to which the child binds its life.
        process_.setArguments({QString::fromLatin1(platform::kChildMarker), QString::fromLatin1(job),
                               QString::number(QCoreApplication::applicationPid())});
        process_.start();
        process_.write(platform::childFrame({}, input));
        process_.closeWriteChannel();
    }
    ~Child()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The lines the job sent up to and including `last` (the start bytes before them skipped);
    // empty when the child ended or the outside wait's deadline passed before.
    QList<QByteArray> linesUpTo(const QByteArray& last)
    {
        const QDeadlineTimer deadline = testsupport::outsideWaitDeadline();
        for (;;) {
            received_ += process_.readAllStandardOutput();
            if (received_.size() > platform::kChildStartBytes) {
                const QList<QByteArray> lines = received_.mid(platform::kChildStartBytes).split('\n');
                const qsizetype at = lines.indexOf(last);
                if (at >= 0 && at < lines.size() - 1) {
                    received_ = received_.left(platform::kChildStartBytes) + lines.mid(at + 1).join('\n');
                    return lines.mid(0, at + 1);
                }
            }
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
                return {};
            process_.waitForReadyRead(100);
        }
    }
    // What a start that waits for no release reports: its lines after "ready", up to "end".
    QList<QByteArray> report()
    {
        if (linesUpTo("ready").isEmpty())
            return {};
        return linesUpTo("end");
    }
    bool finished()
    {
        return testsupport::endsBefore(process_, testsupport::outsideWaitDeadline()) && process_.exitCode() == 0;
    }

    // Whether the child runs another program than this one now (it has replaced itself by exec);
    // waits for that up to the outside wait's deadline.
    qint64 pid() const { return process_.processId(); }

    bool runsAnotherProgram()
    {
        const QByteArray exe = "/proc/" + QByteArray::number(process_.processId()) + "/exe";
        struct stat self { };
        if (::stat("/proc/self/exe", &self) != 0)
            return false;
        const QDeadlineTimer deadline = testsupport::outsideWaitDeadline();
        while (!deadline.hasExpired()) {
            struct stat now { };
            if (::stat(exe.constData(), &now) == 0 && (now.st_dev != self.st_dev || now.st_ino != self.st_ino))
                return true;
            ::usleep(10000);
        }
        return false;
    }

private:
    QProcess process_;
    QByteArray received_;
};

QByteArray startInput(const QString& folder, const QString& release = {}, const char* answer = "no",
                      int lockRefusedWith = 0)
{
    return QFile::encodeName(folder) + '\n' + QFile::encodeName(release) + '\n' + answer + '\n'
           + QByteArray::number(lockRefusedWith);
}

using testsupport::fileBytes;
using testsupport::putFile;

// A start's lock step in `folder` in a child, released at once, that keeps what it took until
// end(): a run of the program in that folder.
class HeldStart {
public:
    HeldStart() = default;
    HeldStart(const HeldStart&) = delete;
    HeldStart& operator=(const HeldStart&) = delete;
    ~HeldStart()
    {
        if (go_ >= 0)
            ::close(go_);
    }
    // The child's report ("ran", or "refused" and its message); empty when it did not come.
    QList<QByteArray> start(const QString& folder)
    {
        const QString release = pipes_.filePath(QStringLiteral("los"));
        if (!makeNamedPipe(release))
            return {};
        child_ = std::make_unique<Child>("test-start-in-folder", startInput(folder, release));
        if (child_->linesUpTo("ready").isEmpty())
            return {};
        go_ = ::open(QFile::encodeName(release).constData(), O_WRONLY | O_CLOEXEC);
        return go_ >= 0 ? child_->linesUpTo("end") : QList<QByteArray>();
    }
    // Lets the child end, and with it its lock; whether it ended well.
    bool end()
    {
        if (go_ >= 0)
            ::close(go_);
        go_ = -1;
        return child_ && child_->finished();
    }

private:
    QTemporaryDir pipes_;
    std::unique_ptr<Child> child_;
    int go_ = -1;
};

// A start of the job "test-start-asking" and the pipe on which it gets its answer.
class AskingStart {
public:
    AskingStart() = default;
    AskingStart(const AskingStart&) = delete;
    AskingStart& operator=(const AskingStart&) = delete;
    ~AskingStart()
    {
        if (answers_ >= 0)
            ::close(answers_);
    }
    // Starts it in `folder`; whether it came to the question.
    bool startAndAsk(const QString& folder)
    {
        const QString pipe = pipes_.filePath(QStringLiteral("antwort"));
        if (!makeNamedPipe(pipe))
            return false;
        child_ =
            std::make_unique<Child>("test-start-asking", QFile::encodeName(folder) + '\n' + QFile::encodeName(pipe));
        if (child_->linesUpTo("ready").isEmpty())
            return false;
        answers_ = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_CLOEXEC);
        return answers_ >= 0 && !child_->linesUpTo("asking").isEmpty();
    }
    // Answers the question; the child's report ("ran" or "refused" and its messages).
    QList<QByteArray> answer(bool yes)
    {
        const char byte = yes ? 'y' : 'n';
        if (::write(answers_, &byte, 1) != 1)
            return {};
        return child_->linesUpTo("end");
    }
    // Lets the child end; whether it ended well.
    bool end()
    {
        if (answers_ >= 0)
            ::close(answers_);
        answers_ = -1;
        return child_ && child_->finished();
    }
    qint64 pid() const { return child_ ? child_->pid() : 0; }

private:
    QTemporaryDir pipes_;
    std::unique_ptr<Child> child_;
    int answers_ = -1;
};

class ProgramFolderLock : public ::testing::Test {
protected:
    void SetUp() override { records::resetZustand(); }
    void TearDown() override { records::resetZustand(); }

    QString lockPath() const { return folder.file(QStringLiteral("~Siltavo.LCK")); }

    TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scopedMessages{messages};
};

// Several starts in one program folder, released at one moment: exactly one runs, every other
// one says that the program runs already, naming the lock file, and the lock file names the one
// that runs.
TEST_F(ProgramFolderLock, SeveralStartsAtOneMomentExactlyOneRuns)
{
    constexpr int kStarts = 6;
    QTemporaryDir pipes;
    const QString release = pipes.filePath(QStringLiteral("los"));
    ASSERT_TRUE(makeNamedPipe(release));
    std::vector<std::unique_ptr<Child>> starts;
    starts.reserve(kStarts);
    for (int i = 0; i < kStarts; ++i)
        starts.push_back(std::make_unique<Child>("test-start-in-folder", startInput(folder.path(), release)));
    for (auto& start : starts)
        ASSERT_FALSE(start->linesUpTo("ready").isEmpty()) << "a start did not get ready";
    // Opening the pipe for writing releases every start at once; closing it lets them end.
    const int go = ::open(QFile::encodeName(release).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    int ran = 0;
    for (auto& start : starts) {
        const QList<QByteArray> lines = start->linesUpTo("end");
        ASSERT_FALSE(lines.isEmpty()) << "a start did not report";
        if (lines[0] == "ran") {
            ++ran;
            EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString(); // no message
        } else {
            ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
            const QString text = QString::fromUtf8(lines[1]);
            EXPECT_TRUE(text.contains(QStringLiteral("NRV-Siltavo läuft bereits mit diesem Programmordner:")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(lockPath())) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("auf dem Computer")));
        }
    }
    EXPECT_EQ(ran, 1);
    // The content names the run (a child, not this process) on this computer.
    const QList<QByteArray> content = fileBytes(lockPath()).split('\n');
    ASSERT_GE(content.size(), 4);
    EXPECT_NE(content[0].toLongLong(), 0);
    EXPECT_NE(content[0].toLongLong(), qint64(::getpid()));
    EXPECT_EQ(QString::fromUtf8(content[2]), QSysInfo::machineHostName());
    ::close(go);
    for (auto& start : starts)
        EXPECT_TRUE(start->finished());
    // Once they are gone, the folder is free again.
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_TRUE(mainwindow::lockProgramFolder(lock));
    EXPECT_NE(lock, nullptr);
}

// A message service that, while the question about another computer's lock is open, lets
// something happen (a second start), then answers.
class QuestionWithAStartMeanwhile : public platform::RecordingMessageService {
public:
    std::function<void()> meanwhile;
    A show(const QString& text, const QString& title, platform::MessageIcon icon, platform::MessageButtons buttons,
           A defaultButton) override
    {
        if (icon == platform::MessageIcon::Question && meanwhile)
            meanwhile();
        return RecordingMessageService::show(text, title, icon, buttons, defaultButton);
    }
};

// The lock file of another computer: the start asks, holding the lock while the question is
// open. A second start meanwhile is told that the program runs already; "Ja" then starts this
// run, "Nein" leaves the file as it was, and the next start asks again.
TEST_F(ProgramFolderLock, ASecondStartWhileTheQuestionIsOpen)
{
    const QByteArray foreign = "4242\nNRV-Siltavo 1.6.17\nmessrechner-07\n2024-03-01T08:00:00\n";
    for (const A answer : {A::Yes, A::No}) {
        SCOPED_TRACE(answer == A::Yes ? "taken over" : "left alone");
        putFile(lockPath(), foreign);
        QuestionWithAStartMeanwhile asking;
        platform::ScopedMessageService scoped(asking);
        asking.answers = {answer};
        QList<QByteArray> second;
        asking.meanwhile = [&] {
            Child start("test-start-in-folder", startInput(folder.path(), {}, "yes"));
            second = start.report();
            EXPECT_TRUE(start.finished());
        };
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        const bool ran = mainwindow::lockProgramFolder(lock);
        EXPECT_EQ(ran, answer == A::Yes);
        ASSERT_EQ(asking.messages.size(), 1);
        EXPECT_TRUE(asking.messages[0].text.contains(QStringLiteral("messrechner-07")));
        EXPECT_TRUE(asking.messages[0].text.contains(lockPath()));
        EXPECT_EQ(asking.messages[0].defaultButton, A::No);
        ASSERT_EQ(second.size(), 3) << second.join('\n').toStdString();
        EXPECT_EQ(second[0], "refused");
        EXPECT_TRUE(QString::fromUtf8(second[1]).contains(QStringLiteral("läuft bereits mit diesem Programmordner:")))
            << second[1].toStdString();

        if (answer == A::Yes) {
            EXPECT_TRUE(fileBytes(lockPath()).startsWith(QByteArray::number(::getpid()) + '\n'));
            // A start now (with a "Ja" ready) is refused without a question: the lock is held.
            Child start("test-start-in-folder", startInput(folder.path(), {}, "yes"));
            const QList<QByteArray> lines = start.report();
            ASSERT_EQ(lines.size(), 3);
            EXPECT_EQ(lines[0], "refused");
            EXPECT_TRUE(start.finished());
        } else {
            EXPECT_EQ(fileBytes(lockPath()), foreign);
            // Free again: the next start asks the same question ("Nein" again).
            Child start("test-start-in-folder", startInput(folder.path()));
            const QList<QByteArray> lines = start.report();
            ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
            EXPECT_EQ(lines[0], "refused");
            EXPECT_TRUE(lines[1].startsWith(QByteArray::number(int(platform::MessageIcon::Question)) + ' '));
            EXPECT_TRUE(start.finished());
            EXPECT_EQ(fileBytes(lockPath()), foreign);
        }
    }
}

// A work file holding one record, as a copied folder of a running program holds it.
void putWorkFileWithOneRecord(const QString& path)
{
    records::RecordFile work;
    ASSERT_TRUE(work.open(path));
    records::ProbenDatensatz record;
    record.Nr = 1;
    ASSERT_TRUE(work.write(1, record));
}

// A copy of a running program's folder (its lock file names a live run of this program in the
// other folder, which nobody holds here) starts, and the original keeps running. The records of
// the copied work file are rescued with a message saying that the folder is a copy.
TEST_F(ProgramFolderLock, ACopiedFolderStarts)
{
    TempProgramFolder original;
    HeldStart running;
    ASSERT_EQ(running.start(original.path()).value(0), "ran");

    const QByteArray copied = fileBytes(original.file(QStringLiteral("~Siltavo.LCK")));
    putFile(lockPath(), copied);
    platform::setProgramFolder(folder.path());
    // The copy holds the running program's work file with a record.
    ASSERT_NO_FATAL_FAILURE(putWorkFileWithOneRecord(folder.file(QStringLiteral("~Siltavo.TMP"))));
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_TRUE(mainwindow::lockProgramFolder(lock));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    EXPECT_TRUE(fileBytes(lockPath()).startsWith(QByteArray::number(::getpid()) + '\n'));
    // Its records are rescued with a message that says the folder is a copy of a running
    // program's folder, not that the last run ended abnormally.
    EXPECT_EQ(mainwindow::rescueLeftoverWorkFile(), mainwindow::LeftoverWorkFile::Moved);
    ASSERT_EQ(messages.messages.size(), 1);
    const QString said = messages.messages[0].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Dieser Programmordner ist eine Kopie eines Ordners, in dem "
                                               "NRV-Siltavo noch läuft (Prozess ")
                                + QString::fromUtf8(copied.split('\n').value(0))))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("nicht regulär beendet")));
    messages.messages.clear();
    // The original is still locked by its run.
    platform::setProgramFolder(original.path());
    std::unique_ptr<mainwindow::ProgramFolderLock> other;
    EXPECT_FALSE(mainwindow::lockProgramFolder(other));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("läuft bereits")));
    EXPECT_EQ(fileBytes(original.file(QStringLiteral("~Siltavo.LCK"))), copied);
    platform::setProgramFolder(folder.path());
    EXPECT_TRUE(running.end());
}

// A copied folder holds a copy of the executable, so the run of the folder it was copied from runs
// another executable file: it is known as a run by the lock it holds on its folder's lock file.
TEST_F(ProgramFolderLock, ACopyOfAFolderWhoseRunHasAnotherExecutableIsToldItIsACopy)
{
    TempProgramFolder original;
    const QString originalLock = original.file(QStringLiteral("~Siltavo.LCK"));
    Child running("test-foreign-holder", QFile::encodeName(originalLock));
    ASSERT_FALSE(running.linesUpTo("locked").isEmpty()) << "the holder did not lock";
    ASSERT_TRUE(running.runsAnotherProgram()) << "the holder did not become another program";
    platform::setProgramFolder(folder.path());
    const QByteArray content = QByteArray::number(running.pid()) + "\nNRV-Siltavo\n"
                               + QSysInfo::machineHostName().toUtf8() + "\n2024-03-01T08:00:00\n";
    putFile(lockPath(), content);
    ASSERT_NO_FATAL_FAILURE(putWorkFileWithOneRecord(folder.file(QStringLiteral("~Siltavo.TMP"))));
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    ASSERT_TRUE(mainwindow::lockProgramFolder(lock)) << messages.messages.value(0).text.toStdString();
    EXPECT_EQ(mainwindow::rescueLeftoverWorkFile(), mainwindow::LeftoverWorkFile::Moved);
    ASSERT_EQ(messages.messages.size(), 1);
    const QString said = messages.messages[0].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Dieser Programmordner ist eine Kopie eines Ordners, in dem "
                                               "NRV-Siltavo noch läuft (Prozess ")
                                + QString::number(running.pid())))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("nicht regulär beendet")));
}

// A lock file held by a process that is not this program: one message says that another process
// holds it, naming it; the file stays as it was. Once that process is gone, the start runs.
TEST_F(ProgramFolderLock, AForeignHolderIsNamedAsAnotherProcess)
{
    const QByteArray content = QByteArray::number(::getpid()) + "\nNRV-Siltavo\n" + QSysInfo::machineHostName().toUtf8()
                               + "\n2024-03-01T08:00:00\n";
    for (const QByteArray& before : {content, QByteArray()}) {
        SCOPED_TRACE(before.isEmpty() ? "empty lock file" : "naming this process");
        putFile(lockPath(), before);
        messages.messages.clear();
        {
            Child holder("test-foreign-holder", QFile::encodeName(lockPath()));
            ASSERT_FALSE(holder.linesUpTo("locked").isEmpty()) << "the holder did not lock";
            ASSERT_TRUE(holder.runsAnotherProgram()) << "the holder did not become another program";
            std::unique_ptr<mainwindow::ProgramFolderLock> lock;
            EXPECT_FALSE(mainwindow::lockProgramFolder(lock));
            ASSERT_EQ(messages.messages.size(), 1);
            const QString text = messages.messages[0].text;
            EXPECT_TRUE(text.startsWith(QStringLiteral("Die Sperrdatei des Programmordners wird von einem anderen "
                                                       "Prozess gehalten:\r")
                                        + lockPath()))
                << text.toStdString();
            EXPECT_TRUE(text.contains(folder.path()));
            EXPECT_FALSE(text.contains(QStringLiteral("läuft bereits")));
            EXPECT_EQ(fileBytes(lockPath()), before);
        }
        messages.messages.clear();
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        EXPECT_TRUE(mainwindow::lockProgramFolder(lock));
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

// A lock held for a moment (a start through the other name of a hard-linked lock file gives its
// name a file of its own) is asked again after short pauses of the program's clock: a lock freed
// during them is taken; one held through all of them ends the start with one message.
TEST_F(ProgramFolderLock, AHeldLockIsAskedAgainAfterPausesOfTheClock)
{
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed ? "freed during the third pause" : "held throughout");
        messages.messages.clear();
        // Another open of the lock file in this process: its lock conflicts with the start's.
        int holder = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(platform::lockExclusively(holder), platform::FileLock::Taken);
        std::vector<qint64> pauses;
        testsupport::FunctionClock clock({}, {}, [&](qint64 ms) {
            pauses.push_back(ms);
            if (freed && pauses.size() == 3) {
                ::close(holder);
                holder = -1;
            }
        });
        const platform::ScopedClock scopedClock(clock);
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        EXPECT_EQ(mainwindow::lockProgramFolder(lock), freed);
        EXPECT_EQ(pauses, std::vector<qint64>(freed ? 3 : 10, 20));
        EXPECT_EQ(messages.messages.size(), freed ? 0 : 1);
        lock.reset();
        if (holder >= 0)
            ::close(holder);
    }
}

// Only a regular file is the lock file. A link under its name is never followed (its content
// would overwrite whatever the link names): it is replaced by a lock file of the program's own,
// and what it names stays as it was or is not created. A hard link of a user's file is locked,
// and its content written only into a file of its own. A folder or a named pipe ends the start
// with one message naming the lock file.
TEST_F(ProgramFolderLock, ALinkIsReplacedAFolderOrPipeIsRefusedAndWhatItNamesStays)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("Gutachten.txt"));
    const QByteArray precious = "Gutachten Brunnen 3\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        bool runs;
    };
    const auto link = [&] {
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(lockPath()).constData()), 0);
    };
    const Case cases[] = {
        {"link to a user's file",
         [&] {
             putFile(victim, precious);
             link();
         },
         true},
        {"dangling link",
         [&] {
             QFile::remove(victim);
             link();
         },
         true},
        {"hard link of a user's file",
         [&] {
             putFile(victim, precious);
             ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(lockPath()).constData()), 0);
         },
         true},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(lockPath())); }, false},
        {"named pipe", [&] { ASSERT_TRUE(makeNamedPipe(lockPath())); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockPath());
        QDir(lockPath()).removeRecursively();
        const bool victimExisted = [&] {
            c.make();
            return QFileInfo::exists(victim);
        }();
        messages.messages.clear();
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        EXPECT_EQ(mainwindow::lockProgramFolder(lock), c.runs);
        if (c.runs) {
            EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
            struct stat info { };
            ASSERT_EQ(::lstat(QFile::encodeName(lockPath()).constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_nlink, 1u);
            EXPECT_TRUE(fileBytes(lockPath()).startsWith(QByteArray::number(::getpid()) + '\n'));
        } else {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages[0].text.startsWith(
                QStringLiteral("Die Sperrdatei des Programmordners kann nicht geöffnet werden:\r") + lockPath()))
                << messages.messages[0].text.toStdString();
            EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("keine gewöhnliche Datei")));
        }
        if (victimExisted) {
            EXPECT_EQ(fileBytes(victim), precious);
        } else {
            EXPECT_FALSE(QFileInfo::exists(victim));
        }
        lock.reset();
    }
    QFile::remove(lockPath());
    QDir(lockPath()).removeRecursively();
}

// Where the file system refuses the lock for another reason than "held" (a network share whose
// lock service is down: ENOLCK; EINVAL), the start asks before it goes on without a lock, naming
// the folder and the reason in German, with "Nein" as the default; "Nein" ends the start.
TEST_F(ProgramFolderLock, ALockTheFileSystemRefusesIsAskedAbout)
{
    struct Case {
        int error;
        const char* answer;
        QString reason;
    };
    const Case cases[] = {
        {ENOLCK, "no",
         QStringLiteral("Das Dateisystem kann die Datei nicht sperren (auf einem Netzlaufwerk etwa, dessen "
                        "Sperrdienst nicht läuft).")},
        {ENOLCK, "yes",
         QStringLiteral("Das Dateisystem kann die Datei nicht sperren (auf einem Netzlaufwerk etwa, dessen "
                        "Sperrdienst nicht läuft).")},
        {EINVAL, "no", QStringLiteral("Das Dateisystem unterstützt diesen Vorgang nicht.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + " " + c.answer);
        Child start("test-start-in-folder", startInput(folder.path(), {}, c.answer, c.error));
        const QList<QByteArray> lines = start.report();
        ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[0], QByteArray(c.answer) == "yes" ? "ran" : "refused");
        const QString text = QString::fromUtf8(lines[1]);
        EXPECT_TRUE(lines[1].startsWith(QByteArray::number(int(platform::MessageIcon::Question)) + ' '));
        EXPECT_TRUE(text.contains(QStringLiteral("Der Programmordner kann nicht gesperrt werden:|") + folder.path()
                                  + QLatin1Char('|') + c.reason))
            << text.toStdString();
        EXPECT_TRUE(text.contains(lockPath()));
        EXPECT_TRUE(start.finished());
    }
    // The question's default is "Nein".
    platform::ScopedLockFaults refused({ENOLCK});
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_FALSE(mainwindow::lockProgramFolder(lock));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(messages.messages[0].defaultButton, A::No);
}

// On a file system that refuses locks, run A answers "Ja" and works with 3 records. A start B in
// the same folder, which would answer "Ja" too, learns from the lock file's content that A runs
// there and says "läuft bereits" without touching a file: A's records stay in A's work file, and
// A's end puts them into the resume file.
TEST_F(ProgramFolderLock, ARunWithoutALockIsSeenByTheNextStart)
{
    QTemporaryDir pipes;
    const QString release = pipes.filePath(QStringLiteral("los"));
    ASSERT_TRUE(makeNamedPipe(release));
    Child a("test-run-without-lock", QFile::encodeName(folder.path()) + '\n' + QFile::encodeName(release));
    ASSERT_EQ(a.linesUpTo("ready"), QList<QByteArray>{"ready"});
    const int go = ::open(QFile::encodeName(release).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    ASSERT_EQ(a.linesUpTo("ran"), QList<QByteArray>{"ran"});
    const QString work = records::ArbeitsdateiPfad();
    const QString resume = records::WiederaufnahmeDateiPfad();
    const QStringList aRecords{"1:A1", "2:A2", "3:A3"};
    const auto names = [](const QString& path) {
        QStringList list;
        records::RecordFile file;
        records::ProbenDatensatz r;
        if (file.open(path, records::RecordFile::Mode::ReadOnly)) {
            for (int32_t n = 1; n <= file.count() && file.read(n, r); ++n)
                list << QString::number(r.Nr) + QLatin1Char(':') + r.Name1.clean();
        }
        return list;
    };
    ASSERT_EQ(names(work), aRecords);
    // The lock file names run A.
    EXPECT_EQ(fileBytes(lockPath()).split('\n').value(0).toLongLong(), a.pid());

    {
        platform::ScopedLockFaults refused({ENOLCK});
        messages.answers = {A::Yes};
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        const bool ran = mainwindow::lockProgramFolder(lock);
        if (ran)
            mainwindow::rescueLeftoverWorkFile();
        EXPECT_FALSE(ran);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith(
            QStringLiteral("NRV-Siltavo läuft bereits mit diesem Programmordner:\r") + folder.path()))
            << messages.messages[0].text.toStdString();
        EXPECT_TRUE(messages.messages[0].text.contains(lockPath()));
    }
    EXPECT_EQ(names(work), aRecords);
    EXPECT_FALSE(QFileInfo::exists(resume));

    ::close(go);
    EXPECT_EQ(a.linesUpTo("ended"), QList<QByteArray>{"ended"});
    EXPECT_TRUE(a.finished());
    EXPECT_EQ(names(resume), aRecords);
    EXPECT_FALSE(QFileInfo::exists(work));
}

// Two starts on a file system that refuses locks, both asked at once: while A's question is
// open the lock file names A, and a start meanwhile is told "läuft bereits". Where B read the
// file before A named itself (put back here as it was), both questions are open; whatever the
// order of the two "Ja", B (named last) runs and A is told "läuft bereits". A "Nein" gives the
// lock file back what it said before (a run that is gone, with the note of its end), and the
// next start runs.
TEST_F(ProgramFolderLock, TwoStartsWithoutALockAskedAtOnceRunAtMostOnce)
{
    const QByteArray gone = "4999999\nNRV-Siltavo\n" + QSysInfo::machineHostName().toUtf8()
                            + "\n2024-03-01T08:00:00\nWiederaufnahme-Datei nicht geschrieben: Platte voll\n";
    const auto refusedAsRunning = [&](const QList<QByteArray>& lines) {
        // The last message before "end" says so (after the question, where there was one).
        return lines.size() >= 3 && lines[0] == "refused"
               && QString::fromUtf8(lines[lines.size() - 2])
                      .contains(QStringLiteral("läuft bereits mit diesem Programmordner:|") + folder.path());
    };
    for (const bool aAnswersFirst : {false, true}) {
        SCOPED_TRACE(aAnswersFirst ? "A answers first" : "B answers first");
        putFile(lockPath(), gone);
        AskingStart a;
        ASSERT_TRUE(a.startAndAsk(folder.path()));
        EXPECT_EQ(fileBytes(lockPath()).split('\n').value(0).toLongLong(), a.pid());
        {
            // A start while A asks, ready to answer "Ja", is not asked.
            Child meanwhile("test-start-in-folder", startInput(folder.path(), {}, "yes", ENOLCK));
            const QList<QByteArray> lines = meanwhile.report();
            EXPECT_EQ(lines.size(), 3);
            EXPECT_TRUE(refusedAsRunning(lines)) << lines.join('\n').toStdString();
            EXPECT_TRUE(meanwhile.finished());
        }
        putFile(lockPath(), gone); // as B read it before A wrote
        AskingStart b;
        ASSERT_TRUE(b.startAndAsk(folder.path()));
        QList<QByteArray> first = aAnswersFirst ? a.answer(true) : b.answer(true);
        QList<QByteArray> second = aAnswersFirst ? b.answer(true) : a.answer(true);
        const QList<QByteArray>& ofA = aAnswersFirst ? first : second;
        const QList<QByteArray>& ofB = aAnswersFirst ? second : first;
        ASSERT_FALSE(ofB.isEmpty());
        EXPECT_EQ(ofB[0], "ran") << ofB.join('\n').toStdString();
        EXPECT_TRUE(refusedAsRunning(ofA)) << ofA.join('\n').toStdString();
        EXPECT_EQ(fileBytes(lockPath()).split('\n').value(0).toLongLong(), b.pid());
        EXPECT_TRUE(a.end());
        EXPECT_TRUE(b.end());
    }

    // "Nein": the file says again what it said; the next start runs.
    putFile(lockPath(), gone);
    AskingStart declined;
    ASSERT_TRUE(declined.startAndAsk(folder.path()));
    const QList<QByteArray> lines = declined.answer(false);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "refused");
    EXPECT_EQ(fileBytes(lockPath()), gone);
    Child next("test-start-in-folder", startInput(folder.path(), {}, "yes", ENOLCK));
    const QList<QByteArray> nextLines = next.report();
    ASSERT_FALSE(nextLines.isEmpty());
    EXPECT_EQ(nextLines[0], "ran") << nextLines.join('\n').toStdString();
    EXPECT_TRUE(next.finished());
    EXPECT_TRUE(declined.end());
}

// A unix socket under the lock file's name: one message, that it is no regular file, not the
// socket's "no such device or address".
TEST_F(ProgramFolderLock, ASocketAsLockFileIsNamedAsNoRegularFile)
{
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(lockPath());
    ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_FALSE(mainwindow::lockProgramFolder(lock));
    ::close(sock);
    ASSERT_EQ(messages.messages.size(), 1);
    const QString text = messages.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("Sie ist keine gewöhnliche Datei (ein Ordner, eine benannte Pipe, "
                                             "ein Socket oder ein Gerät). Bitte entfernen Sie sie.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Adresse"))) << text.toStdString();
    ASSERT_EQ(::unlink(native.constData()), 0);
}

// A lock file of the starting user that the user may not read: the message says so, not that it
// belongs to another user.
TEST_F(ProgramFolderLock, AnOwnLockFileWithoutReadPermissionIsSaidSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    putFile(lockPath(), "");
    ASSERT_EQ(::chmod(QFile::encodeName(lockPath()).constData(), 0200), 0);
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_FALSE(mainwindow::lockProgramFolder(lock));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Sie gehört Ihnen")))
        << messages.messages[0].text.toStdString();
    EXPECT_FALSE(messages.messages[0].text.contains(QStringLiteral("anderen Benutzer")));
}

// Copies the folder with hard links, as `cp -al` makes a quick backup.
void copyWithHardLinks(const QString& from, const QString& to)
{
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-al"), from, to});
    ASSERT_TRUE(testsupport::endsBefore(cp, testsupport::outsideWaitDeadline()))
        << "cp -al did not end within " << testsupport::outsideWaitText().toStdString();
    ASSERT_EQ(cp.exitCode(), 0) << cp.readAllStandardError().toStdString();
}

struct stat statOf(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A hard-linked copy of a stopped program's folder (cp -al) starts in either folder; the lock
// file of the other folder keeps its bytes, and each folder ends with a lock file of its own. A
// run in the copy holds its own lock: a second start there is refused, one in the original runs.
TEST_F(ProgramFolderLock, AHardLinkedCopyOfAStoppedFolderStarts)
{
    {
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        ASSERT_TRUE(mainwindow::lockProgramFolder(lock));
    }
    const QByteArray original = fileBytes(lockPath());
    QTemporaryDir backups;
    const QString copy = backups.filePath(QStringLiteral("Sicherung"));
    copyWithHardLinks(folder.path(), copy);
    const QString copyLock = copy + QStringLiteral("/~Siltavo.LCK");
    ASSERT_EQ(statOf(copyLock).st_nlink, 2u);

    HeldStart inCopy;
    const QList<QByteArray> lines = inCopy.start(copy);
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], "ran");
    EXPECT_EQ(fileBytes(lockPath()), original);
    EXPECT_EQ(statOf(lockPath()).st_nlink, 1u);
    EXPECT_EQ(statOf(copyLock).st_nlink, 1u);
    EXPECT_NE(fileBytes(copyLock), original);

    // The original folder is free; the copy is held by its run.
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_TRUE(mainwindow::lockProgramFolder(lock));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    platform::setProgramFolder(copy);
    std::unique_ptr<mainwindow::ProgramFolderLock> second;
    EXPECT_FALSE(mainwindow::lockProgramFolder(second));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("läuft bereits mit diesem Programmordner")));
    platform::setProgramFolder(folder.path());
    EXPECT_TRUE(inCopy.end());
}

// Two starts released at one moment through the two names of a hard-linked lock file: the lock
// of the one file lets them through one after the other (both run, unless a start is held up
// longer than the retries of a held lock). However they meet, never
// do two runs share a lock file, and no run writes into the other folder's lock file.
TEST_F(ProgramFolderLock, TwoStartsThroughTheTwoNamesOfAHardLinkedLockFile)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TempProgramFolder first;
        putFile(first.file(QStringLiteral("~Siltavo.LCK")), QByteArray());
        QTemporaryDir backups;
        const QString second = backups.filePath(QStringLiteral("Kopie"));
        copyWithHardLinks(first.path(), second);
        QTemporaryDir pipes;
        const QString release = pipes.filePath(QStringLiteral("los"));
        ASSERT_TRUE(makeNamedPipe(release));
        const QStringList folders{first.path(), second};
        std::vector<std::unique_ptr<Child>> starts;
        for (const QString& f : folders)
            starts.push_back(std::make_unique<Child>("test-start-in-folder", startInput(f, release)));
        for (auto& start : starts)
            ASSERT_FALSE(start->linesUpTo("ready").isEmpty());
        const int go = ::open(QFile::encodeName(release).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(go, 0);
        std::vector<bool> ran;
        for (auto& start : starts) {
            const QList<QByteArray> lines = start->linesUpTo("end");
            ASSERT_FALSE(lines.isEmpty());
            ran.push_back(lines[0] == "ran");
            if (lines[0] != "ran") {
                EXPECT_TRUE(QString::fromUtf8(lines.value(1)).contains(QStringLiteral("~Siltavo.LCK")))
                    << lines.join('\n').toStdString();
            }
        }
        EXPECT_TRUE(ran[0] || ran[1]);
        // Each folder that runs has a lock file of its own, locked: a start there is refused.
        if (ran[0] && ran[1]) {
            EXPECT_NE(statOf(first.file(QStringLiteral("~Siltavo.LCK"))).st_ino,
                      statOf(second + QStringLiteral("/~Siltavo.LCK")).st_ino);
            EXPECT_NE(fileBytes(first.file(QStringLiteral("~Siltavo.LCK"))),
                      fileBytes(second + QStringLiteral("/~Siltavo.LCK")));
        }
        for (int i = 0; i < 2; ++i) {
            platform::setProgramFolder(folders[i]);
            messages.messages.clear();
            std::unique_ptr<mainwindow::ProgramFolderLock> lock;
            EXPECT_EQ(mainwindow::lockProgramFolder(lock), !ran[size_t(i)]) << folders[i].toStdString();
        }
        platform::setProgramFolder(folder.path());
        ::close(go);
        for (auto& start : starts)
            EXPECT_TRUE(start->finished());
    }
}

// A hard-linked copy of a running program's folder: its lock file is the running program's, so
// a start in the copy is refused while that program runs, with a message naming the folder where
// it runs; the running program's lock file keeps its bytes. Once it ends, the copy starts.
TEST_F(ProgramFolderLock, AHardLinkedCopyOfARunningFolderWaitsForIt)
{
    TempProgramFolder original;
    HeldStart running;
    ASSERT_EQ(running.start(original.path()).value(0), "ran");
    const QString originalLock = original.file(QStringLiteral("~Siltavo.LCK"));
    const QByteArray bytes = fileBytes(originalLock);

    QTemporaryDir backups;
    const QString copy = backups.filePath(QStringLiteral("Sicherung"));
    copyWithHardLinks(original.path(), copy);
    platform::setProgramFolder(copy);
    {
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        EXPECT_FALSE(mainwindow::lockProgramFolder(lock));
        ASSERT_EQ(messages.messages.size(), 1);
        const QString text = messages.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("NRV-Siltavo läuft bereits mit dem Programmordner\r")
                                    + original.path() + QLatin1Char('\r')))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Kopie davon mit harten Verknüpfungen")));
        EXPECT_TRUE(text.contains(copy));
        EXPECT_EQ(fileBytes(originalLock), bytes);
    }
    EXPECT_TRUE(running.end());
    messages.messages.clear();
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_TRUE(mainwindow::lockProgramFolder(lock));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    EXPECT_EQ(fileBytes(originalLock), bytes);
    EXPECT_EQ(statOf(originalLock).st_nlink, 1u);
    platform::setProgramFolder(folder.path());
}

// A new lock file may be opened for writing by everyone who may write in the program folder,
// whatever this user's umask: a file only its maker could open would lock the folder's other
// users out after this run.
TEST_F(ProgramFolderLock, ANewLockFileIsOpenToEveryoneWhoMayWriteInTheFolder)
{
    struct Case {
        mode_t folderMode;
        mode_t lockMode;
    };
    const mode_t previousMask = ::umask(077);
    for (const Case c : {Case{0777, 0666}, Case{0775, 0664}, Case{0755, 0644}}) {
        SCOPED_TRACE(c.folderMode);
        QFile::remove(lockPath());
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode), 0);
        std::unique_ptr<mainwindow::ProgramFolderLock> lock;
        EXPECT_TRUE(mainwindow::lockProgramFolder(lock));
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(lockPath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.lockMode);
    }
    ::umask(previousMask);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
}

} // namespace

// A start through the other name of a hard-linked lock file while the first start waits at its
// question is refused with a message that names the folder where the first one starts and says
// that this folder shares its lock file with it; nothing claims it runs here.
TEST_F(ProgramFolderLock, AStartThroughTheOtherNameWhileTheFirstAsksNamesTheOtherFolder)
{
    putFile(lockPath(), "4242\nNRV-Siltavo 1.6.17\nmessrechner-07\n2024-03-01T08:00:00\n");
    QTemporaryDir backups;
    const QString copy = backups.filePath(QStringLiteral("Sicherung"));
    copyWithHardLinks(folder.path(), copy);
    QuestionWithAStartMeanwhile asking;
    platform::ScopedMessageService scoped(asking);
    asking.answers = {A::No};
    QList<QByteArray> second;
    asking.meanwhile = [&] {
        Child start("test-start-in-folder", startInput(copy, {}, "yes"));
        second = start.report();
        EXPECT_TRUE(start.finished());
    };
    std::unique_ptr<mainwindow::ProgramFolderLock> lock;
    EXPECT_FALSE(mainwindow::lockProgramFolder(lock));
    ASSERT_EQ(second.size(), 3) << second.join('\n').toStdString();
    EXPECT_EQ(second[0], "refused");
    const QString text = QString::fromUtf8(second[1]);
    EXPECT_TRUE(text.contains(QStringLiteral("mit dem Programmordner|") + folder.path() + QLatin1Char('|')))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kopie davon mit harten Verknüpfungen")));
    EXPECT_FALSE(text.contains(QStringLiteral("mit diesem Programmordner")));
    EXPECT_FALSE(text.contains(QStringLiteral("messrechner-07")));
}
