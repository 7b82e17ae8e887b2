/*
 * Demangles a type's runtime name and rewrites it with dots; the simple name is cut from that full
 * result.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string TypeFullName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates this buffer with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            // Skips the second colon, so "a::b" becomes "a.b".
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

std::string TypeSimpleName(const std::type_info& type) {
    std::string full = TypeFullName(type);
    size_t dot = full.rfind('.');
    // A type outside any namespace has no dot and keeps its whole name.
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace engine
