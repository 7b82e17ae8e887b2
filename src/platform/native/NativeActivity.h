#pragma once
#include <string>

namespace engine {

class AudioDevice;

// The app as the native plug-ins see it (the phone's "current activity"): the audio device they
// play through and the data folder that holds the effect files.
class NativeActivity {
public:
    explicit NativeActivity(AudioDevice& audio, std::string soundFolder = "Sounds");

    // The app's activity: AudioDevice::Instance() and "Sounds".
    static NativeActivity& Current();

    AudioDevice& Audio() const { return *_audio; }
    // Folder below the data root where loadSound looks for files.
    const std::string& SoundFolder() const { return _soundFolder; }

private:
    AudioDevice* _audio;
    std::string _soundFolder;
};

}  // namespace engine
