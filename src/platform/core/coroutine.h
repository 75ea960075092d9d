#pragma once
// One place decides where the coroutine support lives: the browser toolchain's
// older standard library only has the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace gs::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace gs::co
#else
#include <experimental/coroutine>
namespace gs::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace gs::co
#endif
