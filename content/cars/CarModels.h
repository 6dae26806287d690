#pragma once
// Builders of the car prefabs, the tyre models, glass panes and car effects (see CarContent.h).
/// "car/KrankCar0".."car/KrankCar9".
void registerCarModels();
/// The model name of a car, for tools and logs.
const char* carDisplayName(int id);
/// "tire/Tire0".."tire/Tire5", "glass/GlassPane", "glass/GlassPaneBroken",
/// "effect/CarPartBreak" and "effect/WaterSplash".
void registerCarProps();
/// The "CarTest" scene.
void registerCarTestScene();
