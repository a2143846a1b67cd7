/*
 * Defines the GL function pointers and switches them between the real entry points and stubs that
 * do nothing. The same function list is expanded three times with a different GRIP_GL, for the
 * definitions, for loading and for unloading, so the three stay in step.
 */
#include "platform/render/GlFunctions.h"

#include <type_traits>

namespace engine::gl {

namespace {

// What an entry point does before a display opens: nothing, returning zero of its type.
template <class Pointer>
struct Nothing;

// Takes the pointer type apart so that the stub has the very same signature and can be assigned
// without a cast.
template <class Result, class... Args>
struct Nothing<Result (*)(Args...)> {
    static Result call(Args...) {
        if constexpr (!std::is_void_v<Result>) return Result{};
    }
};

} // namespace

// Starting on the stubs makes a call before load harmless instead of a jump through null.
#define GRIP_GL(name, type) type name = &Nothing<type>::call;
#include "platform/render/GlFunctionList.h"
#undef GRIP_GL

int load(void* (*lookup)(const char* name), const char** missing) {
    int notFound = 0;
// A failed lookup puts the stub back, so no pointer from an earlier load survives. The stringised
// name is what lookup receives.
#define GRIP_GL(name, type)                                                                                  \
    if (void* found = lookup(#name)) {                                                                       \
        name = reinterpret_cast<type>(found);                                                                \
    } else {                                                                                                 \
        name = &Nothing<type>::call;                                                                         \
        if (notFound++ == 0 && missing != nullptr) *missing = #name;                                         \
    }
#include "platform/render/GlFunctionList.h"
#undef GRIP_GL
    return notFound;
}

void unload() {
#define GRIP_GL(name, type) name = &Nothing<type>::call;
#include "platform/render/GlFunctionList.h"
#undef GRIP_GL
}

} // namespace engine::gl
