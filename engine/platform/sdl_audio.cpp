/*
 * Connects the mixer to an SDL playback device: once Start has opened and unpaused it, SDL calls
 * Callback from its audio thread whenever it needs samples. The mixer is passed as a raw pointer,
 * so it has to outlive playback, until Stop or destruction.
 */
#include "engine/platform/sdl_audio.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace sg {

void SdlAudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(user);
    // SDL counts bytes and the mixer counts stereo float frames of 8 bytes: 8192 bytes become 1024
    // frames.
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool SdlAudioDevice::Start(Mixer& mixer) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No audio: ") + SDL_GetError());
        return false;
    }
    subsystem = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        Log::Info("Audio: the dummy driver runs; nothing is heard");
        Stop();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.OutputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    // The final 0 allows no format changes, so SDL converts for the hardware and Callback can rely
    // on stereo floats.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        Log::Info(std::string("No audio device: ") + SDL_GetError());
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    Log::Info(std::string("Audio: ") + (driver ? driver : "?") + ", " + std::to_string(got.freq) + " Hz");
    return true;
}

void SdlAudioDevice::Stop() {
    if (device != 0) {
        // Closing comes before quitting the subsystem and ends the callbacks, so the mixer is no
        // longer used afterwards.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
    }
}

}  // namespace sg
