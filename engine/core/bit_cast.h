#pragma once
// The object representation of `from` read as a `To` of the same size (a float's bits as an
// integer and back), for C++ libraries that do not have std::bit_cast yet.
#include <type_traits>

namespace sg {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace sg
