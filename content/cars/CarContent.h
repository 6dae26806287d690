#pragma once
// The cars of the game as data: the ten player cars "car/KrankCar0".."car/KrankCar9", the six
// tyre models "tire/Tire0".."tire/Tire5", breakable glass panes, the car's effects and sounds,
// and the "CarTest" track scene (flat ground, a ramp, a banked curve and a water volume).
/// Registers every car prefab, tyre, pane and car effect, and the CarTest scene.
void registerCarContent();
