/*
 * Loads sound effects into the native plug-in by name and plays them by the id it returned.
 * Initialize has to come first, then LoadSound for each name, then PlaySound. The name map links
 * the two steps and also remembers failed loads.
 */
#include "effects/AndroidSoundTool.h"

#include <fmt/format.h>

#include "effects/SoundManager.h"
#include "platform/log/Log.h"
#include "platform/native/NativeActivity.h"
#include "platform/native/NativeSoundPlugin.h"
#include "platform/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AndroidSoundTool);

namespace {
// Streams of the sound pool: effects that may sound at once.
constexpr int MaxStreams = 10;
}  // namespace

// Constructor and destructor are defined here because the header only declares NativeSoundPlugin,
// and unique_ptr needs the full type to delete it.
AndroidSoundTool::AndroidSoundTool() = default;
AndroidSoundTool::~AndroidSoundTool() = default;

void AndroidSoundTool::Initialize() {
    activityObj = &engine::NativeActivity::Current();
    if (!soundObj) soundObj = std::make_unique<engine::NativeSoundPlugin>(MaxStreams, *activityObj);
}

void AndroidSoundTool::LoadSound(const std::vector<std::string>& soundName, std::string_view typeStr) {
    for (const auto& name : soundName) LoadSound(name, typeStr);
}

int AndroidSoundTool::LoadSound(const std::string& soundName, std::string_view typeStr) {
    if (auto it = _soundMap.find(soundName); it != _soundMap.end()) return it->second;
    // Nothing is remembered here, so the same name can still be loaded after Initialize.
    if (!soundObj) return -1;
    int id = soundObj->loadSound(fmt::format("{}.{}", soundName, typeStr));
    _soundMap.emplace(soundName, id);
    return id;
}

void AndroidSoundTool::PlaySound(const std::string& soundName, int priority) {
    SoundManager* manager = SoundManager::Instance();
    // Tested before the lookup, so a name that was never loaded is reported only while sound is
    // on.
    if (!manager || !manager->SoundOn()) return;
    auto it = _soundMap.find(soundName);
    if (it == _soundMap.end()) {
        engine::Log::Errorf("AndroidSoundTool: the sound \"{}\" was never loaded", soundName);
        return;
    }
    // A failed load was reported when it happened; playing its -1 would only repeat that.
    if (it->second < 1) return;
    PlaySound(it->second, 1.0f, priority);
}

// Does not look at the sound switch; only the overload taking a name does.
void AndroidSoundTool::PlaySound(int soundId, float volume, int priority) {
    if (soundObj) soundObj->playSound(soundId, volume, priority);
}
