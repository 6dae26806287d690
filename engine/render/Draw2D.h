#pragma once
// Screen-space triangles for the UI and the immediate-mode layer. Coordinates are pixels with
// the origin at the bottom left, y up. Batches are drawn after the 3D scene, in submission order,
// and the list is cleared after each frame. A null texture draws flat colour.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky {

class Texture2D;

struct Vertex2D {
    float x, y;   // pixels
    float u, v;   // texture coordinates (0..1, v up)
    uint32_t rgba; // colour multiplied with the texture, 0xAABBGGRR
};

struct Draw2DBatch {
    const Texture2D* texture = nullptr;
    bool alphaMask = false; // texture holds coverage in its red/alpha channel (glyph atlases)
    bool scissor = false;
    int scissorX = 0, scissorY = 0, scissorW = 0, scissorH = 0;
    std::vector<Vertex2D> vertices; // triangles, three per triangle
};

class Draw2D {
public:
    /// Appends triangles; consecutive submissions with the same texture and state are merged.
    static void submit(const Texture2D* texture, const Vertex2D* vertices, size_t count,
                       bool alphaMask = false);
    static void setScissor(bool on, int x = 0, int y = 0, int w = 0, int h = 0);
    static const std::vector<Draw2DBatch>& batches();
    /// Number of batches in use this frame (the vector keeps its capacity between frames).
    static size_t batchCount();
    static void clear();
};

} // namespace sky
