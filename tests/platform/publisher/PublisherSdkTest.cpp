// The local publisher SDK on its own: settings, loads with latency and fill, the order of show
// notifications, the overlay (clock standing, countdown on frame time, taps on its buttons through
// the UI hit test), the rating dialog and the level reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace fs = std::filesystem;
using engine::PublisherSdk;
using engine::PublisherSettings;
using EOverlay = PublisherSdk::EOverlay;

namespace {

// The settings most tests start from. Rates of exactly 0 or 1 take chance out of loads and shows,
// and the times are whole frame counts at 1/60 s: 60 for a load, 180 for a rewarded ad, 120 for
// the interstitial's close button. Tests cut and replace exact pieces of this text, so its spacing
// matters too.
const char* kValid = R"({"format": 1, "interstitialUnitId": "itl0000001", "rewardedUnitId": "rwd0000001",
  "bannerUnitId": "bnr0000001", "loadLatency": 1.0, "fillRate": 1.0, "showFailureRate": 0.0,
  "rateFailureRate": 0.0, "rewardedLength": 3.0, "interstitialCloseDelay": 2.0, "seed": 5,
  "adSourceName": "house"})";

TEST(PublisherSettingsFile, BadFieldsAreOneLineNamingFileAndField) {
    std::string error;
    auto ok = PublisherSettings::Parse(kValid, "Publisher.json", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->rewardedLength, 3.0f);
    struct Case {
        // The first occurrence of from in kValid is replaced by to, and message is the whole error
        // expected.
        std::string from, to, message;
    };
    const std::vector<Case> cases = {
        {R"("seed": 5,)", "", "Publisher.json: seed: missing"},
        {R"("fillRate": 1.0)", R"("fillRate": "full")", "Publisher.json: fillRate: expected a number"},
        {R"("fillRate": 1.0)", R"("fillRate": 1.5)", "Publisher.json: fillRate: 1.5 is out of range [0, 1]"},
        {R"("rewardedUnitId": "rwd0000001")", R"("rewardedUnitId": 7)", "Publisher.json: rewardedUnitId: expected a string"},
        {R"("format": 1)", R"("format": 2)", "Publisher.json: format: unsupported version 2 (expected 1)"},
        {R"("seed": 5)", R"("seed": -5)", "Publisher.json: seed: expected a non-negative integer"},
        {"{", "[", "Publisher.json: not a JSON object"},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so it holds one fault and the message cannot come from an
        // earlier case.
        std::string text = kValid;
        size_t at = text.find(c.from);
        // Stops the test if kValid no longer contains the piece; replace would otherwise throw on
        // npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(PublisherSettings::Parse(text, "Publisher.json", error)) << c.message;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    // The shipped file is valid.
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    EXPECT_TRUE(PublisherSettings::Load(PublisherSettings::ResourceName, error)) << error;
}

// A scene with the SDK, a UI system for its overlay, and a report directory of its own.
class Sdk : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir = fs::temp_directory_path() / ("carom-sdk-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        PublisherSdk::SetReportDirectory(dir.string());
        // The report directory and the fill override are static, so they outlive an SDK object;
        // they are set here and reset in TearDown to keep tests apart.
        PublisherSdk::SetFillOverride(std::nullopt);
        scene.MakeActive();
        auto* o = scene.CreateObject("PublisherSDK");
        // Adding the component to an inactive object holds back its own start-up, which would load
        // the settings file. Configure can then supply kValid before the object is switched on.
        o->SetActive(false);
        sdk = o->AddComponent<PublisherSdk>();
        std::string error;
        sdk->Configure(*PublisherSettings::Parse(kValid, "test", error));
        o->SetActive(true);
        // Only the rewarded unit has a load listener, so interstitial loads leave nothing in the
        // log.
        sdk->SetLoadListener("rwd0000001", {[this](const std::string&, const std::string& w) { log.push_back("loaded " + w); },
                                            [this](const std::string&, int, const std::string& m) { log.push_back("error " + m); }});
    }
    void TearDown() override {
        PublisherSdk::SetReportDirectory("");
        PublisherSdk::SetFillOverride(std::nullopt);
        fs::remove_all(dir);
    }
    // A frame: the UI from the pointer, then the scene (the runner's order).
    void Frame(engine::ui::PointerState p = {}) {
        ui.Update(p, 1080, 1920);
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }
    // Sixty frames make one second of frame time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Every callback appends one entry to the log, so tests compare the order of notifications as
    // well as their number. The flag given to onClosed, written as 1 or 0, tells whether the
    // reward was earned.
    engine::AdShowListener Listener() {
        engine::AdShowListener l;
        l.onShowFailed = [this](const std::string&, int, const std::string& m) { log.push_back("failed " + m); };
        l.onImpression = [this](const std::string&, const std::string& s) { log.push_back("impression " + s); };
        l.onClicked = [this](const std::string&, const std::string&) { log.push_back("clicked"); };
        l.onRewarded = [this](const std::string&, const std::string&) { log.push_back("rewarded"); };
        l.onClosed = [this](const std::string&, const std::string&, bool r) { log.push_back(r ? "closed 1" : "closed 0"); };
        return l;
    }
    // Taps the overlay's object at `path` through the UI hit test (press, then release).
    void Tap(const std::string& path) {
        // An overlay opened since the last frame has not been laid out yet, and the tap needs its
        // rectangles.
        ui.Layout(1080, 1920);
        engine::SceneObject* root = sdk->OverlayObject();
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_TRUE(root);
        auto* t = root->GetTransform()->Find(path);
        ASSERT_TRUE(t) << path;
        engine::Vector2 at = t->GetGameObject()->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        // A tap takes two frames, and these count towards countdowns and delays.
        Frame({true, true, false, at});
        Frame({false, false, true, at});
    }

    engine::Scene scene;
    // Declared after the scene it refers to, so it is destroyed first.
    engine::ui::UISystem ui{scene};
    PublisherSdk* sdk = nullptr;
    fs::path dir;
    std::vector<std::string> log;
};

TEST_F(Sdk, LoadsFinishAfterTheLatencyWithTheFillRate) {
    sdk->LoadRewarded("rwd0000001");
    // Asked for while the first load is pending, this one is dropped; the log below holds one
    // entry, not two.
    sdk->LoadRewarded("rwd0000001");  // one load per unit at a time
    // 59 frames are just short of the 1.0 s latency, and the next frame completes it.
    Frames(59);
    EXPECT_FALSE(sdk->IsRewardedReady("rwd0000001", "loop"));
    Frames(1);
    EXPECT_TRUE(sdk->IsRewardedReady("rwd0000001", "loop", "game_skill"));
    EXPECT_EQ(log, std::vector<std::string>{"loaded rwd0000001-1"});
    EXPECT_FALSE(sdk->IsRewardedReady("other", "loop"));

    // The override governs loads from here on. The ad already loaded can still be shown.
    PublisherSdk::SetFillOverride(0.0f);
    sdk->ShowRewarded("rwd0000001", Listener());
    // Showing and closing uses up the first ad, so the final readiness check can only speak for
    // the failed load.
    sdk->Close();
    log.clear();
    sdk->LoadRewarded("rwd0000001");
    Frames(61);
    EXPECT_EQ(log, std::vector<std::string>{"error no fill"});
    EXPECT_FALSE(sdk->IsRewardedReady("rwd0000001", "loop"));
}

TEST_F(Sdk, RewardedOverlayStopsTheClockAndCountsDownOnFrameTime) {
    sdk->LoadRewarded("rwd0000001");
    Frames(60);
    // Drops the "loaded" entry, so the log holds show notifications only.
    log.clear();
    sdk->ShowRewarded("rwd0000001", Listener());
    ASSERT_EQ(sdk->Overlay(), EOverlay::Rewarded);
    // Taken after the overlay is up, the reading must stay the same for as long as the ad does.
    float clock = scene.Clock().Time();
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"impression house"}) << "told on the next frame";
    // With the frame before, 120 frames or 2 s have passed, which leaves 3 − 2 = 1 s. The
    // countdown moves although the scene clock stands, so it cannot be running on that clock.
    Frames(119);
    EXPECT_FLOAT_EQ(scene.Clock().Time(), clock) << "the game stands while the ad is up";
    EXPECT_NEAR(sdk->RewardedRemaining(), 1.0f, 0.02f);
    // Taps reach the overlay, never what lies under it.
    Tap("Card");
    EXPECT_EQ(log.back(), "clicked");
    EXPECT_TRUE(ui.IsPointerOverUI());
    // Together with the two frames of the card tap this makes 182 frames, just past the 3 s needed
    // for the reward.
    Frames(60);
    Tap("Close");
    EXPECT_EQ(log, (std::vector<std::string>{"impression house", "clicked", "rewarded", "closed 1"}));
    EXPECT_EQ(sdk->Overlay(), EOverlay::None);
    // Closing takes effect within the tap; no further frame is needed for the overlay to go.
    EXPECT_EQ(sdk->OverlayObject(), nullptr);
    Frames(1);
    EXPECT_GT(scene.Clock().Time(), clock) << "the game runs again";
}

TEST_F(Sdk, RewardedClosedEarlyIsNotRewarded) {
    sdk->LoadRewarded("rwd0000001");
    Frames(60);
    log.clear();
    sdk->ShowRewarded("rwd0000001", Listener());
    // About half a second of the 3 s, so closing now must bring no "rewarded" entry and a flag of
    // 0.
    Frames(30);
    Tap("Close");
    EXPECT_EQ(log, (std::vector<std::string>{"impression house", "closed 0"}));
}

TEST_F(Sdk, InterstitialCloseButtonComesAfterItsDelay) {
    sdk->LoadInterstitial("itl0000001");
    Frames(60);
    sdk->ShowInterstitial("itl0000001", Listener());
    Frames(2);
    EXPECT_FALSE(sdk->CloseButtonShown());
    // The button exists from the start but is inactive, so Find returns it and a tap cannot reach
    // it.
    EXPECT_FALSE(sdk->OverlayObject()->GetTransform()->Find("Close")->GetGameObject()->ActiveSelf());
    // Calling Close directly is subject to the same delay as the button: the overlay stays up.
    sdk->Close();
    EXPECT_EQ(sdk->Overlay(), EOverlay::Interstitial);
    // 122 frames are 2.03 s, just past the delay of 2 s.
    Frames(120);
    EXPECT_TRUE(sdk->CloseButtonShown());
    Tap("Close");
    EXPECT_EQ(log.back(), "closed 0");
}

TEST_F(Sdk, ShowWithoutAnAdOrWithFailuresFailsOnTheNextFrame) {
    sdk->ShowRewarded("rwd0000001", Listener());
    // Even a show that fails at once calls nothing back from inside ShowRewarded; the listener
    // hears of it on the next frame.
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"failed no ad is loaded"});
    EXPECT_EQ(sdk->Overlay(), EOverlay::None);

    std::string error;
    auto s = *PublisherSettings::Parse(kValid, "test", error);
    s.showFailureRate = 1.0f;
    // Even with no latency the load needs a frame to complete, hence the Frames(1) before the
    // show.
    s.loadLatency = 0.0f;
    sdk->Configure(s);
    log.clear();
    sdk->LoadRewarded("rwd0000001");
    Frames(1);
    sdk->ShowRewarded("rwd0000001", Listener());
    Frames(1);
    // The ad is numbered 1 because the earlier show without a load did not use up a number.
    EXPECT_EQ(log, (std::vector<std::string>{"loaded rwd0000001-1", "failed the ad could not be shown"}));
    EXPECT_FALSE(sdk->IsRewardedReady("rwd0000001", "loop")) << "a failed show uses the ad up";
}

TEST_F(Sdk, RateDialogTakesStarsOrNotNowAndCanFail) {
    std::vector<std::string> failures;
    sdk->ShowRateDialog({[&](int code, const std::string& m) { failures.push_back(std::to_string(code) + " " + m); }});
    ASSERT_EQ(sdk->Overlay(), EOverlay::Rate);
    Frames(1);
    Tap("Dialog/NotNow");
    // "Not now" is recorded as a rating of 0, apart from the star values.
    EXPECT_EQ(sdk->LastRating(), 0);
    EXPECT_EQ(sdk->Overlay(), EOverlay::None);
    // An empty listener is accepted: callers need not handle failure.
    sdk->ShowRateDialog({});
    Frames(1);
    Tap("Dialog/Stars/Star4");
    EXPECT_EQ(sdk->LastRating(), 4);

    std::string error;
    auto s = *PublisherSettings::Parse(kValid, "test", error);
    s.rateFailureRate = 1.0f;
    sdk->Configure(s);
    sdk->ShowRateDialog({[&](int code, const std::string& m) { failures.push_back(std::to_string(code) + " " + m); }});
    // A failing dialog never opens, and its callback waits for the next frame, as with shows.
    EXPECT_EQ(sdk->Overlay(), EOverlay::None);
    Frames(1);
    // The first dialog reports into the same list, so a single entry also proves that it did not
    // fail.
    EXPECT_EQ(failures, std::vector<std::string>{"7 the rating dialog is unavailable"});
}

TEST_F(Sdk, LevelCallsAndRatingsAreReportLines) {
    sdk->LevelStart("0_1");
    sdk->LevelEnd("0_1", true);
    sdk->ShowRateDialog({});
    // Rate is called directly here, without a tap; 0 is written with the choice "not_now".
    sdk->Rate(0);
    // The SDK is still alive while the file is read, so each line must reach the disk when it is
    // reported.
    std::ifstream in(dir / PublisherSdk::ReportFileName);
    std::vector<std::string> lines;
    // The wall time differs on every run, so each line is cut just before it. The closing brace
    // goes too, which is why the expected texts have none.
    for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.find(",\"wallTime\"")));
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"report":"level_start","level":"0_1")",
                                               R"({"report":"level_end","level":"0_1","pass":true)",
                                               R"({"report":"rating","stars":0,"choice":"not_now")"}));
}

TEST_F(Sdk, WithoutSettingsNothingLoadsAndShowsFail) {
    auto* o = scene.CreateObject("Unconfigured");
    // The object stays inactive, so the component never gets to load settings.
    o->SetActive(false);
    auto* bare = o->AddComponent<PublisherSdk>();
    EXPECT_FALSE(bare->Configured());
    bare->LoadRewarded("rwd0000001");
    // The request is refused outright, not queued until settings arrive.
    EXPECT_EQ(bare->PendingLoads(), 0);
    EXPECT_FALSE(bare->IsRewardedReady("rwd0000001", "loop"));
}

}  // namespace

namespace {

// A settings file with a field missing: one error line naming file and field, and an SDK without
// ads (nothing loads, every show fails) instead of a game that does not run.
TEST(PublisherSettingsFile, ABadShippedFileLeavesTheNetworkWithoutAds) {
    fs::path root = fs::temp_directory_path() / ("carom-sdk-bad-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Settings");
    std::string text = kValid;
    // 10 is the length of the removed piece, comma included, so what remains is still valid JSON.
    text.replace(text.find(R"("seed": 5,)"), 10, "");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // SDK reads it.
    std::ofstream(root / "Settings" / "Publisher.json") << text;
    // The first root takes precedence, so the broken settings hide the shipped ones while other
    // resources still come from the source data.
    engine::Resources::SetRoots({root, CAROM_SOURCE_DATA_DIR});
    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::ELogLevel l, std::string_view m) {
        if (l == engine::ELogLevel::Error) errors.emplace_back(m);
    });
    {
        // The inner scope destroys the scene while the sink is still set, so errors logged during
        // teardown would be caught as well.
        engine::Scene scene;
        scene.MakeActive();
        // The object is active, so the settings are read while the component is being added.
        auto* sdk = scene.CreateObject("PublisherSDK")->AddComponent<PublisherSdk>();
        EXPECT_FALSE(sdk->Configured());
        sdk->LoadRewarded("rwd0000001");
        EXPECT_EQ(sdk->PendingLoads(), 0);
    }
    // The sink refers to the local errors list, and both it and the roots are global, so they are
    // put back before the test ends.
    engine::Log::SetSink({});
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    fs::remove_all(root);
    // Comparing the whole list proves one line in all: the refused load adds no error of its own.
    EXPECT_EQ(errors, std::vector<std::string>{"Settings/Publisher.json: seed: missing; ads are unavailable"});
}

}  // namespace
