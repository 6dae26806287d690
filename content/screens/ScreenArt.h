#pragma once
// The screens' pictures, drawn by code once and shared: rounded panels and buttons with soft
// shadows (9-slice sprites), the icons (coin, star, nitro, pause, garage, retry, respawn and the
// rest), the touch pads' faces and the firework spark.
#include "engine/ui/Image.h"

#include <memory>

namespace sky {
class Texture2D;
}

namespace ScreenArt {

enum class Icon {
    Coin, Star, Nitro, Pause, Garage, Retry, Respawn, Clock, Flag, Play, Wheel, Arrows, Tilt,
    SpeedSign, Car, Swatch, Video, Trophy, Check, Count
};

/// Rounded panel with a soft drop shadow; white body for tinting. Use with ImageType::Sliced.
sky::Sprite panel();
/// Raised button face: lighter top, darker lip, small shadow.
sky::Sprite button();
/// The button face already tinted `colour` (for pictures swapped on a white-tinted image).
std::shared_ptr<sky::Texture2D> buttonFace(sky::Color colour);
/// A rounded frame (the keyboard focus), white for tinting. Use with ImageType::Sliced.
sky::Sprite outline();
/// Flat rounded chip without shadow (rows, badges, bars).
sky::Sprite chip();
/// A round-ended bar (gauges).
sky::Sprite pill();
std::shared_ptr<sky::Texture2D> icon(Icon which);
/// Soft round spark for the fireworks.
std::shared_ptr<sky::Texture2D> spark();

// The touch pads' faces.
std::shared_ptr<sky::Texture2D> padThrottle(bool pressed, bool nitro);
std::shared_ptr<sky::Texture2D> padButtons();
std::shared_ptr<sky::Texture2D> padWheel();
std::shared_ptr<sky::Texture2D> padStick();
std::shared_ptr<sky::Texture2D> padKnob();

/// 9-slice border (texture pixels) of panel(), button(), chip() and pill().
constexpr float kPanelBorder = 44, kButtonBorder = 30, kChipBorder = 20, kPillBorder = 24, kOutlineBorder = 24;

} // namespace ScreenArt
