/*
 * Keeps two on/off switches in step across three places: a member flag, the mute state of an audio
 * source and the key-value store. Init builds the sources first because the loaded switches are
 * applied to them straight away. Later changes go through SetSoundState and SetMusicState, while
 * the play methods consult the flags.
 */
#include "effects/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/KeyValueStore.h"

ENGINE_REGISTER_COMPONENT(SoundManager);

void SoundManager::Init() {
    engine::Scene* scene = GetGameObject()->GetScene();
    auto makeSource = [&](const char* name) {
        engine::SceneObject* child = scene->CreateObject(name, GetTransform());
        return child->AddComponent<engine::AudioSource>();
    };
    _soundSource = makeSource("_soundSource");
    _musicSource = makeSource("_musicSource");

    _soundOn = LoadSwitch(key_soundstate);
    if (auto* s = _soundSource.Get()) s->SetMute(!_soundOn);
    _musicOn = LoadSwitch(key_musicstate);
    if (auto* s = _musicSource.Get()) s->SetMute(!_musicOn);
}

// A missing store counts as on, like a missing key.
bool SoundManager::LoadSwitch(const std::string& key) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    return (store ? store->GetInt(key, 1) : 1) == 1;
}

void SoundManager::StoreSwitch(const std::string& key, bool on) {
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(key, on ? 1 : 0);
}

void SoundManager::SetSoundState(bool isOn) {
    _soundOn = isOn;
    if (auto* s = _soundSource.Get()) s->SetMute(!isOn);
    StoreSwitch(key_soundstate, isOn);
}

void SoundManager::SetMusicState(bool isOn) {
    _musicOn = isOn;
    if (auto* s = _musicSource.Get()) s->SetMute(!isOn);
    StoreSwitch(key_musicstate, isOn);
    // Comes last because the subscriber may call PlayMusic at once, which returns early unless
    // _musicOn is already true.
    if (OnMusicStateChange) OnMusicStateChange(isOn);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!_musicOn) return;
    engine::AudioSource* s = _musicSource.Get();
    if (!s) return;
    // SoundControl arms its timer a frame after the track starts, so looping fills the short gap
    // between the end of the track and the next PlayMusic.
    s->SetLoop(true);
    s->SetClip(clip);
    s->Play();
}

void SoundManager::PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!_soundOn || !clip) return;
    if (auto* s = _soundSource.Get()) s->PlayOneShot(clip);
}

void SoundManager::PlayOneShot(std::string_view /*name*/) {}
