#pragma once
namespace sky::content {
/// "RenderTest": a small lit scene that exercises the renderer (ground, coloured boxes on layers 0
/// and 13, a car body with a reflection, water, a ramp, sun with a lens flare, particles, skid marks).
void registerRenderTestScene();
} // namespace sky::content
