#pragma once
// Pins its object `normalY` metres below a camera after the camera has moved for the frame
// (rain or snow boxes that must follow the view); its rotation is left alone.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class KeepUpright : public sky::Component {
public:
    float normalY = 0.0f;                // m below the camera
    sky::Ref<sky::GameObject> myCam; // scene setting

    void lateUpdate() override;
};
