#pragma once

#include <memory>

#include "settings/login_start.h"

namespace tamsel {

// Login start through the per-user Run value of the Windows registry.
std::unique_ptr<LoginStart> make_registry_login_start();

}  // namespace tamsel
