// Two real launches of the program against one settings file.
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/single_instance.h"
#include "settings/config_path.h"
#include "tree_fixture.h"

namespace tamsel::testing {
namespace {

constexpr int START_MS = 60'000;  // a sanitised build under a loaded machine starts slowly
constexpr int POLL_MS = 100;

class SingleInstanceProcess : public ::testing::Test {
protected:
    // XDG_RUNTIME_DIR is expected to be a folder open only to its owner, so the runtime folder
    // gets owner-only permissions.
    SingleInstanceProcess() {
        std::filesystem::create_directories(runtime_);
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    }
    // Only the member processes are killed and waited for here; second and alone are locals, and
    // the test waits for both of them to end.
    ~SingleInstanceProcess() override {
        for (QProcess* process : {&first_, &third_}) {
            process->kill();
            process->waitForFinished();
        }
    }

    void start(QProcess& process, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every launch shares this temporary HOME and runtime folder, so they all see one settings
        // file and one socket name; leak reports are off for the sanitised build.
        env.insert("HOME", QString::fromStdString(home_.path().string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        process.setProcessEnvironment(env);
        process.start(TAMSEL_BACKUP_PATH, args);
        // A failed ASSERT here ends only start; the test continues, and its later checks fail.
        ASSERT_TRUE(process.waitForStarted(START_MS));
    }

    QString socket_name() const {
        // The name is built from the hash of the settings path in the temporary home, the runtime
        // folder and the user id, which are the inputs a launch with this environment has.
        return QString::fromStdString(
            linux_instance_socket(settings_path_hash(home_.path() / CONFIG_FILE_NAME), runtime_.string(), getuid()));
    }

    // Whether an instance answers on the socket before `process` ends or the start time runs out.
    bool answers_while_running(QProcess& process) {
        // Each round first gives up if the process has ended, then tries to connect for up to
        // POLL_MS; on success it sends a handover carrying --start-hidden, as a second launch
        // would.
        for (int waited = 0; waited < START_MS; waited += POLL_MS) {
            if (process.state() != QProcess::Running) return false;
            QLocalSocket socket;
            socket.connectToServer(socket_name());
            if (socket.waitForConnected(POLL_MS)) {
                socket.write(QByteArray::fromStdString(handover_message({"--start-hidden"})));
                socket.waitForBytesWritten(POLL_MS);
                return true;
            }
            // Serves as the pause between attempts and returns early if the process ends.
            process.waitForFinished(POLL_MS);
        }
        return false;
    }

    TempDir home_;
    std::filesystem::path runtime_ = home_ / "run";
    QProcess first_, third_;
};

TEST_F(SingleInstanceProcess, ASecondLaunchHandsOverAndEndsAndACrashedInstanceLeavesNoBlock) {
    start(first_, {});
    // The first launch must be listening before the second starts; otherwise the second could
    // become the running instance itself.
    ASSERT_TRUE(answers_while_running(first_));

    QProcess second;
    start(second, {"--start-hidden"});
    ASSERT_TRUE(second.waitForFinished(START_MS));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first_.state(), QProcess::Running);

    first_.kill();  // its socket file stays behind
    first_.waitForFinished();
    // The killed instance leaves its socket file behind; third starting and answering shows that a
    // stale socket does not block a new instance.
    ASSERT_TRUE(std::filesystem::exists(socket_name().toStdString()));
    start(third_, {});
    EXPECT_TRUE(answers_while_running(third_));
}

// What an installer does before it replaces the program.
TEST_F(SingleInstanceProcess, ALaunchAskingToExitEndsTheRunningOneAndAloneStartsNothing) {
    start(first_, {});
    ASSERT_TRUE(answers_while_running(first_));

    QProcess second;
    start(second, {"--exit"});
    ASSERT_TRUE(second.waitForFinished(START_MS));
    EXPECT_EQ(second.exitCode(), 0);
    // The running instance quits with a normal exit and code 0, and removes its socket file.
    ASSERT_TRUE(first_.waitForFinished(START_MS)) << "the running one quits";
    EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first_.exitCode(), 0);
    ASSERT_FALSE(std::filesystem::exists(socket_name().toStdString()));

    QProcess alone;
    // With no instance running, --exit still ends with code 0 and leaves no socket file.
    start(alone, {"--exit"});
    ASSERT_TRUE(alone.waitForFinished(START_MS));
    EXPECT_EQ(alone.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket_name().toStdString())) << "it never became the running one";
}

}  // namespace
}  // namespace tamsel::testing
