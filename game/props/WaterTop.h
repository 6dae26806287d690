#pragma once
// The trigger volume of a water surface: the car's "TopWater" volume sinking into it during a
// run fails the run (the car's FailedWater), unless the water's tunnel holds the car.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class WaterExcept;

class WaterTop : public sky::Component {
public:
    sky::Ref<WaterExcept> myTunnel; // the first tunnel among the children, found at creation

    void awake() override;
    void onTriggerEnter(sky::Collider& other) override;

    /// The tag of the one car collider the water reacts to.
    static constexpr const char* kTopWaterTag = "TopWater";
};
