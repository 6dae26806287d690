/*
 * Collects screen-space triangles into one process-wide list of batches that a renderer walks
 * later. submit() either extends the newest batch or opens another under the scissor state last
 * given to setScissor(), and clear() rewinds the list. Only the first batchCount() entries of
 * batches() are in use, because the vector can hold spare ones beyond them.
 */
#include "engine/render/Draw2D.h"

namespace sky {

namespace {
struct Draw2DState {
    std::vector<Draw2DBatch> batches;
    size_t count = 0;
    bool scissor = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;
};
Draw2DState& state() {
    static Draw2DState s;
    return s;
}
} // namespace

void Draw2D::submit(const Texture2D* texture, const Vertex2D* vertices, size_t count, bool alphaMask) {
    if (!vertices || count == 0) return;
    auto& s = state();
    Draw2DBatch* last = s.count > 0 ? &s.batches[s.count - 1] : nullptr;
    bool same = last && last->texture == texture && last->alphaMask == alphaMask &&
                last->scissor == s.scissor &&
                (!s.scissor || (last->scissorX == s.sx && last->scissorY == s.sy &&
                                last->scissorW == s.sw && last->scissorH == s.sh));
    if (!same) {
        // Slots emptied by clear() are taken again before the vector grows: with 3 slots and a
        // count of 2, the third is reused along with its vertex storage.
        if (s.count == s.batches.size()) s.batches.emplace_back();
        last = &s.batches[s.count++];
        last->texture = texture;
        last->alphaMask = alphaMask;
        last->scissor = s.scissor;
        last->scissorX = s.sx; last->scissorY = s.sy; last->scissorW = s.sw; last->scissorH = s.sh;
        last->vertices.clear();
    }
    last->vertices.insert(last->vertices.end(), vertices, vertices + count);
}

void Draw2D::setScissor(bool on, int x, int y, int w, int h) {
    auto& s = state();
    s.scissor = on;
    s.sx = x; s.sy = y; s.sw = w; s.sh = h;
}

const std::vector<Draw2DBatch>& Draw2D::batches() { return state().batches; }

size_t Draw2D::batchCount() { return state().count; }

void Draw2D::clear() {
    auto& s = state();
    for (size_t i = 0; i < s.count; ++i) {
        s.batches[i].vertices.clear(); // keeps the capacity for the next frame
        s.batches[i].texture = nullptr;
    }
    s.count = 0;
    s.scissor = false;
}

} // namespace sky
