/*
 * Holds the preset table and the selected level, and answers what that preset allows for texture
 * filtering and live particles. Both writers of `level_` keep it inside the table, so `preset()`
 * can index without a check.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <iterator>

namespace sky {

namespace {
constexpr GraphicsPreset kPresets[] = {
    {"Fastest", false, 0.5f},
    {"Fast", false, 1.0f},
    {"Good", true, 1.0f},
};
constexpr int kCount = int(std::size(kPresets));
} // namespace

int QualitySettings::level_ = kCount - 1;
unsigned QualitySettings::filterRevision_ = 0;

int QualitySettings::count() { return kCount; }

const GraphicsPreset& QualitySettings::preset() { return kPresets[level_]; }

const GraphicsPreset& QualitySettings::preset(int level) { return kPresets[std::clamp(level, 0, kCount - 1)]; }

void QualitySettings::setLevel(int level, bool applyExpensiveChanges) {
    const int clamped = std::clamp(level, 0, kCount - 1);
    if (clamped != level) LOG_WARN("graphics preset " << level << " does not exist; using " << clamped);
    level_ = clamped;
    // Advances even if the level is unchanged, so repeating a call also requests re-filtering.
    if (applyExpensiveChanges) ++filterRevision_;
}

FilterMode QualitySettings::effectiveFilter(FilterMode wanted) {
    if (wanted == FilterMode::Trilinear && !preset().trilinearFiltering) return FilterMode::Bilinear;
    return wanted;
}

int QualitySettings::particleLimit(int maxParticles) {
    // The product is truncated: 256 at half budget gives 128, while 1 gives 0 and is raised to 1.
    return std::max(1, int(float(maxParticles) * preset().particleBudget));
}

void QualitySettings::reset() {
    level_ = kCount - 1;
    ++filterRevision_;
}

} // namespace sky
