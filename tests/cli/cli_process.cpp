/*
 * Runs the built CLI as a child through fork and execv, with its stdout and stderr on two pipes,
 * and collects them into out and err. wait_for_output reads stdout in chunks until a marker
 * appears, and ends_within polls for exit without blocking. finish drains stdout, then stderr, to
 * their ends before reaping. The destructor kills and reaps a child that was never reaped.
 */
#include "cli_process.h"

#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tamsel::testing {

namespace {

// Performs one read, retrying on EINTR. It returns false at end of file or on error, otherwise
// appends the bytes and returns true.
bool read_some(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
}

}  // namespace

CliProcess::CliProcess(const std::vector<std::string>& args) {
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // In the child: the pipe write ends become stdout and stderr, and the path doubles as argv[0].
    // _exit(127) runs only if execv fails, so the child never returns into test code.
    if (pid_ == 0) {
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        std::vector<char*> argv{const_cast<char*>(TAMSEL_CLI_PATH)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(TAMSEL_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    // The parent closed its write ends above. Reads therefore see end of file once the child and
    // its descendants close theirs.
    out_fd_ = out_pipe[0];
    err_fd_ = err_pipe[0];
}

CliProcess::~CliProcess() {
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0) ::close(out_fd_);
    if (err_fd_ >= 0) ::close(err_fd_);
}

bool CliProcess::wait_for_output(const std::string& marker) {
    while (out.find(marker) == std::string::npos) {
        if (!read_some(out_fd_, out)) return false;
    }
    return true;
}

void CliProcess::send(int signal_number) const { ::kill(pid_, signal_number); }

bool CliProcess::ends_within(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!reaped_) {
        // On success the wait status is stored, and finish reuses it instead of waiting again.
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return reaped_;
}

int CliProcess::finish() {
    while (read_some(out_fd_, out)) {
    }
    while (read_some(err_fd_, err)) {
    }
    if (!reaped_) ::waitpid(pid_, &status_, 0);
    // Clearing pid_ keeps the destructor from killing a finished child.
    pid_ = -1;
    return status_;
}

}  // namespace tamsel::testing
