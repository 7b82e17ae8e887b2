#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MonoSingleton.h"

namespace engine {
class NativeActivity;
class NativeSoundPlugin;
}  // namespace engine

// Bridge to the native sound plug-in: every sound effect is preloaded into its pool once and then
// played by id. The clip name is the key of its sound. Main thread only.
class AndroidSoundTool : public MonoSingleton<AndroidSoundTool> {
public:
    AndroidSoundTool();
    ~AndroidSoundTool() override;

    // Takes the app's current activity and makes the plug-in with 10 streams. A plug-in that
    // already exists is kept, so the ids already loaded stay valid.
    void Initialize();

    // LoadSound for each name, in order.
    void LoadSound(const std::vector<std::string>& soundName, std::string_view typeStr);
    // The id of `soundName`: the one loaded before, or the plug-in's "loadSound" of
    // "{soundName}.{typeStr}", remembered even when it failed (-1, error logged by the plug-in).
    // -1 before Initialize.
    int LoadSound(const std::string& soundName, std::string_view typeStr);

    // Only while SoundManager's sound switch is on: the loaded sound of that name at volume 1.
    // A name that was never loaded is logged as an error.
    void PlaySound(const std::string& soundName, int priority);
    // The plug-in's "playSound" (nothing before Initialize).
    void PlaySound(int soundId, float volume, int priority);

    engine::NativeSoundPlugin* Plugin() const { return soundObj.get(); }
    const std::map<std::string, int, std::less<>>& SoundMap() const { return _soundMap; }

private:
    engine::NativeActivity* activityObj = nullptr;
    std::unique_ptr<engine::NativeSoundPlugin> soundObj;
    std::map<std::string, int, std::less<>> _soundMap;
};
