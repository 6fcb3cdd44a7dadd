// The program folder's lock with real processes: starts are fresh starts of this test program
// (platform/child_mode.h) that run the start's lock step in a program folder and report what
// happened. Several starts released at one moment: exactly one runs. A second start while the
// first one's question is open; a copied folder; a lock file held by a process that is not this
// program.
#include "gui/mainwindow/life_cycle.h"
#include "platform/child_mode.h"
#include "platform/file_lock.h"
#include "platform/message_service.h"
#include "platform/program_folder.h"
#include "records/program_state.h"
#include "support/named_pipe.h"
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
#include <sys/stat.h>
#include <unistd.h>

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

// The start's lock step in a child: input "<program folder>\n<release pipe or empty>\n<answer>".
// Says "ready", waits for the release (the parent opens the pipe for writing), takes the lock,
// reports, and holds the lock until the parent closes the pipe.
int startInFolder(const QByteArray& input, const platform::ChildSender& send)
{
    const QList<QByteArray> parts = input.split('\n');
    if (parts.size() < 3)
        return 2;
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
    std::unique_ptr<mainwindow::Programmsperre> lock;
    const bool ran = mainwindow::ProgrammordnerSperren(lock);
    if (!send(outcome(ran, messages)))
        return 2;
    if (release >= 0) {
        char byte = 0;
        for (;;) {   // until the parent closes the pipe
            const ssize_t n = ::read(release, &byte, 1);
            if (n == 0 || (n < 0 && errno != EINTR))
                break;
        }
        ::close(release);
    }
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

[[maybe_unused]] const bool startJob = platform::registerChildJob("test-start-in-folder", startInFolder);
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
    // empty when the child ended or fell silent for a minute before.
    QList<QByteArray> linesUpTo(const QByteArray& last)
    {
        QDeadlineTimer deadline(60000);
        for (;;) {
            received_ += process_.readAllStandardOutput();
            if (received_.size() > platform::kChildStartBytes) {
                const QList<QByteArray> lines = received_.mid(platform::kChildStartBytes).split('\n');
                const qsizetype at = lines.indexOf(last);
                if (at >= 0 && at < lines.size() - 1) {
                    received_ = received_.left(platform::kChildStartBytes)
                                + lines.mid(at + 1).join('\n');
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
    bool finished() { return process_.waitForFinished(60000) && process_.exitCode() == 0; }

    // Whether the child runs another program than this one now (it has replaced itself by exec);
    // waits for that up to a minute.
    bool runsAnotherProgram()
    {
        const QByteArray exe = "/proc/" + QByteArray::number(process_.processId()) + "/exe";
        struct stat self {};
        if (::stat("/proc/self/exe", &self) != 0)
            return false;
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            struct stat now {};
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

QByteArray startInput(const QString& folder, const QString& release = {}, const char* answer = "no")
{
    return QFile::encodeName(folder) + '\n' + QFile::encodeName(release) + '\n' + answer;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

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
    std::unique_ptr<mainwindow::Programmsperre> lock;
    EXPECT_TRUE(mainwindow::ProgrammordnerSperren(lock));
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
        std::unique_ptr<mainwindow::Programmsperre> lock;
        const bool ran = mainwindow::ProgrammordnerSperren(lock);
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

// A copy of a running program's folder (its lock file names a live run of this program in the
// other folder, which nobody holds here) starts without a word, and the original keeps running.
TEST_F(ProgramFolderLock, ACopiedFolderStarts)
{
    TempProgramFolder original;
    QTemporaryDir pipes;
    const QString release = pipes.filePath(QStringLiteral("los"));
    ASSERT_TRUE(makeNamedPipe(release));
    Child running("test-start-in-folder", startInput(original.path(), release));
    ASSERT_FALSE(running.linesUpTo("ready").isEmpty());
    const int go = ::open(QFile::encodeName(release).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    const QList<QByteArray> first = running.linesUpTo("end");
    ASSERT_EQ(first.value(0), "ran");

    const QByteArray copied = fileBytes(original.file(QStringLiteral("~Siltavo.LCK")));
    putFile(lockPath(), copied);
    platform::setProgramFolder(folder.path());
    std::unique_ptr<mainwindow::Programmsperre> lock;
    EXPECT_TRUE(mainwindow::ProgrammordnerSperren(lock));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    EXPECT_TRUE(fileBytes(lockPath()).startsWith(QByteArray::number(::getpid()) + '\n'));
    // The original is still locked by its run.
    platform::setProgramFolder(original.path());
    std::unique_ptr<mainwindow::Programmsperre> other;
    EXPECT_FALSE(mainwindow::ProgrammordnerSperren(other));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("läuft bereits")));
    EXPECT_EQ(fileBytes(original.file(QStringLiteral("~Siltavo.LCK"))), copied);
    platform::setProgramFolder(folder.path());
    ::close(go);
    EXPECT_TRUE(running.finished());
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
            std::unique_ptr<mainwindow::Programmsperre> lock;
            EXPECT_FALSE(mainwindow::ProgrammordnerSperren(lock));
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
        std::unique_ptr<mainwindow::Programmsperre> lock;
        EXPECT_TRUE(mainwindow::ProgrammordnerSperren(lock));
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

// Only a regular file is the lock file. A link under its name is never followed (its content
// would overwrite whatever the link names), nor is anything else taken: the start ends with one
// message naming the lock file, and what the link names stays as it was or is not created.
TEST_F(ProgramFolderLock, ALinkOrAFolderAsLockFileIsRefusedAndWhatItNamesStays)
{
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("Gutachten.txt"));
    const QByteArray precious = "Gutachten Brunnen 3\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"link to a user's file",
         [&] {
             putFile(victim, precious);
             ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(lockPath()).constData()), 0);
         }},
        {"dangling link",
         [&] {
             QFile::remove(victim);
             ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(lockPath()).constData()), 0);
         }},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(lockPath())); }},
        {"hard link of a user's file",
         [&] {
             putFile(victim, precious);
             ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(lockPath()).constData()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockPath());
        QDir(lockPath()).removeRecursively();
        c.make();
        messages.messages.clear();
        std::unique_ptr<mainwindow::Programmsperre> lock;
        EXPECT_FALSE(mainwindow::ProgrammordnerSperren(lock));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith(
            QStringLiteral("Die Sperrdatei des Programmordners kann nicht geöffnet werden:\r") + lockPath()))
            << messages.messages[0].text.toStdString();
        const QString what = QString::fromLatin1(c.what);
        if (what == QStringLiteral("link to a user's file") || what == QStringLiteral("hard link of a user's file")) {
            EXPECT_EQ(fileBytes(victim), precious);
        } else if (what == QStringLiteral("dangling link")) {
            EXPECT_FALSE(QFileInfo::exists(victim));
        }
    }
    QFile::remove(lockPath());
    QDir(lockPath()).removeRecursively();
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
        std::unique_ptr<mainwindow::Programmsperre> lock;
        EXPECT_TRUE(mainwindow::ProgrammordnerSperren(lock));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(lockPath()).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.lockMode);
    }
    ::umask(previousMask);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
}

} // namespace
