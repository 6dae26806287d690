/*
 * Draws the panel afresh each frame and runs a button's handler in the same pass that draws it.
 * The handlers share nbmission: minus and plus move it, the label shows it, and GO passes it to
 * the mission manager, which resets the run there.
 */
#include "game/missions/DebugMission.h"

#include "engine/platform/Screen.h"
#include "engine/ui/Immediate.h"
#include "game/core/Config.h"
#include "game/core/PrefKeys.h"
#include "game/missions/ManageMission.h"

#include <algorithm>
#include <string>

void DebugMission::start() {
    nbmission = 1;
    // Drawing happens in update, so a disabled component shows no panel.
    setEnabled(Config::DEBUG);
}

sky::Rect DebugMission::controlRect(float k, float screenWidth) {
    const float w = 0.1f * screenWidth;
    // On a screen 1200 wide a control is 120 by 36, and k = 1.1 puts its left edge at 400 + 132 =
    // 532.
    const float h = 0.3f * w;
    return {screenWidth / 3.0f + k * w, 0, w, h};
}

// The run indexes its checkpoints by this number, so the buttons keep it in range.
void DebugMission::OnClickMinus() { nbmission = std::max(1, nbmission - 1); }
void DebugMission::OnClickPlus() { nbmission = std::min(kLastCP, nbmission + 1); }

void DebugMission::OnClickGo() {
    // nbmission is a public field, so it is clamped again in case other code has set it.
    nbmission = std::clamp(nbmission, 1, kLastCP);
    if (auto* mm = Config::myMissionManager.get()) mm->RetryMission(nbmission);
}

void DebugMission::OnClickReset() { PrefKeys::eraseAll(); }

void DebugMission::OnClickStar() {
    Config::STARS -= 1;
    PrefKeys::stars.save(Config::STARS);
}

void DebugMission::update() {
    using sky::UIImmediate;
    const float sw = float(sky::Screen::width());
    auto at = [sw](float k) { return UIImmediate::fromTopLeft(controlRect(k, sw)); };
    if (UIImmediate::button(at(0), "--")) OnClickMinus();
    if (UIImmediate::button(at(1.1f), "++")) OnClickPlus();
    UIImmediate::label(at(2.2f), std::to_string(nbmission), sky::GuiStyle::label());
    if (UIImmediate::button(at(3), "GO")) OnClickGo();
    if (UIImmediate::button(at(4.2f), "Reset")) OnClickReset();
    if (UIImmediate::button(at(5), std::to_string(Config::STARS) + " respwan")) OnClickStar();
}
