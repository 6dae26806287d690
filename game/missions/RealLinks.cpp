// Adapters from the run's links to the components of the other subsystems, each compiled in
// once that component's header is part of the build.
#include "game/missions/RealLinks.h"

RunCar* realCarLink() { return nullptr; }
RunCharacter* realCharacterLink() { return nullptr; }
RunDisplay* realDisplayLink() { return nullptr; }
RunCamera* realCameraLink() { return nullptr; }
RunScreens* realScreensLink() { return nullptr; }
RunCommands* realCommandsLink() { return nullptr; }
