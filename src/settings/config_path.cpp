#include "settings/config_path.h"

namespace tamsel {

// Computed once on the first call from the home folder at that moment, then reused.
const std::filesystem::path& CONFIG_PATH() {
    static const std::filesystem::path path = home_folder() / CONFIG_FILE_NAME;
    return path;
}

}  // namespace tamsel
