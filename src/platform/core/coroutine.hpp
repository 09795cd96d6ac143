#pragma once
// The C++20 coroutine library under one name, `platform::coro`. The browser build's standard
// library (libc++ 13) still has it only as <experimental/coroutine>, which its compiler (clang
// 14) also accepts for C++20 coroutines; everywhere else it is <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
