#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "screens/UIManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace {

// A screen that writes every hook call into a shared journal as "Hook:Name".
class ProbeScreen : public UIBase {
public:
    std::vector<std::string>* journal = nullptr;
    void Init() override { Note("Init"); }
    void Open() override { Note("Open"); }
    void Close() override { Note("Close"); }
    void SendAwardBtnOpen() override { Note("Award"); }

private:
    void Note(const char* hook) { journal->push_back(std::string(hook) + ":" + GetGameObject()->Name()); }
};

class UIManagerStack : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = game.scene.CreateObject("UI");
        root->SetActive(false);
        manager = root->AddComponent<UIManager>();
        for (const char* name : {"GameUI", "GameOverUI", "ShopUI"}) {
            auto* o = game.scene.CreateObject(name, root->GetTransform());
            o->SetActive(false);
            auto* s = o->AddComponent<ProbeScreen>();
            s->journal = &journal;
            manager->UIList.push_back(s);
        }
        root->SetActive(true);  // wakes the manager: registration
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (UIBase* ui : manager->OpenUIList()) names.push_back(ui->GetGameObject()->Name());
        return names;
    }
    using V = std::vector<std::string>;

    GameFixture game;
    UIManager* manager = nullptr;
    std::vector<std::string> journal;
};

TEST_F(UIManagerStack, OpeningTwiceInitialisesOnceAndStacksOnce) {
    manager->Open("ShopUI");
    EXPECT_TRUE(manager->IsOpening("ShopUI"));
    EXPECT_EQ(Take(), (V{"Init:ShopUI", "Open:ShopUI", "Award:ShopUI"}));
    manager->Open("ShopUI");
    EXPECT_EQ(Take(), (V{"Open:ShopUI"}));
    EXPECT_EQ(Stack(), (V{"ShopUI"}));
}

TEST_F(UIManagerStack, ClosingAnnouncesTheNewTop) {
    manager->Open("GameUI");
    manager->Open("GameOverUI");
    manager->Open("ShopUI");
    Take();
    manager->Close("ShopUI");  // the top: the one below becomes the top
    EXPECT_EQ(Take(), (V{"Award:GameOverUI", "Close:ShopUI"}));
    manager->Open("ShopUI");
    Take();
    manager->Close("GameUI");  // from the middle: the order of the others stays, the top announces
    EXPECT_EQ(Take(), (V{"Award:ShopUI", "Close:GameUI"}));
    EXPECT_EQ(Stack(), (V{"GameOverUI", "ShopUI"}));
    EXPECT_FALSE(manager->IsOpening("GameUI"));
}

// A screen destroyed while open leaves the stack: the next change announces the live top, and
// nothing calls into the destroyed one.
TEST_F(UIManagerStack, AScreenDestroyedWhileOpenLeavesTheStack) {
    manager->Open("GameUI");
    manager->Open("ShopUI");
    manager->Open("GameOverUI");
    Take();
    UIBase* top = manager->GetUI("GameOverUI");
    game.scene.Destroy(top->GetGameObject());
    game.scene.EndFrame();
    manager->Close("ShopUI");
    EXPECT_EQ(Take(), (V{"Award:GameUI", "Close:ShopUI"}));
    EXPECT_EQ(Stack(), (V{"GameUI"}));
}

TEST_F(UIManagerStack, ClosingAClosedScreenHidesItAndRunsCloseWithoutAnnouncing) {
    manager->Open("GameUI");
    Take();
    manager->Close("GameOverUI");
    EXPECT_EQ(Take(), (V{"Close:GameOverUI"}));
    EXPECT_FALSE(manager->IsOpening("GameOverUI"));
}

TEST_F(UIManagerStack, ReturningFromTheBackgroundAnnouncesTheTop) {
    manager->Open("GameUI");
    manager->Open("ShopUI");
    Take();
    game.scene.SetPaused(true);
    EXPECT_TRUE(Take().empty());
    game.scene.SetPaused(false);
    EXPECT_EQ(Take(), (V{"Award:ShopUI"}));
}

TEST_F(UIManagerStack, ShownByOtherMeansIsOpeningButNotStacked) {
    game.scene.Find("UI")->GetTransform()->Find("ShopUI")->GetGameObject()->SetActive(true);
    EXPECT_TRUE(manager->IsOpening("ShopUI"));
    EXPECT_TRUE(Stack().empty());
}

TEST_F(UIManagerStack, UnknownNamesLogAndChangeNothing) {
    LogCapture log;
    manager->Open("GameUI");
    Take();
    manager->Open("GameWinUI");
    manager->Close("GameWinUI");
    EXPECT_FALSE(manager->IsOpening("GameWinUI"));
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Can't find ui with name:GameWinUI"));
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Stack(), (V{"GameUI"}));
}

// A "UI" root woken with a manager that lists `prefabs` (and an object of its own first, when
// `ownChild` is given), as the scene prefab holds it.
UIManager* WakeManager(GameFixture& game, std::vector<std::string> prefabs, const char* ownChild = nullptr) {
    auto* root = game.scene.CreateObject("UI");
    root->SetActive(false);
    if (ownChild) game.scene.CreateObject(ownChild, root->GetTransform());
    auto* m = root->AddComponent<UIManager>();
    m->ScreenPrefabs = std::move(prefabs);
    root->SetActive(true);
    return m;
}

TEST(UIManagerPrefabs, AMissingScreenPrefabIsNamedAndTheOthersLoad) {
    GameFixture game;
    LogCapture log;
    auto* m = WakeManager(game, {"NoSuchUI", "HintUI"});
    EXPECT_TRUE(log.Contains("Prefabs/UI/NoSuchUI")) << (log.lines.empty() ? "" : log.lines.front().text);
    EXPECT_TRUE(m->GetUI("HintUI"));
    EXPECT_FALSE(m->IsOpening("HintUI"));  // screens start hidden
    m->Open("HintUI");
    EXPECT_TRUE(m->IsOpening("HintUI"));
}

// Screen prefabs are built when first asked for by name, hidden, each at the place among the
// manager's children that the list gives it, whichever order they are asked for in; until then
// nothing of them is in the scene and asking whether one is open builds nothing.
TEST(UIManagerPrefabs, AScreenIsBuiltOnFirstAskingInItsListPlace) {
    GameFixture game;
    auto* m = WakeManager(game, {"GameOverUI", "GameWinUI", "PauseUI", "HintUI"}, "Own");
    engine::SceneObject* root = m->GetGameObject();
    auto children = [&] {
        std::vector<std::string> names;
        for (size_t i = 0; i < root->GetTransform()->ChildCount(); ++i)
            names.push_back(root->GetTransform()->GetChild(i)->GetGameObject()->Name());
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(children(), (V{"Own"}));
    EXPECT_FALSE(m->IsOpening("GameWinUI"));
    EXPECT_FALSE(m->BuiltUI("GameWinUI"));
    EXPECT_EQ(children(), (V{"Own"}));

    m->Open("PauseUI");
    EXPECT_TRUE(m->IsOpening("PauseUI"));
    UIBase* over = m->GetUI("GameOverUI");
    ASSERT_TRUE(over);
    EXPECT_FALSE(over->GetGameObject()->ActiveSelf()) << "built hidden, as every screen starts";
    EXPECT_FALSE(m->IsOpening("GameOverUI"));
    m->Open("HintUI");
    m->Open("GameWinUI");
    EXPECT_EQ(children(), (V{"Own", "GameOverUI", "GameWinUI", "PauseUI", "HintUI"}));
    EXPECT_EQ(m->GetUI("GameOverUI"), over) << "built once";
    EXPECT_TRUE(game.scene.Find("/UI/GameWinUI/Panel/Btn_Continue"));
    EXPECT_EQ(m->OpenUIList().size(), 3u);
}

TEST(UIManagerPrefabs, TwoScreensOfOneNameAreReportedAtStartAndTheFirstIsKept) {
    GameFixture game;
    LogCapture log;
    auto* m = WakeManager(game, {"HintUI", "HintUI"});
    engine::SceneObject* root = m->GetGameObject();
    EXPECT_TRUE(log.Contains("UIManager: two screens are named \"HintUI\"; Prefabs/UI/HintUI is not registered"));
    m->Open("HintUI");
    EXPECT_TRUE(m->IsOpening("HintUI"));
    EXPECT_EQ(root->GetTransform()->ChildCount(), 1u);
}

}  // namespace
