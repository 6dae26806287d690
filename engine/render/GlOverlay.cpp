// GlRenderer's screen-space layer: lens flares, the Draw2D batches and the window blit.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureGen.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstring>

// The constructor of GlRenderer describes this layout with literal numbers: position at 0, texture
// coordinates at 8, colour at 16, stride 20. draw2D() uploads Vertex2D arrays unchanged, so a new
// or reordered field needs those numbers changed too.
static_assert(sizeof(sky::Vertex2D) == 20, "the screen VAO reads 20-byte vertices");

namespace sky {

using namespace gl;

void GlRenderer::makeSpriteTexture() {
    auto t = TextureGen::radial(64, 0.1f);
    GenTextures(1, &flareTex_);
    BindTexture(GL_TEXTURE_2D, flareTex_);
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, t->data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Appends two triangles, 6 vertices of 5 floats, to ui_ for a square centred on (cx, cy) that
// reaches half pixels each way.
void GlRenderer::screenQuad(float cx, float cy, float half, uint32_t rgba) {
    const float q[6][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, 1, 1, 1}, {-1, -1, 0, 0}, {1, 1, 1, 1}, {1, -1, 1, 0}};
    for (auto& v : q) {
        float f[5] = {cx + v[0] * half, cy + v[1] * half, v[2], v[3], 0};
        // The colour's bits are copied, not converted: the vertex layout reads these 4 bytes as
        // four colour channels, and a numeric cast to float would scramble them.
        std::memcpy(&f[4], &rgba, 4);
        ui_.insert(ui_.end(), f, f + 5);
    }
}

// Steps the fade of each active flare, gathers the quads of those still visible in ui_, and draws
// them in one call. w and h are the size of the camera's viewport, which must still be set.
void GlRenderer::drawFlares(const Camera& cam, int w, int h) {
    ui_.clear();
    Vector3 camPos = cam.transform().position();
    float dt = Time::unscaledDeltaTime();
    for (LensFlare* f : LensFlare::all()) {
        if (!f->isActiveAndEnabled()) continue;
        Light* light = f->gameObject().getComponent<Light>();
        bool directional = light && light->type == LightType::Directional;
        // A directional light has no position, so its flare sits against the light's direction at
        // 90% of the far distance, short of the far plane.
        Vector3 src = directional ? camPos - light->direction() * (cam.farClipPlane * 0.9f) : f->transform().position();
        Vector3 sp = cam.worldToScreenPoint(src);
        bool visible = sp.z > cam.nearClipPlane && sp.x >= 0 && sp.y >= 0 && sp.x < float(w) && sp.y < float(h);
        if (visible && LensFlare::occlusionTest) visible = !LensFlare::occlusionTest(camPos, src);
        float target = visible ? 1.0f : 0.0f;
        // Moves by at most fadeSpeed * dt: speed 4 with dt 0.05 changes visibility by up to 0.2.
        // Without elapsed time it jumps to the target. This precedes the skip below so that a
        // fully faded flare can return.
        f->visibility = dt > 0 ? Mathf::moveTowards(f->visibility, target, f->fadeSpeed * dt) : target;
        if (f->visibility <= 0.001f || f->brightness <= 0) continue;
        // A glow on the source, then ghosts along the line through the screen centre.
        float cx = float(w) * 0.5f, cy = float(h) * 0.5f, base = float(std::min(w, h)) * 0.12f;
        struct Ghost { float t, size, alpha; };
        static const Ghost ghosts[] = {{0, 1.6f, 0.6f}, {0, 0.5f, 1.0f}, {0.45f, 0.25f, 0.25f}, {0.8f, 0.4f, 0.18f},
                                      {1.2f, 0.15f, 0.3f}, {1.5f, 0.55f, 0.12f}};
        for (auto& g : ghosts) {
            float k = f->visibility * std::min(f->brightness, 8.0f) * g.alpha * 0.5f;
            Color c = f->color * k;
            // The strength k is already in the colour channels, and the blend multiplies by alpha
            // again, so alpha must be 1.
            c.a = 1;
            // t = 0 is the source, 0.5 the centre and 1 the mirrored point. With cx = 400 and sp.x
            // = 100, t = 0.45 gives 370 and t = 0.8 gives 580.
            float x = sp.x + (cx - sp.x) * g.t * 2, y = sp.y + (cy - sp.y) * g.t * 2;
            screenQuad(x, y, base * g.size, c.toRGBA8());
        }
    }
    if (ui_.empty()) return;
    const Program& p = progs_[ProgScreen];
    UseProgram(p.id);
    Mat4 proj = Mat4::pixels(float(w), float(h));
    UniformMatrix4fv(p.proj, 1, GL_FALSE, proj.m);
    Uniform1i(p.mask, 0);
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_2D, flareTex_);
    Disable(GL_DEPTH_TEST);
    Disable(GL_CULL_FACE);
    Enable(GL_BLEND);
    BlendFunc(GL_SRC_ALPHA, GL_ONE);
    BindVertexArray(uiVao_);
    BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    size_t bytes = ui_.size() * sizeof(float);
    // uiVbo_ and its recorded size are shared with draw2D(), so both must grow it this way.
    // Doubling leaves room for later frames.
    if (bytes > uiVboBytes_) {
        uiVboBytes_ = bytes * 2;
        BufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), ui_.data());
    DrawArrays(GL_TRIANGLES, 0, GLsizei(ui_.size() / 5));
    Disable(GL_BLEND);
}

void GlRenderer::draw2D(int w, int h, RenderStats& stats) {
    size_t n = Draw2D::batchCount();
    if (n == 0) return;
    const Program& p = progs_[ProgScreen];
    UseProgram(p.id);
    Mat4 proj = Mat4::pixels(float(w), float(h));
    UniformMatrix4fv(p.proj, 1, GL_FALSE, proj.m);
    Disable(GL_DEPTH_TEST);
    Disable(GL_CULL_FACE);
    Enable(GL_BLEND);
    // Alpha has its own source factor so that coverage accumulates: 0.5 over 0.5 gives 0.75, where
    // the colour factors would give 0.5.
    BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    BindVertexArray(uiVao_);
    BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    auto& batches = Draw2D::batches();
    for (size_t i = 0; i < n; ++i) {
        const Draw2DBatch& b = batches[i];
        if (b.vertices.empty()) continue;
        if (b.scissor) {
            Enable(GL_SCISSOR_TEST);
            // glScissor rejects negative sizes with an error and would keep the previous
            // rectangle; zero clips the batch away entirely.
            Scissor(b.scissorX, b.scissorY, std::max(b.scissorW, 0), std::max(b.scissorH, 0));
        } else {
            Disable(GL_SCISSOR_TEST);
        }
        int mask = 0;
        // RGB24 has no alpha channel, so such a mask gets mode 2; other formats, or no texture,
        // get mode 1, and ordinary batches 0.
        if (b.alphaMask) mask = b.texture && b.texture->format() == TextureFormat::RGB24 ? 2 : 1;
        Uniform1i(p.mask, mask);
        bindTexture(b.texture, 0);
        size_t bytes = b.vertices.size() * sizeof(Vertex2D);
        if (bytes > uiVboBytes_) {
            uiVboBytes_ = bytes * 2;
            BufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVboBytes_), nullptr, GL_STREAM_DRAW);
        }
        BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), b.vertices.data());
        DrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertices.size()));
        ++stats.batches2D;
        ++stats.drawCalls;
    }
    Disable(GL_SCISSOR_TEST);
    Disable(GL_BLEND);
}

void GlRenderer::blitToWindow(int w, int h) {
    BindFramebuffer(GL_READ_FRAMEBUFFER, main_.fbo);
    BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    BlitFramebuffer(0, 0, main_.w, main_.h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit left the window as draw target; this makes main_ current again for both reading and
    // drawing.
    BindFramebuffer(GL_FRAMEBUFFER, main_.fbo);
}

} // namespace sky
