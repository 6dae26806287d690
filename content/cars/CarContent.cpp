/*
 * Registers the car content: props, cars, then the test scene.
 */
#include "content/cars/CarContent.h"

#include "content/cars/CarModels.h"

void registerCarContent() {
    registerCarProps();
    registerCarModels();
    registerCarTestScene();
}
