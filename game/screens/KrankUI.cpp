/*
 * Shows what the run pushes in through the setters and keeps only display state of its own. Coins
 * earned are held in a small state machine that update advances, and each notice has a countdown
 * that hides its object at zero. Popups go through spawn, which parents them here and translates
 * them with the same dictionary that awake applies to the panels. Delayed work is queued by the
 * names bound in the constructor.
 */
#include "game/screens/KrankUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Utils.h"
#include "game/screens/CheckpointTime.h"

#include <cmath>

namespace {
void showObj(sky::GameObject* g, bool on) { if (g) g->setActive(on); }
constexpr float kNoticeSeconds = 5;
} // namespace

KrankUI::KrankUI() {
    dict = {{"TURBO", "涡轮增压"}, {"CP WITHOUT TURBO", "本关卡不使用涡轮增压"}, {"TIME", "时间"},
            {"CP", "关卡"},       {"BONUS", "奖励"},                     {"New Time!", "新纪录！"}};
    bindMethod("LaunchCoinAnim", [this] { LaunchCoinAnim(); });
    bindMethod("ShowItemUI1", [this] { showObj(uiItem1.get(), true); });
    bindMethod("ShowItemUI2", [this] { showObj(uiItem2.get(), true); });
    bindMethod("ShowItemUI3", [this] { showObj(uiItem3.get(), true); });
}

// Starts with the run panels and notices hidden; SetEnableMission brings the panels back when the
// race starts.
void KrankUI::awake() {
    SetDisableMission();
    if (auto* t = textPenalityTime.get()) t->gameObject().setActive(false);
    showObj(goBonusNos.get(), false);
    showObj(goChangeSpeed.get(), false);
    ScreenText::translate(uiItem1.get(), dict);
    ScreenText::translate(uiItem2.get(), dict);
    ScreenText::translate(uiItem3.get(), dict);
    ScreenText::translate(goBonusNos.get(), dict);
    ScreenText::translate(goCPNoNos.get(), dict);
    // The garage button's confirmation lives in the in-run canvas above the coin sound.
    if (auto* a = audioCoins.get())
        for (sky::Transform* p = a->transform().parent(); p; p = p->parent())
            if (p->gameObject().name() == "CanvasUI") {
                ScreenText::set(&p->gameObject(), "InGame/Garage/Fill/Cp (2)", "你确定吗？");
                break;
            }
}

// In state 1 the display waits 3 s, then clears the counter so state 2 can reuse it as progress
// from 0 to 1. Counting advances only while the balance is at least lastCoins, so the shown number
// does not run backwards.
void KrankUI::update() {
    const float dt = sky::Time::deltaTime();
    if (StepDrawCoins == 1) {
        lastCoinsCount += dt;
        if (lastCoinsCount > 3) lastCoinsCount = 0, StepDrawCoins = 2;
    } else if (StepDrawCoins == 2 && lastCoins <= float(Config::COINS)) {
        lastCoinsCount += dt * 0.6f;
        // Linear blend from the old balance to the current one. With lastCoins 1000 and a balance
        // of 1500, progress 0.5 shows 1250; at 0.6 per second the count takes about 1.7 s.
        float shown = lastCoins + (float(Config::COINS) - lastCoins) * std::min(lastCoinsCount, 1.0f);
        // Ends on the exact balance, whatever the last frame's step was, and returns to idle.
        if (lastCoinsCount >= 1) shown = float(Config::COINS), StepDrawCoins = 0;
        SetCoins(shown);
    }
    // A count of zero or less means no notice is running, so the object is hidden once, on the
    // frame the count runs out, and left alone afterwards.
    auto tick = [dt](float& count, sky::GameObject* obj) {
        if (count <= 0) return;
        count -= dt;
        if (count <= 0) showObj(obj, false);
    };
    tick(penalityCount, textPenalityTime ? &textPenalityTime->gameObject() : nullptr);
    tick(bonusnosCount, goBonusNos.get());
    tick(changeSpeedCount, goChangeSpeed.get());
}

void KrankUI::SetTime(float t) {
    // A negative time is shown as zero. The buffer is a member, so this frequent call can reuse
    // its storage.
    Utils::FormatSeconds(buf_, std::max(t, 0.0f), 35);
    ScreenText::set(textTime.get(), buf_);
}

void KrankUI::SetCP(int cp) { ScreenText::set(textCP.get(), std::to_string(cp) + "/13"); }

void KrankUI::SetCoins(float c) {
    // Rounds down, so 999.9 reads as 999 during the count-up.
    Utils::FormatSpaceNumber(buf_, (long long)std::floor(c));
    ScreenText::set(textCoins.get(), buf_);
}

void KrankUI::SetCoinsEarn(float current, float earned) {
    // Earning again during a count-up restarts the full wait from the new starting amount. The
    // target is not stored: update reads the balance live.
    lastCoinsCount = 0;
    lastCoins = current;
    if (auto* t = textCoins.get())
        t->setText(Utils::FormatSpaceNumber((long long)std::floor(current)) + " <color=yellow><size=24>+" +
                   ScreenText::number(earned) + "</size></color>");
    StepDrawCoins = 1;
}

void KrankUI::AddCoins() {
    if (auto* a = audioCoins.get(); a && a->isActiveAndEnabled()) a->play();
    // Three coins leave at 0, 0.3 and 0.7 s, while the sound plays once.
    invoke("LaunchCoinAnim", 0);
    invoke("LaunchCoinAnim", 0.3f);
    invoke("LaunchCoinAnim", 0.7f);
}

void KrankUI::LaunchCoinAnim() { spawn(goAddCoins); }

void KrankUI::SetNosFill(float p) {
    // Writes only on a change, so an unchanged gauge leaves the image untouched.
    if (auto* f = nosFill.get(); f && f->fillAmount != p) f->fillAmount = p;
}

void KrankUI::SetCPNoNos(bool yes) { showObj(goCPNoNos.get(), yes); }

void KrankUI::SetBonusNos() {
    showObj(goBonusNos.get(), true);
    bonusnosCount = kNoticeSeconds;
}

void KrankUI::ChangeSpeed() {
    showObj(goChangeSpeed.get(), true);
    changeSpeedCount = kNoticeSeconds;
}

void KrankUI::SetPenality(const std::string& message, sky::Color colour) {
    auto* t = textPenalityTime.get();
    if (!t) return;
    t->setText(message);
    t->color = colour;
    t->gameObject().setActive(true);
    // A newer message replaces the text and gets the full five seconds again.
    penalityCount = kNoticeSeconds;
}

void KrankUI::SetInOneGo(int rs) {
    // Zero respawns gets its own wording; any other count is shown as a number.
    if (rs == 0) ScreenText::set(goInOneGo.get(), "没有\n掉落");
    else ScreenText::set(goInOneGo.get(), "<color=orange><size=20>RS: " + std::to_string(rs) + "</size></color>");
}

void KrankUI::SetDisableMission() {
    showObj(uiItem1.get(), false);
    showObj(uiItem2.get(), false);
    showObj(uiItem3.get(), false);
}

void KrankUI::SetEnableMission() {
    // The panels appear one after another, 0.1 s apart.
    invoke("ShowItemUI1", 0);
    invoke("ShowItemUI2", 0.1f);
    invoke("ShowItemUI3", 0.2f);
    if (auto* a = gameObject().getComponent<sky::AudioSource>(); a && a->isActiveAndEnabled()) a->play();
}

void KrankUI::StartRace() {
    SetEnableMission();
    spawn(goCountDown);
}

void KrankUI::ShowCheckpointTime(float current, float delta) {
    // Two checkpoints within the popup's 7 s would stack their times; the newer one replaces it.
    if (auto* old = split_.get()) sky::GameObject::destroy(old);
    sky::GameObject* g = spawn(goCheckpointTime);
    // Remembered even when null, so the next split has only a live popup to remove.
    split_ = g;
    if (g)
        if (auto* c = g->getComponent<CheckpointTime>()) {
            c->SetCurrentTime(current);
            c->SetDeltaTime(delta);
        }
}

sky::GameObject* KrankUI::spawn(const std::string& templ) {
    // Checked before instantiating, so an empty or unknown template simply gives no popup; callers
    // must accept null.
    if (templ.empty() || !sky::Resources::has(templ)) return nullptr;
    sky::GameObject* g = sky::Resources::instantiate(templ);
    if (!g) return nullptr;
    g->transform().setParent(&transform(), false);
    ScreenText::translate(g, dict);
    return g;
}
