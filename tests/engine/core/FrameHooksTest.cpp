// The per-frame hooks skip components that keep the stock no-op: the others still run in
// registration order, through destruction, new components and a disable and enable.
#include "CoreTestSupport.h"

namespace sky::test {
namespace {

// Overrides none of the per-frame hooks.
class Quiet : public Component {};

// Only a late update.
class LateOnly : public Component {
public:
    void lateUpdate() override { journal().push_back("late.lateUpdate"); }
};

std::vector<std::string> updatesOf(const std::vector<std::string>& j) {
    std::vector<std::string> out;
    for (const auto& s : j)
        if (s.ends_with(".update") || s.ends_with(".lateUpdate")) out.push_back(s);
    return out;
}

TEST_F(EngineTest, IdleHooksAreSkippedAndTheRestKeepTheirOrder) {
    auto recorder = [](const char* name) {
        auto* r = GameObject::create(name)->addComponent<Recorder>();
        r->tagName = name;
        return r;
    };
    Recorder* a = recorder("a");
    for (int i = 0; i < 3; ++i) GameObject::create("quiet")->addComponent<Quiet>();
    GameObject::create("late")->addComponent<LateOnly>();
    Recorder* b = recorder("b");
    frames(2); // the quiet ones' stock hooks are called once and dropped
    journal().clear();
    frames(1);
    EXPECT_EQ(updatesOf(journal()),
              (std::vector<std::string>{"a.update", "b.update", "a.lateUpdate", "late.lateUpdate", "b.lateUpdate"}));

    GameObject::destroy(&a->gameObject());
    frames(1); // gone at the end of this frame
    recorder("c");
    b->setEnabled(false);
    frames(1);
    b->setEnabled(true);
    journal().clear();
    frames(1);
    EXPECT_EQ(updatesOf(journal()),
              (std::vector<std::string>{"b.update", "c.update", "late.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));
}

} // namespace
} // namespace sky::test
