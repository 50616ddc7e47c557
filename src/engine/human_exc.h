#pragma once

#include <string>

namespace tamsel {

// The report of the exception currently being handled: its kind and message,
// one line each, every line ending in a line break. Call only inside a catch block.
std::string human_exc();

}  // namespace tamsel
