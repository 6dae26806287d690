#pragma once
// A texture drawn straight onto the screen in a rectangle of screen pixels (origin bottom left),
// under every canvas. The touch pads are these: their rectangle is also their touch area, and
// they read fingers from Input themselves, so the UI does not hit-test them.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>
#include <vector>

namespace sky {

class Texture2D;

class ScreenTexture : public Component {
public:
    std::shared_ptr<Texture2D> texture; // none: a flat rectangle of `color`
    Rect pixelInset;                    // screen pixels
    Color color = Color::white();       // multiplies the texture
    bool visible = true;
    int depth = 0;                      // higher draws later (on top)

    /// Drawn this frame: visible, enabled, on an active object, with a non-empty rectangle.
    bool isShown() const;
    bool hitTest(Vector2 screenPos) const { return isShown() && pixelInset.contains(screenPos); }

    /// Enabled screen textures on active objects, in enable order.
    static const std::vector<ScreenTexture*>& all();
    unsigned enableSerial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;
    ~ScreenTexture() override;

private:
    unsigned serial_ = 0;
};

} // namespace sky
