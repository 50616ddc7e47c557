#pragma once

#include <functional>

namespace tamsel::testing {

// Runs `body` on a thread of its own whose effective capabilities lack the overrides of file
// permission bits, so a folder or file with mode 000 is out of reach even when the tests run
// as root. Only that thread loses them; the rest of the process is unchanged.
void run_without_permission_override(const std::function<void()>& body);

}  // namespace tamsel::testing
