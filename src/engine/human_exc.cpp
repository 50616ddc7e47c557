#include <exception>
#include <string>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

#include "engine/human_exc.h"

namespace tamsel {

namespace {

std::string readable_type_name(const std::type_info& type) {
#if defined(__GNUG__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    if (status == 0 && name) return name.get();
#endif
    return type.name();
}

}  // namespace

// C++20 gives no call trace for a thrown exception, so the report holds the kind and the message.
std::string human_exc() {
    try {
        throw;
    } catch (const std::exception& e) {
        return readable_type_name(typeid(e)) + "\n" + e.what() + "\n";
    } catch (...) {
        return "unknown exception\n";
    }
}

}  // namespace tamsel
