#pragma once
// The touch pads' pictures, drawn by code: light, rounded shapes with soft edges on a clear
// background (the layout tints them grey and half transparent). Row 0 is the bottom.
#include "engine/render/Texture2D.h"

#include <memory>

namespace padpictures {

/// The throttle pad's three faces; its areas match GuiPadVertical's borders (drive area right of
/// 49 % with forward above 37 %, nitro at the upper left above 60 %).
enum class ThrottleFace { Normal, Pressed, Nos };
std::shared_ptr<sky::Texture2D> throttle(ThrottleFace face);
/// Left and right arrow buttons side by side.
std::shared_ptr<sky::Texture2D> arrows();
std::shared_ptr<sky::Texture2D> steeringWheel();
/// The stick's base ring and its knob.
std::shared_ptr<sky::Texture2D> stickBase();
std::shared_ptr<sky::Texture2D> stickKnob();

} // namespace padpictures
