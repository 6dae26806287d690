/*
 * Drives the engine frame by frame and checks when component callbacks, coroutines, scheduled
 * calls and destruction take effect. Recorder components write entries such as "r.awake" to one
 * shared journal, so a test clears it before the phase it wants to look at and then compares what
 * was added. The frames helper moves the engine forward, by a sixtieth of a second a frame when no
 * length is given, and most delays below are chosen against that length. Coroutine tests use small
 * components that count or list how far their routines have come.
 */
#include "CoreTestSupport.h"

#include <algorithm>
#include <stdexcept>

using namespace sky;
using namespace sky::test;

namespace {
// rfind with position 0 can match at the very start and nowhere else, so this is a starts-with
// test. Pass the dot along with the tag: "c." leaves out "child.awake", which a bare "c" would let
// in. The entries keep their journal order, which callers rely on for front and back.
std::vector<std::string> only(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& j : journal())
        if (j.rfind(prefix, 0) == 0) out.push_back(j);
    return out;
}
} // namespace

TEST_F(EngineTest, FirstFramesFollowTheDocumentedOrder) {
    auto* g = GameObject::create("A");
    g->addComponent<Recorder>();
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.onEnable"})); // at once, at creation
    journal().clear();
    // One frame of 0.02 s holds exactly one fixed step. start waits for this first frame and must
    // come before fixedUpdate, so a component can prepare itself before any step or update sees
    // it.
    frames(1, 0.02f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}));
    journal().clear();
    frames(1, 0.01f); // not enough for a fixed step
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.update", "r.lateUpdate"}));
}

TEST_F(EngineTest, ConstructionScopeHoldsAwakeUntilFieldsAreSet) {
    Recorder* r = nullptr;
    {
        // The scope object's destructor releases the held callbacks, which is why the inner braces
        // matter: inside them the journal is still empty, and right after them awake runs with
        // tagName already changed.
        ConstructionScope scope;
        r = GameObject::create("A")->addComponent<Recorder>();
        r->tagName = "configured";
        EXPECT_TRUE(journal().empty());
    }
    EXPECT_EQ(journal(), (std::vector<std::string>{"configured.awake", "configured.onEnable"}));
}

// Creates a single recorder from inside an update. The flag keeps later frames from adding more,
// which would put further child entries in the journal.
class Spawner : public Component {
public:
    void update() override {
        if (spawned) return;
        spawned = true;
        ConstructionScope scope; // name the recorder before its awake
        GameObject::create("Spawned")->addComponent<Recorder>()->tagName = "child";
    }
    bool spawned = false;
};

TEST_F(EngineTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::create("S")->addComponent<Spawner>();
    // The scope closes inside update, so awake and onEnable run within this frame, while start and
    // update of the new object must not.
    frames(1);
    EXPECT_EQ(only("child."), (std::vector<std::string>{"child.awake", "child.onEnable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(only("child.").front(), "child.start");
    // Searches for the update instead of comparing the full list, because a fixed step may or may
    // not fall in this frame.
    EXPECT_NE(std::find(journal().begin(), journal().end(), "child.update"), journal().end());
}

TEST_F(EngineTest, InactiveObjectsGetNoCallsUntilActivated) {
    auto* g = GameObject::create("A");
    // Deactivated before the recorder is added, so even awake is held back; on an active object it
    // would have run inside addComponent.
    g->setActive(false);
    g->addComponent<Recorder>();
    frames(2);
    EXPECT_TRUE(journal().empty());
    g->setActive(true);
    // No frame has run since setActive(true): activation itself makes these two calls.
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.awake", "r.onEnable"}));
    g->setActive(false);
    g->setActive(true); // re-activation enables again, awake does not repeat
    EXPECT_EQ(only("r."), (std::vector<std::string>{"r.awake", "r.onEnable", "r.onDisable", "r.onEnable"}));
    journal().clear();
    frames(1);
    // start is still owed here. The two earlier frames passed while the object was inactive, and
    // switching it on and off made no start call.
    EXPECT_EQ(journal().front(), "r.start");
    // A parent's flag gates its children.
    auto* child = GameObject::create("C", &g->transform());
    child->addComponent<Recorder>()->tagName = "c";
    g->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf reports the object's own flag, which the parent's deactivation leaves alone,
    // while activeInHierarchy also takes the ancestors into account. The child's components are
    // told through onDisable all the same.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_NE(std::find(journal().begin(), journal().end(), "c.onDisable"), journal().end());
}

TEST_F(EngineTest, DisabledComponentSkipsStartUntilEnabled) {
    auto* r = GameObject::create("A")->addComponent<Recorder>();
    // awake and onEnable already ran inside addComponent, so disabling adds onDisable, and the two
    // frames that follow must add nothing.
    r->setEnabled(false);
    frames(2);
    EXPECT_EQ(only("r."), (std::vector<std::string>{"r.awake", "r.onEnable", "r.onDisable"}));
    r->setEnabled(true);
    frames(1);
    auto got = only("r.");
    EXPECT_EQ(std::count(got.begin(), got.end(), "r.start"), 1);
}

TEST_F(EngineTest, DestroyAtEndOfFrameInsideScheduledCall) {
    auto* g = GameObject::create("Doomed");
    auto* r = g->addComponent<Recorder>();
    Ref<GameObject> handle(g);
    Ref<Recorder> rec(r);
    bool sawDuringCall = false;
    // Two frames make about 0.033 s, short of the 0.05 s delay; three more make about 0.083 s, so
    // the call falls in the second batch. It destroys the object that owns it, which works because
    // destroy only marks the object and the removal waits for the end of the frame.
    r->invoke("boom", 0.05f, [&] {
        GameObject::destroy(g);
        sawDuringCall = bool(handle); // still there until the frame ends
    });
    frames(2);
    EXPECT_TRUE(handle);
    frames(3);
    EXPECT_TRUE(sawDuringCall);
    EXPECT_FALSE(handle);
    // The component's handle empties together with its object's. From here on g and r dangle, so
    // the checks go through handles, the journal and a lookup by name.
    EXPECT_FALSE(rec);
    auto got = only("r.");
    EXPECT_EQ(got[got.size() - 2], "r.onDisable");
    EXPECT_EQ(got.back(), "r.onDestroy");
    EXPECT_EQ(GameObject::find("Doomed"), nullptr);
}

TEST_F(EngineTest, DelayedDestroyWaitsGameTime) {
    auto* g = GameObject::create("Later");
    Ref<GameObject> h(g);
    GameObject::destroy(g, 0.5f);
    // 25 frames are about 0.42 s, before the 0.5 s delay; ten more reach about 0.58 s, after it.
    frames(25);
    EXPECT_TRUE(h);
    frames(10);
    EXPECT_FALSE(h);
}

// Offers a routine that never ends by itself, for tests of stopping, and one that ends after a
// given wait, for tests of time.
class Looper : public Component {
public:
    int ticks = 0;
    bool finished = false;
    Routine loop() {
        for (;;) {
            co_await waitSeconds(0.1f);
            ++ticks;
        }
    }
    Routine once(float s) {
        co_await waitSeconds(s);
        finished = true;
    }
};

TEST_F(EngineTest, DeactivationStopsRoutinesButNotScheduledCalls) {
    auto* g = GameObject::create("L");
    auto* l = g->addComponent<Looper>();
    l->startCoroutine(l->loop());
    frames(30);
    int before = l->ticks;
    // A 0.1 s wait takes six frames, or seven if rounding leaves the sixth just short, so 30
    // frames hold at least four ticks. The exact count is not fixed, hence the lower bound.
    EXPECT_GE(before, 4);
    bool called = false;
    l->invoke("later", 0.2f, [&] { called = true; });
    // Deactivation drops the routine at once, but the call due in 0.2 s stays scheduled and runs
    // during the next 30 frames, about 0.5 s, although its object is inactive.
    g->setActive(false);
    frames(30);
    EXPECT_EQ(l->ticks, before);
    EXPECT_EQ(l->runningCoroutines(), 0u);
    EXPECT_TRUE(called);
    g->setActive(true); // a stopped routine does not come back by itself
    frames(30);
    EXPECT_EQ(l->ticks, before);
}

// Adds a step after each kind of wait, so the length of the list tells which wait the routine is
// held at.
class Waiter : public Component {
public:
    std::vector<std::string> steps;
    bool gate = false;
    Routine run() {
        steps.push_back("begin");
        co_await nextFrame();
        steps.push_back("next frame");
        co_await waitUntil([this] { return gate; });
        steps.push_back("gate open");
        co_await waitRealSeconds(0.5f);
        steps.push_back("real time");
    }
};

TEST_F(EngineTest, RoutinesWaitAFrameAConditionAndRealTime) {
    auto* w = GameObject::create("W")->addComponent<Waiter>();
    w->startCoroutine(w->run());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    frames(1);
    EXPECT_EQ(w->steps.back(), "next frame");
    frames(10);
    EXPECT_EQ(w->steps.size(), 2u) << "the condition holds it";
    w->gate = true;
    frames(1);
    EXPECT_EQ(w->steps.back(), "gate open");
    Time::setTimeScale(0); // real time goes on while game time stands still
    // The 0.5 s real-time wait began in the frame that opened the gate. 29 frames are about 0.483
    // s, so it still holds; two more pass 0.5 s, with a spare frame for rounding.
    frames(29);
    EXPECT_EQ(w->steps.size(), 3u);
    frames(2);
    EXPECT_EQ(w->steps.back(), "real time");
    EXPECT_EQ(w->runningCoroutines(), 0u);
    Time::setTimeScale(1);
}

class RoutineSpawner : public Component {
public:
    int children = 0;
    bool finished = false;
    Routine child() {
        ++children;
        co_await nextFrame();
    }
    Routine run(int n) {
        co_await nextFrame(); // from here on the engine resumes it from its own list
        for (int i = 0; i < n; ++i) startCoroutine(child());
        co_await nextFrame();
        finished = true;
    }
    // The wait comes first so that the exception is thrown when the engine resumes the routine,
    // not inside startCoroutine, which runs a routine up to its first wait.
    Routine fail() {
        co_await nextFrame();
        throw std::runtime_error("no more fuel");
    }
};

// Routines started from inside a running routine grow the engine's list past what it had room
// for; the routine that started them must carry on unharmed.
TEST_F(EngineTest, RoutineThatStartsManyRoutinesCarriesOn) {
    auto* s = GameObject::create("S")->addComponent<RoutineSpawner>();
    s->startCoroutine(s->run(500));
    // In this one frame run resumes and starts all 500 children. Each child counts itself before
    // its first wait, so the count is complete already, while run is held at its second wait.
    frames(1);
    EXPECT_EQ(s->children, 500);
    EXPECT_FALSE(s->finished);
    frames(2);
    EXPECT_TRUE(s->finished);
    EXPECT_EQ(s->runningCoroutines(), 0u);
}

TEST_F(EngineTest, RoutineThatThrowsIsLoggedAndStopsAlone) {
    auto* s = GameObject::create("S")->addComponent<RoutineSpawner>();
    s->startCoroutine(s->fail());
    // Started after the failing routine, so it shows that the error does not cut short the
    // engine's pass over the remaining routines.
    s->startCoroutine(s->run(3));
    frames(3);
    EXPECT_TRUE(Log::contains("routine stopped by an error: no more fuel"));
    EXPECT_TRUE(s->finished) << "the other routine goes on";
    EXPECT_EQ(s->runningCoroutines(), 0u);
}

TEST_F(EngineTest, TimeScaleZeroFreezesGameTimeButNotUnscaledTime) {
    auto* l = GameObject::create("L")->addComponent<Looper>();
    auto* rec = l->gameObject().addComponent<Recorder>();
    (void)rec;
    l->startCoroutine(l->once(0.5f));
    bool called = false;
    l->invoke("c", 0.5f, [&] { called = true; });
    // About 0.17 s of the two 0.5 s waits is used up before time stops, so both are halfway when
    // frozen. The last 30 frames add 0.5 s, which completes them.
    frames(10);
    Time::setTimeScale(0);
    float gameTime = Time::time(), real = Time::unscaledTime();
    journal().clear();
    frames(120);
    EXPECT_FALSE(l->finished);
    EXPECT_FALSE(called);
    EXPECT_EQ(Time::time(), gameTime);
    // 120 frames of a sixtieth of a second make 2 s of unscaled time. update still runs in each of
    // them, but with no game time passing no fixed step comes due.
    EXPECT_NEAR(Time::unscaledTime() - real, 2.0f, 1e-3f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.fixedUpdate"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.update"), 120);
    Time::setTimeScale(1);
    frames(30);
    EXPECT_TRUE(l->finished);
    EXPECT_TRUE(called);
}

TEST_F(EngineTest, ScheduledCallsByNameCancelAndRepeat) {
    auto* l = GameObject::create("L")->addComponent<Looper>();
    int shows = 0, reps = 0;
    l->bindMethod("ShowControl", [&] { ++shows; });
    l->bindMethod("Tick", [&] { ++reps; });
    // Would fire at 1 s. It is cancelled after 30 frames, about 0.5 s, and the next 60 frames go
    // past the 1 s mark to prove that it stays cancelled.
    l->invoke("ShowControl", 1.0f);
    EXPECT_TRUE(l->isInvoking("ShowControl"));
    l->invokeRepeating("Tick", 0.0f, 0.25f);
    frames(30);
    l->cancelInvoke("ShowControl");
    EXPECT_FALSE(l->isInvoking("ShowControl"));
    frames(60);
    EXPECT_EQ(shows, 0);
    // Calls at 0, 0.25, 0.5 s and so on give about six or seven in 1.5 s; five leaves room for
    // frame rounding.
    EXPECT_GE(reps, 5);
    // Without a name it cancels all calls of this component, the repeating one included.
    l->cancelInvoke();
    int r = reps;
    frames(60);
    EXPECT_EQ(reps, r);
    EXPECT_FALSE(l->isInvoking());
    // An unknown name logs and schedules nothing.
    l->invoke("Nope", 0.1f);
    EXPECT_FALSE(l->isInvoking("Nope"));
    EXPECT_TRUE(Log::contains("Nope"));
}

TEST_F(EngineTest, FixedStepsAreBoundedPerFrame) {
    auto* r = GameObject::create("A")->addComponent<Recorder>();
    (void)r;
    frames(1);
    journal().clear();
    // One second holds fifty steps of 0.02 s; the engine must stop at its limit, or a long frame
    // would cause still longer ones.
    frames(1, 1.0f); // a one-second hitch
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.fixedUpdate"), Time::maximumFixedStepsPerFrame());
    Time::setFixedDeltaTime(0.01f);
    journal().clear();
    frames(1, 0.05f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r.fixedUpdate"), 5);
}

TEST_F(EngineTest, MessagesReachBoundMethodsAndHandlers) {
    auto* g = GameObject::create("Bridge");
    auto* a = g->addComponent<Looper>();
    auto* b = g->addComponent<Looper>();
    std::string got;
    a->bindMessage("OnVedioCallback", [&](const MessageArg& m) { got += std::get<std::string>(m); });
    b->bindMethod("OnVedioCallback", [&] { got += "+"; });
    // Both components receive the message and the result counts the receivers. The handler bound
    // with bindMessage gets the argument, the one bound with bindMethod runs without it, and the
    // order in got is the order in which the components were added.
    EXPECT_EQ(g->sendMessage("OnVedioCallback", std::string("coins")), 2);
    EXPECT_EQ(got, "coins+");
    EXPECT_EQ(g->sendMessage("Unknown"), 0);
}
