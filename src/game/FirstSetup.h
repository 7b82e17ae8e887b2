#pragma once
#include "platform/scene/Behaviour.h"

// The scene's start-up object: brings the services up in a fixed order when the scene starts,
// ticks the scheduler once per frame (the only place that does), and reacts to the app going to
// the background or quitting.
class FirstSetup : public engine::Behaviour {
public:
    // Asks the publisher SDK for the device's storage permission; relies on no result.
    void Awake() override;
    // The start-up sequence, in this order (a failing step stops the ones after it):
    //   log filter (errors only), launch counter, frame rate 60, ad layer, configuration tables,
    //   wallet, ball resets, level manager, skills, skins, daily diamond ads, trajectory-line
    //   power-up, the screens "MenuUI", "SettingUI", "DiamondUI", "HintUI", the first level at the
    //   origin, banner, music, rating prompt.
    // Configuration comes before every service that reads it; the level manager before the
    // services that subscribe to its events and before the first level load. A failing step
    // ends the game: the scene is failed with the step's error (Scene::Fail).
    void Start() override;
    // One scheduler tick.
    void Update() override;
    // Going to the background records the first-launch analytics point.
    void OnApplicationPause(bool pause) override;
    // Flushes the key-value store.
    void OnApplicationQuit() override;

    // Maintenance: erases every key of the key-value store.
    void DelData();

    static constexpr int TargetFrameRate = 60;

private:
    void StartUp();
    // Once the hint screen is up: tells the player of a damaged save that was moved aside, and
    // of any write that fails from now on ("Progress can't be saved: ...").
    static void ReportStoreProblems();
    static void RequestStoragePermission();
};
