/*
 * Registers each lens flare in one shared list while it is enabled; enabling twice adds it once,
 * and destroying it removes it through onDisable.
 */
#include "engine/render/LensFlare.h"

#include <algorithm>

namespace sky {

static std::vector<LensFlare*>& flareList() {
    static std::vector<LensFlare*> l;
    return l;
}

const std::vector<LensFlare*>& LensFlare::all() { return flareList(); }

void LensFlare::onEnable() {
    auto& l = flareList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void LensFlare::onDisable() {
    auto& l = flareList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

} // namespace sky
