/*
 * Exercises the game's sound and music through a launched scene, with a recording audio backend
 * standing in for real output. The tests call SoundControl's cue methods, then read back what was
 * played through the fixture's Effects() and Tracks(), which ClearCalls() empties. Time moves when
 * a test changes `now` and runs Frame(), so throttling and track rotation are checked without
 * waiting. Launch() has to come before any use of `control` or `manager`, and switches that should
 * be in force from the start are stored before it.
 */
#include <set>

#include "effects/SoundFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/native/NativeSoundPlugin.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/LogCapture.h"

namespace EffectsTests {

using EOp = engine::NullAudioBackend::EOp;

TEST_F(SoundFixture, StartPreloadsEveryEffectOnceAndMakesTheTwoSources) {
    Launch();
    ASSERT_NE(main->GetTransform()->Find("_soundSource"), nullptr);
    ASSERT_NE(main->GetTransform()->Find("_musicSource"), nullptr);
    EXPECT_NE(manager->SoundSource(), nullptr);
    EXPECT_NE(manager->MusicSource(), nullptr);

    AndroidSoundTool* tool = AndroidSoundTool::Instance();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->Plugin(), nullptr);
    EXPECT_EQ(tool->Plugin()->MaxStreams(), 10);
    // Sets drop duplicates, so nine entries in `ids` further down prove that no two effects share
    // an id.
    std::set<std::string> names;
    std::set<int> ids;
    for (const auto& [name, id] : tool->SoundMap()) {
        names.insert(name);
        ids.insert(id);
        EXPECT_GE(id, 1) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"target_hit_1", "target_hit_2", "target_hit_3", "target_hit_4", "diamond_pickup",
                                            "wall_normal", "wall_bounce", "bomb_explode", "level_complete"}));
    EXPECT_EQ(ids.size(), 9u);
    // A name already loaded keeps its id and does not reach the plug-in again.
    EXPECT_EQ(tool->LoadSound("wall_normal", "mp3"), tool->SoundMap().at("wall_normal"));
}

TEST_F(SoundFixture, BurstCuesPlayAtMostOnceInTwoFrames) {
    Launch();
    control->PlayTargetSound();
    control->PlayTargetSound();
    control->PlayDiamondSound();
    control->PlayDiamondSound();
    auto first = Effects();
    ASSERT_EQ(first.size(), 2u) << "one target and one diamond sound";
    // The target clip varies, so the test checks just the prefix; rfind with position 0 matches at
    // the start of the string or not at all.
    EXPECT_EQ(first[0].rfind("target_hit_", 0), 0u);
    EXPECT_EQ(first[1], "diamond_pickup");

    // Emptying the record here makes the checks below see new plays alone. The cues accepted
    // before the first Frame() block the next frame and are free again after the second.
    Null().ClearCalls();
    Frame();
    control->PlayTargetSound();  // the frame after: still refused, and not queued
    control->PlayDiamondSound();
    EXPECT_TRUE(Effects().empty());
    Frame();
    EXPECT_TRUE(Effects().empty()) << "dropped requests never play later";
    control->PlayTargetSound();
    control->PlayDiamondSound();
    EXPECT_EQ(Effects().size(), 2u);
}

TEST_F(SoundFixture, HitCuesAreNotThrottledAndTargetClipsAreAllUsed) {
    Launch();
    control->PlayNormalWallSound();
    // The same cue twice in one frame must give two plays, unlike the target and diamond cues.
    control->PlayNormalWallSound();
    control->PlayBounceWallSound();
    control->PlayBombSound();
    control->PlayCompleteSound();
    EXPECT_EQ(Effects(), (std::vector<std::string>{"wall_normal", "wall_normal", "wall_bounce", "bomb_explode", "level_complete"}));

    std::set<std::string> picked;
    // Forty picks make a missing clip very unlikely: with even, independent picks a given clip is
    // absent with chance 0.75^40, about 1 in 100,000.
    for (int i = 0; i < 40; ++i) {
        Null().ClearCalls();
        control->PlayTargetSound();
        for (auto& c : Effects()) picked.insert(c);
        // Two frames let the target cue's throttle run out; with one, the next request would be
        // refused.
        Frame();
        Frame();
    }
    EXPECT_EQ(picked, (std::set<std::string>{"target_hit_1", "target_hit_2", "target_hit_3", "target_hit_4"}));
}

TEST_F(SoundFixture, SoundOffSilencesEveryCueButNotTheMusic) {
    Launch();
    manager->SetSoundState(false);
    // The default of -5 tells a stored 0 apart from a key that was not written.
    EXPECT_EQ(store->GetInt("key_soundstate", -5), 0);
    EXPECT_TRUE(manager->SoundSource()->Mute());
    control->PlayTargetSound();
    control->PlayDiamondSound();
    control->PlayNormalWallSound();
    control->PlayBounceWallSound();
    control->PlayBombSound();
    control->PlayCompleteSound();
    control->PlayBgm();
    EXPECT_TRUE(Effects().empty());
    // The track still starts because the sound switch does not govern PlayBgm().
    EXPECT_EQ(Tracks().size(), 1u);
    // No stream is active, so cues are dropped before the plug-in and not merely played mute.
    EXPECT_EQ(AndroidSoundTool::Instance()->Plugin()->ActiveStreams(), 0);

    manager->SetSoundState(true);
    EXPECT_EQ(store->GetInt("key_soundstate", -5), 1);
    control->PlayBombSound();
    EXPECT_EQ(Effects().size(), 1u);
}

// Only a stored 1 switches on; a fresh install (no key) is on.
TEST_F(SoundFixture, StoredSwitchesAreOnOnlyWhenOne) {
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        // Each case starts from an empty store, so the absent case really has no key and no value
        // leaks in from the case before.
        store->DeleteAll();
        if (c.stored) {
            store->SetInt("key_soundstate", *c.stored);
            store->SetInt("key_musicstate", *c.stored);
        }
        Launch();
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        EXPECT_EQ(manager->SoundOn(), c.on);
        EXPECT_EQ(manager->MusicOn(), c.on);
        EXPECT_EQ(manager->SoundSource()->Mute(), !c.on);
        EXPECT_EQ(manager->MusicSource()->Mute(), !c.on);
        control->PlayBombSound();
        EXPECT_EQ(Effects().size(), c.on ? 1u : 0u);
    }
}

TEST_F(SoundFixture, MusicRotatesToANewTrackAfterOnePlayThrough) {
    Launch();
    control->PlayBgm();
    auto tracks = Tracks();
    ASSERT_EQ(tracks.size(), 1u);
    const auto& call = Null().Calls().back();
    EXPECT_TRUE(call.loop) << "a track loops until its timer fires";
    EXPECT_TRUE(manager->MusicSource()->IsPlaying());
    const float length = control->bgmLength;
    EXPECT_FLOAT_EQ(length, manager->MusicSource()->Clip()->Length());
    EXPECT_GT(length, 60.0f);

    Frame();  // the timer is armed one frame after the track starts
    // The timer was armed while the clock still stood at its start, so it is due at `length`. The
    // two checks, 0.01 s on either side, pin the change to that moment.
    now = length - 0.01f;
    Frame();
    EXPECT_EQ(Tracks().size(), 1u);
    now = length + 0.01f;
    Frame();
    EXPECT_EQ(Tracks().size(), 2u);
    // ...and the rotation goes on from the new track.
    const float second = control->bgmLength;
    Frame();
    // The Frame() before this armed the second timer at the current time, so the step is relative
    // and not an absolute time as above.
    now += second + 0.01f;
    Frame();
    EXPECT_EQ(Tracks().size(), 3u);
}

TEST_F(SoundFixture, MusicOffKeepsTheRotationAndOnStartsANewTrackAtOnce) {
    Launch();
    control->PlayBgm();
    Frame();
    manager->SetMusicState(false);
    EXPECT_EQ(store->GetInt("key_musicstate", -5), 0);
    EXPECT_TRUE(manager->MusicSource()->Mute());
    // The record is emptied so that the first track does not count in the checks below.
    Null().ClearCalls();

    // A timer comes due while music is off: no track starts, but the next one is armed.
    now = control->bgmLength + 0.01f;
    Frame();
    EXPECT_TRUE(Tracks().empty());
    // The chain of timers must survive while music is off, or nothing would be left to go on with
    // the rotation.
    EXPECT_EQ(Scheduler::Instance().FrameCount(), 1u) << "the next timer is armed on the next frame";

    manager->SetMusicState(true);
    EXPECT_EQ(store->GetInt("key_musicstate", -5), 1);
    EXPECT_EQ(Tracks().size(), 1u) << "switching on starts a track at once";
    EXPECT_FALSE(manager->MusicSource()->Mute());
}

TEST_F(SoundFixture, MusicOffAndOnNeverCutsALaterTrackShort) {
    Launch();
    control->PlayBgm();
    Frame();
    // Switched off and on again several times early on: each "on" restarts the rotation.
    for (int i = 0; i < 3; ++i) {
        // Each pass starts another track before the previous one's timer is due. A leftover timer
        // would fire in the long run below and cut a later track.
        now += 5.0f;
        Frame();
        manager->SetMusicState(false);
        Frame();
        manager->SetMusicState(true);
        Frame();
    }
    Null().ClearCalls();
    struct Start {
        float at, length;
    };
    // The last pass ended with a Frame(), so the current track's timer is already armed at `now`
    // and its start time is exact.
    std::vector<Start> starts{{now, control->bgmLength}};
    const float step = 0.25f, end = now + 600.0f;
    while (now < end) {
        now += step;
        // A track started within this step shows as a larger count, so start times are known to
        // 0.25 s.
        size_t before = Tracks().size();
        Frame();
        if (Tracks().size() > before) starts.push_back({now, control->bgmLength});
    }
    // Every track plays its whole length (within one step and the arming frame), no more often.
    float expected = 0.0f;
    for (size_t i = 1; i < starts.size(); ++i) {
        float gap = starts[i].at - starts[i - 1].at;
        EXPECT_GE(gap, starts[i - 1].length - 0.01f) << "track " << i - 1 << " cut short";
        // One step is lost arming the timer a frame after the start and up to one more before the
        // frame that sees it due. A 100 s track may thus last up to 100.5 s.
        EXPECT_LE(gap, starts[i - 1].length + 2 * step) << "track " << i - 1 << " overran";
        expected += starts[i - 1].length;
    }
    EXPECT_GE(starts.size(), 5u) << "600 s of tracks of about 100 s each";
    EXPECT_LE(expected, 600.0f + 0.01f);
    // A chain has one entry at a time: a frame entry waiting to arm the timer, or the armed timer.
    // A second entry would mean an old chain outlived a switch.
    EXPECT_EQ(Scheduler::Instance().TimerCount() + Scheduler::Instance().FrameCount(), 1u) << "one chain";
}

TEST_F(SoundFixture, DestroyedControlLeavesNoSchedulerEntriesOrCallback) {
    Launch();
    control->PlayBgm();
    Frame();
    // An armed timer must exist first, otherwise the zero counts after the scene is gone would
    // prove nothing.
    ASSERT_GE(Scheduler::Instance().TimerCount(), 1u);
    ASSERT_TRUE(manager->OnMusicStateChange);
    // The scheduler outlives the scene, so the control has to withdraw its own entries as it is
    // destroyed. `control` and `manager` must not be used after this line.
    scene.reset();
    EXPECT_EQ(Scheduler::Instance().TimerCount(), 0u);
    EXPECT_EQ(Scheduler::Instance().FrameCount(), 0u);
}

TEST_F(SoundFixture, MissingClipIsReportedWithItsField) {
    scene = std::make_unique<engine::Scene>();
    scene->MakeActive();
    LogCapture log;
    // The smallest prefab that shows the failure: one SoundControl whose clip path names no
    // resource. Instantiate() must then give null and not a half-built object.
    nlohmann::json doc = {{"format", 1},
                          {"root", {{"name", "Main"}, {"components", {{{"type", "SoundControl"}, {"bombClip", "Sounds/nope"}}}}}}};
    EXPECT_EQ(engine::Prefab::Instantiate(engine::Prefab::FromJson("BadSounds", doc), *scene), nullptr);
    // The check for an empty log guards back(), which is undefined on an empty container.
    EXPECT_TRUE(log.Contains("bombClip")) << (log.lines.empty() ? "" : log.lines.back().text);
}

}  // namespace EffectsTests
