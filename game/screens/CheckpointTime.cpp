/*
 * Drives two self-destroying popups. The split popup is filled by its creator through the two
 * setters, while the count-down runs itself from four steps queued at start, one second apart. The
 * last step comes at 3.5 s, leaving "GO" 1.5 s before the 5 s lifetime ends.
 */
#include "game/screens/CheckpointTime.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Utils.h"
#include "game/screens/UIAnim.h"

void CheckpointTime::awake() { sky::GameObject::destroy(&gameObject(), kLifetime); }

void CheckpointTime::SetCurrentTime(float t) {
    if (auto* x = txtTime.get()) x->setText(Utils::FormatSeconds(t, 35));
}

void CheckpointTime::SetDeltaTime(float d) {
    auto* x = txtDeltatime.get();
    if (!x) return;
    // The sign picks colour and prefix and the number is formatted as positive: 1.5 gives a red
    // "(+...)", -1.5 a green "(-...)", and exactly 0 the new record text.
    if (d > 0) x->color = colorRed, x->setText("(+" + Utils::FormatSeconds(d, 22) + ")");
    else if (d < 0) x->color = colorGreen, x->setText("(-" + Utils::FormatSeconds(-d, 22) + ")");
    else x->color = colorGreen, x->setText("新纪录！");
}

CountDown::CountDown() {
    bindMethod("Step3", [this] { Step(0); });
    bindMethod("Step2", [this] { Step(1); });
    bindMethod("Step1", [this] { Step(2); });
    bindMethod("StepGo", [this] { Step(3); });
}

void CountDown::awake() {
    if (!myText) myText = gameObject().getComponentInChildren<sky::Text>(true);
    if (!myAudio) myAudio = gameObject().getComponent<sky::AudioSource>();
    if (!myAnim) myAnim = gameObject().getComponent<UIPop>();
    // Zero width and height keep the popup invisible until something scales it up.
    transform().setLocalScale({0, 0, 1});
    sky::GameObject::destroy(&gameObject(), kLifetime);
}

void CountDown::start() {
    invoke("Step3", 0.5f);
    invoke("Step2", 1.5f);
    invoke("Step1", 2.5f);
    invoke("StepGo", 3.5f);
}

void CountDown::Step(int i) {
    static const char* const kLabels[4] = {"3", "2", "1", "GO"};
    auto* a = myAudio.get();
    if (a) a->clip = i < 3 ? audioCount3 : audioCount0;
    // Label and pop follow the sound: without an enabled audio source the whole step is skipped.
    if (!a || !a->isActiveAndEnabled()) return;
    a->play();
    if (auto* t = myText.get()) {
        t->color = allColor[size_t(i)];
        t->setText(kLabels[i]);
    }
    if (auto* p = myAnim.get()) p->SetTrigger("Active");
}
