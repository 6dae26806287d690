/*
 * Switches a mission entry between locked and open, and tints the box of the current one green.
 * Widgets that are not linked are skipped.
 */
#include "game/missions/ItemMission.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"

void ItemMission::OnClickBT() {
    if (Config::Step == Config::stepShowMissions) sky::Resources::instantiate("Fade");
}

void ItemMission::SetEnabled(bool yes) {
    if (auto* b = bt.get()) b->interactable = yes;
    // A locked entry, or one without nbDPGoal, gets an empty goal text.
    if (auto* goal = DPGoal.get()) goal->setText(yes && nbDPGoal ? nbDPGoal->text() : std::string());
    if (auto* tile = DPTile.get()) tile->setText(yes ? "DriftPoint" : "");
    if (auto* lock = Locked.get()) lock->setActive(!yes);
}

void ItemMission::SetCurrentMission(bool yes) {
    if (auto* b = box.get()) b->color = yes ? sky::Color{0.4f, 1, 0.4f, 1} : sky::Color::white();
}
