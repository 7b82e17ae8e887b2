/*
 * Defines the activity's constructor and the shared instance, which is created on the first
 * Current() call with the default sound folder.
 */
#include "platform/native/NativeActivity.h"

#include "platform/audio/AudioDevice.h"

namespace engine {

NativeActivity::NativeActivity(AudioDevice& audio, std::string soundFolder)
    : _audio(&audio), _soundFolder(std::move(soundFolder)) {}

NativeActivity& NativeActivity::Current() {
    static NativeActivity activity(AudioDevice::Instance());
    return activity;
}

}  // namespace engine
