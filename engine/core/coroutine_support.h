#pragma once
// The coroutine library types routines are written on, under one name (sg::co) whichever C++
// library the build uses: the standard <coroutine> where the library provides it, else the
// <experimental/coroutine> of libraries that predate it. With the latter the compiler finds the
// coroutine traits in std::experimental, which it accepts with a deprecation warning about the
// library, not about this code; that one warning is silenced, in the translation units that
// include this header and only there.
#if __has_include(<coroutine>)
#include <coroutine>
#endif

#if defined(__cpp_lib_coroutine)
namespace sg::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sg::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace sg::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sg::co
#else
#error "routines need a C++ library with coroutines (<coroutine> or <experimental/coroutine>)"
#endif
