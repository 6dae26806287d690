/*
 * Checks scene loading, object lookup, parenting, prefabs, handles and seeded random numbers.
 * Scenes are registered as builder functions that create their objects when the scene is loaded,
 * either at once, at the end of a running frame, or step by step in the background. Recorder
 * entries in the shared journal show whether objects have woken up, and Ref handles show whether
 * they are gone.
 */
#include "CoreTestSupport.h"

using namespace sky;
using namespace sky::test;

namespace {
// Only stores the builders; no object exists until loadScene runs one of them.
void registerTwoScenes() {
    SceneManager::registerScene("One", [](Scene&) {
        GameObject::create("Keeper")->addComponent<Recorder>()->tagName = "keeper";
        GameObject::create("Local")->addComponent<Recorder>()->tagName = "local";
    });
    SceneManager::registerScene("Two", [](Scene&) { GameObject::create("Fresh"); });
}
} // namespace

TEST_F(EngineTest, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    registerTwoScenes();
    ASSERT_TRUE(SceneManager::loadScene("One"));
    auto* keeper = GameObject::find("Keeper");
    auto* child = GameObject::create("KeeperChild", &keeper->transform());
    // Held by a handle because the load destroys this object, and a plain pointer could not be
    // tested afterwards.
    Ref<GameObject> local(GameObject::find("Local"));
    // Marks the root alone; its child survives with it, as the path lookup below confirms.
    GameObject::dontDestroyOnLoad(keeper);
    frames(2);
    ASSERT_TRUE(SceneManager::loadScene("Two"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
    EXPECT_FALSE(local);
    EXPECT_EQ(GameObject::find("Keeper"), keeper);
    EXPECT_EQ(GameObject::find("Keeper/KeeperChild"), child);
    EXPECT_NE(GameObject::find("Fresh"), nullptr);
    // A failed load returns false and leaves the current scene active.
    EXPECT_FALSE(SceneManager::loadScene("Nowhere"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
}

TEST_F(EngineTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
    registerTwoScenes();
    SceneManager::loadScene("One");
    // Finding Local right away works because a load asked for outside a frame is complete when
    // loadScene returns.
    auto* r = GameObject::find("Local")->getComponent<Recorder>();
    // With zero delay the call runs in the next frame, from a component of the scene being
    // replaced. The load has to wait for the end of that frame, or it would destroy the component
    // in the middle of its own call.
    r->invoke("go", 0.0f, [] { SceneManager::loadScene("Two"); });
    frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
}

TEST_F(EngineTest, BackgroundLoadClimbsHoldsAndActivatesOnRequest) {
    std::vector<SceneBuildStep> steps;
    for (int i = 0; i < 4; ++i)
        steps.push_back([i](Scene&) { GameObject::create("Part" + std::to_string(i))->addComponent<Recorder>()->tagName = "p"; });
    SceneManager::registerScene("Big", steps);
    SceneManager::registerScene("Here", [](Scene&) { GameObject::create("Old"); });
    SceneManager::loadScene("Here");

    auto op = SceneManager::loadSceneAsync("Big");
    // Set before the first frame, so the new scene can be built but not switched to; progress then
    // stops at 0.9.
    op->allowSceneActivation = false;
    std::vector<float> progress;
    // One build step runs per frame and each is worth 0.9 / 4: progress reads 0.225, 0.45, 0.675,
    // 0.9 and then stays there for the four spare frames.
    for (int i = 0; i < 8; ++i) {
        frames(1);
        progress.push_back(op->progress());
    }
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_NEAR(progress[0], 0.9f / 4, 1e-4f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "Here");
    EXPECT_NE(GameObject::find("Old"), nullptr);
    EXPECT_TRUE(journal().empty()); // nothing of the new scene woke up yet

    op->allowSceneActivation = true;
    // A single frame makes the switch: the old scene's objects go, and the four parts, built long
    // before, get their awake now.
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Big");
    EXPECT_EQ(GameObject::find("Old"), nullptr);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.awake"), 4);
}

TEST_F(EngineTest, FindByPathAndTransformsKeepWorldPose) {
    auto* canvas = GameObject::create("CanvasMenu");
    auto* winLost = GameObject::create("WinLost", &canvas->transform());
    auto* cp = GameObject::create("Cp", &winLost->transform());
    auto* text = GameObject::create("Text", &cp->transform());
    EXPECT_EQ(GameObject::find("CanvasMenu/WinLost/Cp/Text"), text);
    EXPECT_EQ(canvas->transform().find("WinLost/Cp/Text"), &text->transform());
    EXPECT_EQ(canvas->transform().find("WinLost/Nope"), nullptr);
    // Switching off a middle object hides everything below it from GameObject::find, while
    // Transform::find goes on walking the hierarchy.
    winLost->setActive(false);
    EXPECT_EQ(GameObject::find("CanvasMenu/WinLost/Cp/Text"), nullptr); // only active objects
    EXPECT_EQ(canvas->transform().find("WinLost/Cp/Text"), &text->transform()); // transforms see all
    EXPECT_EQ(text->transform().path(), "CanvasMenu/WinLost/Cp/Text");

    auto* parent = GameObject::create("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quaternion::euler(0, 90, 0));
    auto* c = GameObject::create("C");
    c->transform().setPosition({10, 0, 5});
    c->transform().setParent(&parent->transform());
    EXPECT_NEAR(c->transform().position().z, 5, 1e-4f);
    EXPECT_NEAR(c->transform().localPosition().x, -5, 1e-4f); // +z world is -x in a frame yawed 90°
    // The child keeps its local offset, which the parent's yaw turns into 5 along world z, so its
    // world x follows the parent from 10 to 0.
    parent->transform().setPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4f);
    // Passing false keeps the local values instead of the world pose: local x of -5 now counts as
    // world x.
    c->transform().setParent(nullptr, false);
    EXPECT_NEAR(c->transform().position().x, -5, 1e-4f);
    // Cycles are refused.
    parent->transform().setParent(&c->transform());
    // P has just become a child of C, so this call would close a loop. It is ignored and C stays a
    // root.
    c->transform().setParent(&parent->transform());
    EXPECT_EQ(c->transform().parent(), nullptr);
}

TEST_F(EngineTest, ResourcesInstantiateAtPoseAndUnknownPathLogs) {
    // A prefab is a function that builds the objects and returns the root; instantiate then places
    // that root, and children follow through their local positions.
    Resources::registerPrefab("thing/Box", [] {
        auto* g = GameObject::create("Box");
        GameObject::create("Lid", &g->transform())->transform().setLocalPosition({0, 1, 0});
        g->addComponent<Recorder>();
        return g;
    });
    auto* g = Resources::instantiate("thing/Box", {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(journal().front(), "r.awake");
    // Root height 2 plus the lid's local 1 gives 3.
    EXPECT_NEAR(g->transform().find("Lid")->position().y, 3, 1e-5f);
    // Empties the captured log, so the check below can match nothing but the message of the failed
    // call.
    Log::clearCaptured();
    EXPECT_EQ(Resources::instantiate("thing/Missing"), nullptr);
    EXPECT_TRUE(Log::contains("thing/Missing"));
}

TEST_F(EngineTest, HandlesReadEmptyAfterDestroyEvenWhenSlotsAreReused) {
    auto* a = GameObject::create("A");
    Ref<GameObject> ha(a);
    // Takes effect without waiting for the end of a frame, so the handle is empty on the next
    // line.
    GameObject::destroyImmediate(a);
    EXPECT_FALSE(ha);
    auto* b = GameObject::create("B"); // may reuse A's slot
    EXPECT_FALSE(ha);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
    EXPECT_FALSE(Ref<GameObject>());
}

TEST(Random, SeededStreamsRepeat) {
    Random::seed(7);
    float a = Random::value();
    int i = Random::range(0, 10);
    // The same seed repeats the results only if the draws are made in the same order, value first
    // and then range.
    Random::seed(7);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::range(0, 10), i);
    for (int k = 0; k < 1000; ++k) {
        int v = Random::range(3, 5);
        // The integer range leaves out its upper bound, so range(3, 5) gives 3 or 4. The float
        // check accepts both ends.
        EXPECT_TRUE(v == 3 || v == 4);
        float f = Random::range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1 && f <= 1);
    }
}
