#pragma once
#include <stdexcept>

namespace sg {

// Errors of the runtime that a caller did not expect: what went wrong and where.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sg
