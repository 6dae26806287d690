#pragma once
// GLSL sources of the renderer, written once for desktop GL 3.3 core and GLES 3.0: the body is
// ES 3.0-compatible and `shaderPrefix` supplies the version line (and precision on ES).
#include <string>

namespace sky::shaders {

enum class Api { Desktop, GLES };
std::string prefix(Api api);

/// Mesh shader; defines: PER_PIXEL (Forward path), UNLIT, WATER.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
/// Gradient sky on a full-screen triangle.
extern const char* const SkyVertex;
extern const char* const SkyFragment;
/// Screen-space triangles (UI, flares).
extern const char* const ScreenVertex;
extern const char* const ScreenFragment;

} // namespace sky::shaders
