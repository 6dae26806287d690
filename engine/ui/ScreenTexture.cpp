/*
 * Keeps the shared list of enabled screen textures, which onEnable joins and onDisable leaves.
 */
#include "engine/ui/ScreenTexture.h"

#include <algorithm>

namespace sky {

namespace {
std::vector<ScreenTexture*>& registry() {
    static std::vector<ScreenTexture*> list;
    return list;
}
unsigned nextSerial = 1;
} // namespace

const std::vector<ScreenTexture*>& ScreenTexture::all() { return registry(); }

bool ScreenTexture::isShown() const {
    return visible && pixelInset.width > 0 && pixelInset.height > 0 && color.a > 0 && isActiveAndEnabled();
}

void ScreenTexture::onEnable() {
    auto& r = registry();
    // A repeated enable keeps its place and serial.
    if (std::find(r.begin(), r.end(), this) == r.end()) {
        serial_ = nextSerial++;
        r.push_back(this);
    }
}

void ScreenTexture::onDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// The list holds raw pointers, so a dying texture must leave it; removing an absent one does
// nothing.
ScreenTexture::~ScreenTexture() { onDisable(); }

} // namespace sky
