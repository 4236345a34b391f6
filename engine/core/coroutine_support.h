#pragma once
// The coroutine library types routines are written on, under one name (sg::co) whichever C++
// library the build uses: the standard <coroutine> where the library has it, else the
// <experimental/coroutine> of libraries that predate it (the compiler then finds the traits in
// std::experimental, which it accepts with a deprecation warning that says nothing about this
// code; it is silenced for the translation units that include this header and only there).
#if __has_include(<coroutine>)
#include <coroutine>
namespace sg::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace sg::co
#else
#include <experimental/coroutine>
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace sg::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sg::co
#endif
