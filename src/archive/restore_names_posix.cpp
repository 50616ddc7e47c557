/*
 * POSIX answers: letter case matters and no name is refused.
 */
#include "archive/restore_names.h"

namespace tamsel::archive {

bool names_ignore_case() { return false; }

bool name_refused_here(std::string_view) { return false; }

}  // namespace tamsel::archive
