#pragma once
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace sg {

// Errors of the runtime that a caller did not expect: what went wrong and where.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Readable name of a C++ type, for messages.
std::string TypeDisplayName(const std::type_info& type);

}  // namespace sg
