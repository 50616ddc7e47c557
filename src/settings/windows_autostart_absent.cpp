// The Windows-named login-start operations on a system without the registry.
#include "common/value_error.h"
#include "settings/login_start.h"

namespace tamsel {

std::pair<bool, std::string> read_windows_autostart() { return {false, ""}; }

void set_windows_autostart(bool) { throw ValueError("开机自启目前仅支持 Windows。"); }

}  // namespace tamsel
