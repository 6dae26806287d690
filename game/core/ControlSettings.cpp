/*
 * Publishes this scene's response curves by pointing Config::MyControlSetting at the component.
 */
#include "game/core/ControlSettings.h"

#include "game/core/Config.h"

void ControlSettings::awake() { Config::MyControlSetting = this; }
