#pragma once
// Device graphics presets, cheapest first: what the device can afford across the whole game,
// below the game's own levels (rendering path, distances, optional objects), which work on top
// of the chosen preset. The highest preset is in force until something selects another.
//
// A new preset applies to what is uploaded or emitted afterwards. With `applyExpensiveChanges`
// every texture already on the GPU is also re-filtered before its next draw.
#include "engine/render/Texture2D.h"

namespace sky {

struct GraphicsPreset {
    const char* name;
    bool trilinearFiltering; // false: Trilinear textures pick one mip level instead of blending two
    float particleBudget;    // share of each emitter's maxParticles that may be alive (0..1]
};

class QualitySettings {
public:
    static int count();
    static int level() { return level_; }
    static const GraphicsPreset& preset();
    static const GraphicsPreset& preset(int level); // clamped to the presets
    /// Selects a preset (clamped to 0..count()-1).
    static void setLevel(int level, bool applyExpensiveChanges);
    /// The filter a texture asking for `wanted` is drawn with under the current preset.
    static FilterMode effectiveFilter(FilterMode wanted);
    /// How many of `maxParticles` may be alive at once under the current preset (at least 1).
    static int particleLimit(int maxParticles);
    /// Grows with each expensive change; the renderer re-filters textures set up before it.
    static unsigned filterRevision() { return filterRevision_; }
    /// Back to the highest preset (tests).
    static void reset();

private:
    static int level_;
    static unsigned filterRevision_;
};

} // namespace sky
