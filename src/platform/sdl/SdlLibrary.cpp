#include "platform/sdl/SdlLibrary.h"

#include <cstdio>
#include <cstdlib>

#include <dlfcn.h>

namespace engine {

namespace {

// The library's own name, fixed at build time. On a phone SDLActivity has loaded libSDL2.so before
// the game's library, so opening it there finds the copy already in the process.
#ifdef __ANDROID__
constexpr const char* kLibrary = "libSDL2.so";
#else
constexpr const char* kLibrary = "libSDL2-2.0.so.0";
#endif

struct Loaded {
    SdlLibrary library;
    bool ok = false;
    std::string error;
};

Loaded open() {
    Loaded out;
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        out.error = std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : std::string());
        return out;
    }
    bool complete = true;
#define GRIP_SDL_FIND(name)                                                                                  \
    out.library.name = reinterpret_cast<decltype(out.library.name)>(dlsym(handle, "SDL_" #name));            \
    if (out.library.name == nullptr && complete) {                                                           \
        complete = false;                                                                                    \
        out.error = std::string(kLibrary) + " has no SDL_" #name " (SDL 2.0.18 or later is needed)";         \
    }
    GRIP_SDL_FUNCTIONS(GRIP_SDL_FIND)
#undef GRIP_SDL_FIND
    // Kept open for the rest of the run, as a linked library would be: windows, sound threads and
    // the GL library SDL opened all live in it.
    out.ok = complete;
    return out;
}

const Loaded& library() {
    static const Loaded loaded = open();
    return loaded;
}

} // namespace

const SdlLibrary* SdlLibrary::load(std::string* error) {
    const Loaded& l = library();
    if (!l.ok) {
        if (error != nullptr) *error = l.error;
        return nullptr;
    }
    return &l.library;
}

const SdlLibrary& sdl() {
    std::string error;
    const SdlLibrary* library = SdlLibrary::load(&error);
    if (library == nullptr) {
        std::fprintf(stderr, "gripline: %s\n", error.c_str());
        std::exit(1);
    }
    return *library;
}

} // namespace engine
