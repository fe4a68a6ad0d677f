/*
 * Turns a typeid name into a short class name by demangling it and cutting the namespaces.
 */
#include "core/Singleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace rw::core {

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

} // namespace rw::core
