#pragma once
// The celebration popup (resource "Achievement"): a jingle and three fireworks that each go off
// twice in the first 1.8 s; closed by its back button, or leads to the garage; gone by itself
// after 12 s, and tells the dialog manager when it goes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sky {
class GameObject;
}

class Achievement : public sky::Component {
public:
    Achievement();
    sky::Ref<sky::GameObject> Firework1, Firework2, Firework3;
    static constexpr float kLifetime = 12;

    void start() override;
    void onDestroy() override;
    void RetourBT();
    void GarageBT();
    /// Times each firework went off (tests and the automation driver read them).
    int fired[3] = {0, 0, 0};

private:
    void fire(int i);
};
