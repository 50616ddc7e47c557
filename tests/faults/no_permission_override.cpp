/*
 * Runs a callable on a fresh thread that first clears two permission-override capabilities from
 * its own effective set, then hands any exception back to the caller.
 */
#include "no_permission_override.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace tamsel::testing {

namespace {

// The raw system calls change the calling thread alone, which is what the test wants.
void drop_permission_override() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) throw std::runtime_error("capget failed");
    // Both bits lie in the first 32, so only data[0] is changed.
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (::syscall(SYS_capset, &header, data) != 0) throw std::runtime_error("capset failed");
}

}  // namespace

void run_without_permission_override(const std::function<void()>& body) {
    std::exception_ptr failure;
    std::thread thread([&] {
        try {
            drop_permission_override();
            body();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    thread.join();
    // Rethrown only after join, so the caller sees the body's exception or the capability error.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tamsel::testing
