#pragma once
// Builders for the screens' layouts on the 800 x 480 reference canvas: nodes placed at an anchor
// of their parent, panels, chips, icons, texts and buttons in the house style (rounded faces,
// soft shadows, white type on deep blue), so each screen's layout reads as a list of elements.
#include "content/screens/ScreenArt.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace sky {
class Button;
class GameObject;
class Image;
} // namespace sky

namespace UiKit {

// Anchors of the parent (also the element's pivot).
inline const sky::Vector2 TL{0, 1}, T{0.5f, 1}, TR{1, 1}, L{0, 0.5f}, C{0.5f, 0.5f}, R{1, 0.5f}, BL{0, 0}, B{0.5f, 0}, BR{1, 0};

// The house palette.
namespace Palette {
inline const sky::Color Panel = sky::Color::fromBytes(22, 34, 64, 235);
inline const sky::Color PanelLight = sky::Color::fromBytes(38, 56, 100, 240);
inline const sky::Color Row = sky::Color::fromBytes(255, 255, 255, 22);
inline const sky::Color Hud = sky::Color::fromBytes(14, 22, 44, 200);
inline const sky::Color Blue = sky::Color::fromBytes(33, 126, 221, 255);
inline const sky::Color Green = sky::Color::fromBytes(46, 184, 92, 255);
inline const sky::Color Orange = sky::Color::fromBytes(246, 146, 30, 255);
inline const sky::Color Red = sky::Color::fromBytes(222, 60, 56, 255);
inline const sky::Color Gold = sky::Color::fromBytes(255, 200, 46, 255);
inline const sky::Color Grey = sky::Color::fromBytes(90, 100, 120, 255);
inline const sky::Color TextDim = sky::Color::fromBytes(170, 186, 214, 255);
inline const sky::Color Backdrop = sky::Color::fromBytes(6, 10, 22, 170);
} // namespace Palette

sky::GameObject* canvas(const std::string& name, int sortOrder, sky::GameObject* parent = nullptr);
sky::GameObject* node(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos, sky::Vector2 size);
sky::GameObject* stretch(sky::GameObject* parent, const std::string& name, float margin = 0);
sky::Image* image(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos,
                  sky::Vector2 size, const sky::Sprite& sprite, sky::Color color, bool sliced, float borderScale = 0.5f);
sky::Image* panel(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos,
                  sky::Vector2 size, sky::Color color = Palette::Panel);
sky::Image* chip(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos,
                 sky::Vector2 size, sky::Color color = Palette::Row);
sky::Image* icon(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos, float size,
                 ScreenArt::Icon which, sky::Color color = sky::Color::white());
sky::Text* text(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos,
                sky::Vector2 size, const std::string& value, float fontSize,
                sky::TextAnchor align = sky::TextAnchor::MiddleCenter, sky::Color color = sky::Color::white());
/// A raised button with a child "Text" (and an icon left of it when `withIcon`).
sky::Button* button(sky::GameObject* parent, const std::string& name, sky::Vector2 anchor, sky::Vector2 pos,
                    sky::Vector2 size, sky::Color face, const std::string& label, float fontSize = 22,
                    ScreenArt::Icon iconKind = ScreenArt::Icon::Count);

/// A click on `b` calls `method` on `target` while the target lives.
template <class T, class F>
void bind(sky::Button* b, T* target, F method) {
    sky::Ref<T> r = target;
    b->onClick.addListener([r, method] { if (auto* t = r.get()) (t->*method)(); });
}

} // namespace UiKit
