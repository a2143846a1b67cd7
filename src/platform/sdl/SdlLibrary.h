#pragma once

#include <string>

#include <SDL.h>

namespace engine {

// SDL2, opened with dlopen the first time something needs it: a window, a sound device, the
// window's events, the user's data folder. A headless run never asks, so it starts without SDL2
// and the forty-odd libraries it brings (X11, Wayland, PulseAudio, ALSA). The entry points keep
// SDL's own names without the prefix (sdl().PollEvent(&e) is SDL_PollEvent(&e)) and SDL's types.
// Nothing here links SDL2: a direct SDL_ call elsewhere fails the build, which is how it stays so.
struct SdlLibrary {
#define GRIP_SDL_FUNCTIONS(X)                                                                                \
    X(CloseAudioDevice)                                                                                      \
    X(CreateWindow)                                                                                          \
    X(Delay)                                                                                                 \
    X(DestroyWindow)                                                                                         \
    X(free)                                                                                                  \
    X(GL_CreateContext)                                                                                      \
    X(GL_DeleteContext)                                                                                      \
    X(GL_GetCurrentContext)                                                                                  \
    X(GL_GetDrawableSize)                                                                                    \
    X(GL_GetProcAddress)                                                                                     \
    X(GL_MakeCurrent)                                                                                        \
    X(GL_SetAttribute)                                                                                       \
    X(GL_SetSwapInterval)                                                                                    \
    X(GL_SwapWindow)                                                                                         \
    X(GameControllerAddMappingsFromRW)                                                                       \
    X(GameControllerClose)                                                                                   \
    X(GameControllerFromInstanceID)                                                                          \
    X(GameControllerGetJoystick)                                                                             \
    X(GameControllerGetStringForAxis)                                                                        \
    X(GameControllerGetStringForButton)                                                                      \
    X(GameControllerOpen)                                                                                    \
    X(GameControllerRumble)                                                                                  \
    X(GetAudioDeviceStatus)                                                                                  \
    X(GetCurrentVideoDriver)                                                                                 \
    X(GetDisplayUsableBounds)                                                                                \
    X(GetError)                                                                                              \
    X(GetKeyName)                                                                                            \
    X(GetPrefPath)                                                                                           \
    X(GetPreferredLocales)                                                                                   \
    X(GetTicks64)                                                                                            \
    X(GetWindowDisplayIndex)                                                                                 \
    X(GetWindowFlags)                                                                                        \
    X(GetWindowPosition)                                                                                     \
    X(GetWindowSize)                                                                                         \
    X(InitSubSystem)                                                                                         \
    X(LoadFile)                                                                                              \
    X(IsGameController)                                                                                      \
    X(JoystickAttachVirtual)                                                                                 \
    X(JoystickClose)                                                                                         \
    X(JoystickDetachVirtual)                                                                                 \
    X(JoystickInstanceID)                                                                                    \
    X(JoystickOpen)                                                                                          \
    X(JoystickSetVirtualAxis)                                                                                \
    X(JoystickSetVirtualButton)                                                                              \
    X(NumJoysticks)                                                                                          \
    X(OpenAudioDevice)                                                                                       \
    X(PauseAudioDevice)                                                                                      \
    X(PollEvent)                                                                                             \
    X(PushEvent)                                                                                             \
    X(QuitSubSystem)                                                                                         \
    X(RWclose)                                                                                               \
    X(RWFromFile)                                                                                            \
    X(SetHintWithPriority)                                                                                   \
    X(WaitEventTimeout)
#define GRIP_SDL_ENTRY(name) decltype(&::SDL_##name) name = nullptr;
    GRIP_SDL_FUNCTIONS(GRIP_SDL_ENTRY)
#undef GRIP_SDL_ENTRY

    // The library, opened and its entry points found on the first call; null (and error filled)
    // when it cannot be opened or lacks one of them. Later calls return the same answer.
    static const SdlLibrary* load(std::string* error = nullptr);
};

// The loaded library, for code that runs only once a window or a sound device exists, or that
// cannot do without SDL: stops the program with the reason when SDL2 cannot be opened.
const SdlLibrary& sdl();

} // namespace engine
