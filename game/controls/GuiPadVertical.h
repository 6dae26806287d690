#pragma once
// The throttle pad: its right 51 % drives (upper part forward, lower part back), its upper-left
// part is the nitro button and its lower-left part is neutral. Output x is 1 on the nitro area,
// y is +1, -1 or 0. Three pictures show idle, pressed and nitro.
#include "game/controls/TouchPad.h"

#include <memory>

namespace sky {
class Texture2D;
}

class GuiPadVertical : public TouchPad {
public:
    sky::Vector2 targetPosition;
    std::shared_ptr<sky::Texture2D> texturePadNormal, texturePadPressed, texturePadNos;
    bool isTexturePadNos = false;
    float PositionY0 = 0;   // pixels: forward above, back below (drive area)
    float PositionNosX = 0; // pixels: drive area from here rightwards
    float PositionNosY = 0; // pixels: nitro above, neutral below (left area)

    void StartMe();
    void ResetPad() override;
    void onDisable() override { ResetPad(); }

protected:
    void onClaim(const sky::Touch&) override;
    void output(const sky::Touch& touch) override;

private:
    void show(const std::shared_ptr<sky::Texture2D>& tex);
};
