#pragma once
// The links onto the real components of the other subsystems (RealLinks.cpp). Each returns null
// while its component is not in the build or not in the scene.
#include "game/missions/RunLinks.h"

RunCar* realCarLink();
RunCharacter* realCharacterLink();
RunDisplay* realDisplayLink();
RunCamera* realCameraLink();
RunScreens* realScreensLink();
RunCommands* realCommandsLink();
