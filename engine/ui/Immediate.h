#pragma once
// The immediate-mode layer: game code calls these during its update each frame it wants something
// shown; the calls are drawn after every canvas, in call order, and replaced by the next frame's
// (a screenshot taken between frames still shows them). Rectangles and pivots are screen pixels with the origin at the bottom left (convert
// top-left rectangles with `fromTopLeft`). Its buttons take a press before any canvas does.
//
//   if (UIImmediate::button({10, 10, 120, 40}, "重试")) retry();
//   UIImmediate::drawTextureRotated(wheelRect, wheelTex, wheelAngle, wheelRect.center());
#include "engine/math/Math.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string_view>

namespace sky {

class Texture2D;

struct GuiStyle {
    float fontSize = 16;                     // pixels
    Color textColor = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    Color background = Color::clear();       // drawn under the text when not clear
    Color pressedBackground = Color::clear();
    const Texture2D* backgroundTexture = nullptr;
    Font* font = nullptr;                    // null: Font::defaultFont()

    static GuiStyle label();
    static GuiStyle button();
};

class UIImmediate {
public:
    /// Draws a button; true in the frame a press that began on it is released on it.
    static bool button(const Rect& rect, std::string_view label, const GuiStyle& style = GuiStyle::button());
    static void label(const Rect& rect, std::string_view text, const GuiStyle& style = GuiStyle::label());
    static void drawTexture(const Rect& rect, const Texture2D* texture, Color color = Color::white());
    /// Draws `rect` turned by `angleDeg` about `pivot`; positive angles turn clockwise on screen.
    static void drawTextureRotated(const Rect& rect, const Texture2D* texture, float angleDeg, Vector2 pivot,
                                   Color color = Color::white());
    /// A rectangle given from the top of the screen (y down) in bottom-left screen pixels.
    static Rect fromTopLeft(const Rect& topLeft);

    // ---- used by UISystem --------------------------------------------------------------
    /// True when `pos` is on a button drawn this frame or the previous one.
    static bool hitsButton(Vector2 pos);
    /// A simulated press and release at `pos`, seen by the button calls of the next frame.
    static void queueClick(Vector2 pos);
    /// Start of a frame: queued clicks become visible to button calls.
    static void beginFrame();
    /// Submits this frame's calls to Draw2D.
    static void render();
    /// Ends the frame: its calls give way to the next frame's first call (button rectangles stay
    /// for one more frame).
    static void endFrame();
    static void reset();
    static size_t commandCount();
};

} // namespace sky
