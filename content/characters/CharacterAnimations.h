#pragma once
// The drivers' procedural animation clips and the controller that plays them. Bone paths are
// those of CharacterFigure ("Hips", "Hips/Spine", "Hips/Spine/Head", arms under the spine, legs
// under the hips); every rotation is a local Euler angle in degrees (x bends forward/back, z
// sideways, y twists).
namespace sky {
class Animator;
}

namespace CharacterContent {

/// Sizes of one figure that the clips need.
struct FigureSize {
    float hipsHeight = 0.95f; // standing hips above the feet
};

/// Adds the parameters ("Vertical", "IsMove", "Steering", "FootstepCurve", the two car triggers),
/// the states and their transitions. The clip events call AnimatorEvents by name.
void setupCharacterAnimator(sky::Animator& a, const FigureSize& size);

} // namespace CharacterContent
