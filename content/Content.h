#pragma once
// content/ builds every scene and resource the game loads. `registerAll` registers them with
// the engine's SceneManager and Resources; app/ calls it once at start.
namespace sky::content {
void registerAll();
}
