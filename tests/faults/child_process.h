#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace tamsel::testing {

// A helper program running as a child, its stdout read line by line through a pipe.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    ~ChildProcess();  // kills and reaps a child that is still there
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output, without its line break; nothing once the output has ended.
    std::optional<std::string> read_line();
    // Reads lines until one starts with `prefix`; false when the output ends first.
    bool wait_for_line(const std::string& prefix);
    void kill_now() const;
    // Waits for the child and returns its wait status.
    int wait();

private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    std::string buffer_;
};

}  // namespace tamsel::testing
