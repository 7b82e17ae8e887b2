/*
 * Loads effect files into clips with integer ids and plays them on a fixed set of reserved device
 * channels. loadSound maps a name to a file path and the path to an id, so several names that
 * reach one file share a clip. playSound looks up the id and picks a channel slot, asking the
 * device whether each slot's voice is still alive instead of tracking the end of sounds itself.
 * The destructor hands the channels back through the stored device pointer, so the device must
 * outlive the plug-in.
 */
#include "platform/native/NativeSoundPlugin.h"

#include <filesystem>
#include <map>
#include <optional>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"
#include "platform/native/NativeActivity.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {
// While assets are kept (the tools' sessions one after another), the file found per sound name:
// a name asked with an extension the data does not ship ("x.mp3" for "x.wav") would otherwise be
// looked for on disk in vain by every session, since Resolve remembers only the names it found.
std::weak_ptr<std::map<std::string, std::filesystem::path, std::less<>>> keptSoundFiles;
}  // namespace

NativeSoundPlugin::NativeSoundPlugin(int maxStreams, NativeActivity& activity)
    : _audio(&activity.Audio()), _folder(activity.SoundFolder()) {
    // A maxStreams of zero or less still asks for one channel. The pool is then built from the
    // channels actually returned.
    _reserved = _audio->ReserveChannels(maxStreams > 0 ? maxStreams : 1);
    for (int ch : _reserved) _streams.push_back(Stream{ch, 0, 0, 0, {}});
}

NativeSoundPlugin::~NativeSoundPlugin() { _audio->ReleaseChannels(_reserved); }

int NativeSoundPlugin::loadSound(std::string_view fileName) {
    // Checked before the name is joined to the folder, so a refused name never reaches the file
    // lookup.
    if (!Resources::IsSafeName(fileName)) {
        Log::Errorf("loadSound: \"{}\" refused: sound names must stay inside the \"{}\" folder", fileName, _folder);
        return -1;
    }
    const std::string name = _folder.empty() ? std::string(fileName) : _folder + "/" + std::string(fileName);
    auto files = Resources::KeptTable(keptSoundFiles);
    std::optional<std::filesystem::path> path;
    if (files)
        if (auto it = files->find(name); it != files->end()) path = it->second;
    if (!path) path = Resources::Resolve(name);
    if (!path) {
        // Drops the extension but keeps the folder: "Sounds/hit.mp3" becomes "Sounds/hit", which
        // is then looked up with the two other extensions.
        const std::string stem = (std::filesystem::path(name).parent_path() / std::filesystem::path(name).stem()).string();
        path = Resources::Resolve(stem, {".ogg", ".wav"});
    }
    // Stored under the name as asked, even if the fallback found the file, so the next request for
    // that name skips both lookups.
    if (path && files) files->emplace(name, *path);
    if (!path) {
        Log::Errorf("loadSound: \"{}\" not found in {} (also tried .ogg and .wav)", fileName,
                    (Resources::Root() / _folder).string());
        return -1;
    }
    const std::string key = path->string();
    // Keyed by the resolved path: if "hit.mp3" falls back to hit.wav, it gets the same id as
    // "hit.wav".
    if (auto it = _idsByPath.find(key); it != _idsByPath.end()) return it->second;
    auto clip = _audio->LoadClipFile(key, EAudioClipKind::Effect);
    if (!clip) {
        Log::Errorf("loadSound: \"{}\" could not be loaded ({})", fileName, key);
        return -1;
    }
    // The id is taken only after the clip has loaded, so a failed load uses up no id and may be
    // tried again.
    const int id = _nextSoundId++;
    _sounds[id] = std::move(clip);
    _idsByPath[key] = id;
    return id;
}

// Stream id 0 marks a slot that has not played yet; its voice is not queried.
bool NativeSoundPlugin::Busy(const Stream& s) const { return s.streamId != 0 && _audio->IsAlive(s.voice); }

int NativeSoundPlugin::playSound(int soundId, float volume, int priority) {
    auto it = _sounds.find(soundId);
    if (it == _sounds.end()) {
        Log::Errorf("playSound: unknown sound id {}", soundId);
        return 0;
    }
    Stream* slot = nullptr;
    // The first idle slot is taken whatever its priority; priorities count only when every slot is
    // busy.
    for (auto& s : _streams)
        if (!Busy(s)) {
            slot = &s;
            break;
        }
    if (!slot) {
        // Lowest priority loses; among equals the oldest (smallest stream id).
        for (auto& s : _streams)
            if (!slot || s.priority < slot->priority || (s.priority == slot->priority && s.streamId < slot->streamId))
                slot = &s;
        // Equal priority gives way to the newcomer: against a weakest stream of 5, a new sound of
        // 5 replaces it and one of 4 is dropped. The null test covers an empty pool.
        if (!slot || slot->priority > priority) return 0;
        _audio->Stop(slot->voice);
    }
    AudioVoice v = _audio->PlayOnChannel(slot->channel, it->second, volume, false);
    // If playback fails, the slot's record stays as it was and no stream id is used up.
    if (!v) return 0;
    *slot = Stream{slot->channel, _nextStreamId++, soundId, priority, v};
    return slot->streamId;
}

int NativeSoundPlugin::ActiveStreams() const {
    int n = 0;
    for (auto& s : _streams) n += Busy(s);
    return n;
}

std::shared_ptr<AudioClip> NativeSoundPlugin::Sound(int soundId) const {
    auto it = _sounds.find(soundId);
    return it == _sounds.end() ? nullptr : it->second;
}

}  // namespace engine
