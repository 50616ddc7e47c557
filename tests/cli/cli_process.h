#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tamsel::testing {

// The built tamsel-backup-cli running as a child, with stdout and stderr on pipes
// (so stderr is not a terminal).
class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& args);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Reads stdout until it holds `marker` (or ends); returns whether it does.
    bool wait_for_output(const std::string& marker);
    void send(int signal_number) const;
    pid_t pid() const { return pid_; }
    // Whether the child ends within `wait` (its output is collected later by finish).
    bool ends_within(std::chrono::milliseconds wait);
    // Reads both streams to their end and waits for the child; returns the wait status.
    int finish();

    std::string out;
    std::string err;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    int out_fd_ = -1;
    int err_fd_ = -1;
};

}  // namespace tamsel::testing
