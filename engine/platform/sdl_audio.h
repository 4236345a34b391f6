#pragma once
// The audio device: SDL's audio subsystem pulling mixed frames from the mixer on its own thread.
// With SDL's dummy driver, or no sound hardware, Start answers false and the game stays silent.
#include <cstdint>

#include "engine/audio/audio_service.h"

namespace sg {

class SdlAudioDevice : public IAudioDevice {
public:
    ~SdlAudioDevice() override { Stop(); }
    bool Start(Mixer& mixer) override;
    void Stop() override;

private:
    static void Callback(void* user, std::uint8_t* stream, int bytes);
    std::uint32_t device = 0;
    bool subsystem = false;
};

}  // namespace sg
