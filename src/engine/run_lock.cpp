/*
 * Moves and frees the lock's handle; a moved-from lock holds NO_HANDLE, so only one object ever
 * releases it.
 */
#include "engine/run_lock.h"

#include <utility>

namespace tamsel {

RunLock::RunLock(RunLock&& other) noexcept : handle_(std::exchange(other.handle_, NO_HANDLE)) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != NO_HANDLE) release(handle_);
        handle_ = std::exchange(other.handle_, NO_HANDLE);
    }
    return *this;
}

RunLock::~RunLock() {
    if (handle_ != NO_HANDLE) release(handle_);
}

}  // namespace tamsel
