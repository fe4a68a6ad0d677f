/*
 * Keeps the process-wide device slot in a function-local static built on first use; an empty slot
 * resolves to the one fallback null device.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/NullAudioDevice.h"

namespace eng {

namespace {

struct Installed {
    std::shared_ptr<NullAudioDevice> fallback = std::make_shared<NullAudioDevice>();
    std::shared_ptr<IAudioDevice> device;
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

// The reference owns nothing, so an installed device may die at the next SetDevice; hold DevicePtr
// instead.
IAudioDevice& Audio::Device() {
    return *DevicePtr();
}

std::shared_ptr<IAudioDevice> Audio::DevicePtr() {
    Installed& i = TheInstalled();
    return i.device ? i.device : i.fallback;
}

void Audio::SetDevice(std::shared_ptr<IAudioDevice> device) {
    TheInstalled().device = std::move(device);
}

NullAudioDevice& Audio::DefaultNullDevice() {
    return *TheInstalled().fallback;
}

} // namespace eng
