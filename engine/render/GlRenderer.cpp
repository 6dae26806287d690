// GlRenderer: cameras, sky, meshes, particles and skid marks. Screen-space work is in GlOverlay.cpp,
// uploads and targets in GlResources.cpp.
#include "engine/render/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace sky {

using namespace gl;

// Needs a current context with its entry points loaded. If the programs cannot be built it returns
// early, before any buffer or texture is made, and ok_ is not set.
GlRenderer::GlRenderer(bool gles) : gles_(gles) {
    if (!buildPrograms()) return;
    const uint8_t white[4] = {255, 255, 255, 255};
    GenTextures(1, &white_);
    BindTexture(GL_TEXTURE_2D, white_);
    // A single white texel leaves whatever it is multiplied with unchanged, so it can stand where
    // no texture is given.
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GenVertexArrays(1, &dynVao_);
    GenBuffers(1, &dynVbo_);
    GenBuffers(1, &dynIbo_);
    // A vertex array remembers the index buffer bound while it is active, and each attribute
    // remembers the array buffer bound when it is described. Both buffers must therefore be bound
    // before describeGpuVertex().
    BindVertexArray(dynVao_);
    BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
    describeGpuVertex();
    GenVertexArrays(1, &uiVao_);
    GenBuffers(1, &uiVbo_);
    BindVertexArray(uiVao_);
    BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(0));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(8));
    EnableVertexAttribArray(2);
    // Four bytes normalised to 0..1, so 255 arrives in the shader as 1.0.
    VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 20, reinterpret_cast<void*>(16));
    GenVertexArrays(1, &skyVao_);
    GenBuffers(1, &skyVbo_);
    BindVertexArray(skyVao_);
    BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    // Fixed room for 8 points of two floats, 64 bytes, matching the array drawSky() fills; it is
    // never resized here.
    BufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof(float) * 2 * 8), nullptr, GL_STREAM_DRAW);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<void*>(0));
    BindVertexArray(0);
    makeSpriteTexture();
    ok_ = true;
}

GlRenderer::~GlRenderer() {
    // Without entry points the context is already gone and took its objects along, and the deletes
    // below would call null pointers.
    if (!loaded()) return;
    freeTarget(main_);
    for (auto& p : progs_)
        if (p.id) DeleteProgram(p.id);
    for (auto& p : meshProgs_)
        if (p.id) DeleteProgram(p.id);
    GLuint vaos[3] = {dynVao_, uiVao_, skyVao_}, bufs[4] = {dynVbo_, dynIbo_, uiVbo_, skyVbo_};
    GLuint texs[2] = {white_, flareTex_};
    DeleteVertexArrays(3, vaos);
    DeleteBuffers(4, bufs);
    DeleteTextures(2, texs);
}

void GlRenderer::resizeMain(int w, int h) {
    if (main_.fbo && main_.w == w && main_.h == h) return;
    // Each side is at least 1, because a framebuffer attachment of zero size is incomplete.
    makeTarget(main_, std::max(w, 1), std::max(h, 1), true);
}

// Renders each active camera into its target, then the 2D batches over the main one. The picture
// stays in main_ until blitToWindow() copies it. The stats start from zero and are added to by the
// draw methods called from here.
void GlRenderer::drawFrame(int w, int h, RenderStats& stats) {
    stats = {};
    resizeMain(w, h);
    FrontFace(GL_CW); // left-handed world: clockwise faces the viewer
    CullFace(GL_BACK);
    bool mainDrawn = false;
    for (Camera* cam : Camera::allCameras()) {
        if (!cam->isActiveAndEnabled()) continue;
        GpuTarget* t = &main_;
        if (cam->targetTexture) {
            t = targetFor(*cam->targetTexture);
            // A camera whose target cannot be provided is skipped, and is not counted in the
            // stats.
            if (!t) continue;
        }
        BindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        Rect r = cam->rect;
        // The rect is a fraction of the target: x = 0.5 on a target 1280 wide starts at pixel 640.
        int vx = int(std::lround(r.x * float(t->w))), vy = int(std::lround(r.y * float(t->h)));
        int vw = cam->pixelWidth(), vh = cam->pixelHeight();
        Viewport(vx, vy, vw, vh);
        // glClear ignores the viewport but obeys the scissor, so this keeps a camera that covers
        // part of the target from wiping its neighbours.
        Enable(GL_SCISSOR_TEST);
        Scissor(vx, vy, vw, vh);
        if (t == &main_ && !mainDrawn && cam->clearFlags == CameraClearFlags::Nothing) {
            ClearColor(0, 0, 0, 1); // the main target starts each frame defined
            Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        // A sky camera clears to the sky's colour below the horizon: that is what shows through
        // where the sky is left out under a sea (RenderSettings::skyHiddenBelow).
        Color bg = cam->clearFlags == CameraClearFlags::Skybox ? RenderSettings::skyBottomColor : cam->backgroundColor;
        ClearColor(bg.r, bg.g, bg.b, bg.a);
        // Clearing depth has no effect while depth writes are off, so they are switched on first.
        DepthMask(GL_TRUE);
        switch (cam->clearFlags) {
        case CameraClearFlags::SolidColor:
        case CameraClearFlags::Skybox: Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Depth: Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
        }
        Disable(GL_SCISSOR_TEST);
        drawCamera(*cam, t->depth != 0, stats);
        if (t == &main_) {
            mainDrawn = true;
            // Flares go straight after their own camera, while its viewport is still set; a later
            // camera can draw over them.
            if (cam->lensFlareLayer && RenderSettings::lensFlares) drawFlares(*cam, vw, vh);
        } else {
            cam->targetTexture->markRendered();
        }
        ++stats.cameras;
    }
    // The last camera may have left a texture target or a partial viewport behind, and the 2D
    // layer covers the whole main target.
    BindFramebuffer(GL_FRAMEBUFFER, main_.fbo);
    Viewport(0, 0, main_.w, main_.h);
    // With no camera on the main target, the previous frame's picture would otherwise show behind
    // the 2D layer.
    if (!mainDrawn) {
        ClearColor(0, 0, 0, 1);
        Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    draw2D(main_.w, main_.h, stats);
}

// Uniform values belong to a program, so this is called after UseProgram for each program that
// takes sun, ambient, sky, fog and time.
void GlRenderer::bindFrameUniforms(const Program& p, const Camera& cam, const Mat4& vp) {
    (void)vp;
    Light* sun = Light::sun();
    // Without a sun the light is black, but the direction still has unit length, so shader maths
    // on it stays well defined.
    Vector3 dir = sun ? sun->direction() : Vector3{0.3f, -1, 0.4f}.normalized();
    Color sc = sun ? sun->color * sun->intensity : Color::black();
    Vector3 cp = cam.transform().position();
    Uniform3f(p.sunDir, dir.x, dir.y, dir.z);
    Uniform3f(p.sunColor, sc.r, sc.g, sc.b);
    Color a = RenderSettings::ambientLight;
    Uniform3f(p.ambient, a.r, a.g, a.b);
    Uniform3f(p.camPos, cp.x, cp.y, cp.z);
    Color t = RenderSettings::skyTopColor, h = RenderSettings::skyHorizonColor, b = RenderSettings::skyBottomColor;
    Uniform3f(p.skyTop, t.r, t.g, t.b);
    Uniform3f(p.skyHorizon, h.r, h.g, h.b);
    Uniform3f(p.skyBottom, b.r, b.g, b.b);
    Uniform3f(p.fogParams, RenderSettings::fogDensity, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);
    Color f = RenderSettings::fogColor;
    Uniform3f(p.fogColor, f.r, f.g, f.b);
    Uniform1f(p.time, Time::time());
}

namespace {
// The part of the screen (a convex polygon in normalised device coordinates, up to 5 corners)
// where the far plane lies above `floor`: the whole screen when the camera is not above it.
int skyPolygon(const Mat4& inv, float floor, float cameraY, float out[8][2]) {
    static const float quad[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // An infinite or NaN floor means no cut. Writing the test as a negated > also sends a NaN
    // camera height to the full-screen case.
    if (!std::isfinite(floor) || !(cameraY > floor)) {
        std::copy(&quad[0][0], &quad[0][0] + 8, &out[0][0]);
        return 4;
    }
    // World point of screen point (x, y) on the far plane: inv * (x, y, 1, 1). Its height is above
    // the floor where w.y - floor * w.w > 0 (w.w keeps one sign across the screen).
    const float ww = inv.at(3, 2) + inv.at(3, 3);
    // Multiplying by w.w instead of dividing keeps the expression linear in x and y; the sign
    // factor keeps "positive means above the floor" true when w.w is negative.
    const float s = ww < 0 ? -1.0f : 1.0f;
    // Height over the floor at screen point (x, y) is a * x + b * y + c, up to a positive factor,
    // so each corner can be tested without a matrix product.
    const float a = s * (inv.at(1, 0) - floor * inv.at(3, 0));
    const float b = s * (inv.at(1, 1) - floor * inv.at(3, 1));
    const float c = s * (inv.at(1, 2) + inv.at(1, 3) - floor * ww);
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const float* p = quad[i];
        const float* q = quad[(i + 1) % 4];
        const float hp = a * p[0] + b * p[1] + c, hq = a * q[0] + b * q[1] + c;
        if (hp >= 0) {
            out[n][0] = p[0];
            out[n][1] = p[1];
            ++n;
        }
        // The edge crosses the floor line, so the crossing point joins the polygon. With hp = 3
        // and hq = -1, t is 0.75, three quarters of the way to q. The differing signs guarantee
        // that hp - hq is not zero.
        if ((hp < 0) != (hq < 0)) {
            const float t = hp / (hp - hq);
            out[n][0] = p[0] + (q[0] - p[0]) * t;
            out[n][1] = p[1] + (q[1] - p[1]) * t;
            ++n;
        }
    }
    // If only the upper half qualifies, with heights -1 at the bottom corners and 1 at the top,
    // the result is (1, 0), (1, 1), (-1, 1), (-1, 0). If no corner qualifies it is 0.
    return n;
}
} // namespace

// Draws the sky as one screen-space polygon and passes the inverse view-projection matrix to the
// shader. It leaves depth writes and culling off, so callers must set both again.
void GlRenderer::drawSky(const Camera& cam, const Mat4& vp) {
    Mat4 inv = vp.inverse();
    float poly[8][2];
    const int n = skyPolygon(inv, RenderSettings::skyHiddenBelow, cam.transform().position().y, poly);
    // Fewer than three points enclose no area: the floor hides the sky across the whole screen, as
    // when looking steeply down.
    if (n < 3) return;
    const Program& p = progs_[ProgSky];
    UseProgram(p.id);
    bindFrameUniforms(p, cam, vp);
    UniformMatrix4fv(p.invViewProj, 1, GL_FALSE, inv.m);
    DepthMask(GL_FALSE);
    Disable(GL_BLEND);
    // The polygon runs counter-clockwise on screen, which drawFrame()'s GL_CW setting makes a back
    // face, so culling would remove it.
    Disable(GL_CULL_FACE);
    BindVertexArray(skyVao_);
    BindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof(float) * 2 * size_t(n)), poly);
    DrawArrays(GL_TRIANGLE_FAN, 0, n);
}

namespace {
// A point is on the inner side when a * x + b * y + c * z + d is not negative; with a unit normal
// that sum is its distance from the plane.
struct Plane { float a, b, c, d; };
// Takes the six planes from the rows of the view-projection matrix. A point is inside when -w <= x
// <= w in clip space, and likewise for y and z, so row 3 plus or minus each other row gives an
// inward-facing plane in world space.
void frustumPlanes(const Mat4& vp, Plane out[6]) {
    auto row = [&](int r, float s[4]) { for (int c = 0; c < 4; ++c) s[c] = vp.at(r, c); };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0); row(1, r1); row(2, r2); row(3, r3);
    const float* rs[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float sign = s ? -1.0f : 1.0f;
            Plane& p = out[i * 2 + s];
            p = {r3[0] + sign * rs[i][0], r3[1] + sign * rs[i][1], r3[2] + sign * rs[i][2], r3[3] + sign * rs[i][3]};
            // Unit normals make the plane value a true distance, which drawCamera() compares with
            // a sphere's radius.
            float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
            if (len > 0) p = {p.a / len, p.b / len, p.c / len, p.d / len};
        }
}
} // namespace

// Gives the fog part of a program key: 0 for none, else 1 for linear, 2 for exponential or 3 for
// the remaining mode, shifted into place. It can be combined with the path and feature bits by OR.
unsigned GlRenderer::fogBits() {
    if (!RenderSettings::fog) return 0;
    unsigned mode = RenderSettings::fogMode == FogMode::Linear ? 1 : RenderSettings::fogMode == FogMode::Exponential ? 2 : 3;
    return mode << FogShift;
}

// Builds the key that meshProgram() turns into a shader. Features a material does not use stay out
// of the key, so materials with the same needs share a program. drawItems() reads the same bits to
// decide which textures to bind.
unsigned GlRenderer::variantFor(const Material& m, unsigned fog) const {
    unsigned v = fog;
    const bool lit = m.kind == MaterialKind::Opaque || m.kind == MaterialKind::Transparent;
    switch (m.kind) {
    case MaterialKind::Unlit:
    case MaterialKind::Additive: v |= PathUnlit; break;
    case MaterialKind::Water: v |= PathWater; break;
    default: v |= RenderSettings::renderingPath == RenderingPath::Forward ? PathPixelLit : PathVertexLit; break;
    }
    if (m.kind == MaterialKind::Additive) v |= VarAdditive;
    if (m.mainRenderTexture() || m.hasTexture("_MainTex")) v |= VarMainTex;
    if (lit && m.hasTexture("_Cube") && m.reflectivity > 0) v |= VarReflect;
    // Tested on the path already chosen, so highlights exist only for per-pixel lighting and a
    // glossiness above zero.
    if ((v & PathMask) == PathPixelLit && m.glossiness > 0) v |= VarSpec;
    return v;
}

// Draws one camera's view into the bound target: cull, sort, opaque objects, sky, skid marks,
// blended objects, particles. That order matters, since the blended stages mix with what is
// already there and do not write depth themselves.
void GlRenderer::drawCamera(const Camera& cam, bool targetHasDepth, RenderStats& stats) {
    Mat4 vp = cam.viewProjection();
    const bool sky = cam.clearFlags == CameraClearFlags::Skybox;
    // Without a depth buffer the sky goes first and everything covers it; with one it is drawn
    // after the opaque objects, only where they left the far plane showing.
    if (sky && !targetHasDepth) {
        Disable(GL_DEPTH_TEST);
        drawSky(cam, vp);
    }
    const unsigned fog = fogBits();
    Plane planes[6];
    frustumPlanes(vp, planes);
    Vector3 camPos = cam.transform().position();
    // These lists are members, so their storage is reused between cameras. Items refer to matrices
    // by index because models_ may move its contents while it grows.
    opaque_.clear();
    blended_.clear();
    models_.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!r->isActiveAndEnabled() || r->materialCount() == 0) continue;
        int layer = r->gameObject().layer();
        // The mask has 32 bits, so the layer is wrapped to 0..31 to keep the shift defined; layer
        // 33 would test bit 1.
        if (!(cam.cullingMask & (1u << (layer & 31)))) continue;
        Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertices.empty()) continue;
        Vector3 c;
        float rad;
        r->worldBounds(c, rad);
        float dist = Vector3::distance(c, camPos);
        // Measures to the near side of the bounding sphere: a centre 120 away with radius 30
        // passes a cull distance of 100, since its nearest point is at 90.
        bool visible = dist - rad <= cam.cullDistance(layer);
        // The sphere is rejected only when it lies wholly behind a plane. A centre 3 units outside
        // with radius 5 still reaches in and is kept.
        for (int i = 0; visible && i < 6; ++i)
            if (planes[i].a * c.x + planes[i].b * c.y + planes[i].c * c.z + planes[i].d < -rad) visible = false;
        if (!visible) {
            ++stats.culled;
            continue;
        }
        const Transform& t = r->transform();
        models_.push_back(Mat4::trs(t.position(), t.rotation(), t.lossyScale()));
        int mi = int(models_.size() - 1);
        auto& mats = r->sharedMaterials();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Submeshes beyond the material list reuse its last entry: with 2 materials, submeshes
            // 0 to 3 get 0, 1, 1, 1.
            Material* m = mats[std::min(size_t(s), mats.size() - 1)].get();
            if (!m) continue;
            // The distance goes in twice; the second copy is the group distance, which is replaced
            // below for opaque items.
            DrawItem it{mesh, m, mi, s, int(variantFor(*m, fog)), dist, dist};
            bool blend = m->kind == MaterialKind::Transparent || m->kind == MaterialKind::Additive ||
                         m->kind == MaterialKind::Water;
            (blend ? blended_ : opaque_).push_back(it);
        }
    }
    // Opaque in groups of one program and material (fewer state changes), nearest group first and
    // front to back inside a group, so hidden pixels fail the depth test before they are shaded.
    // Blended back to front.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
        if (a.program != b.program) return a.program < b.program;
        // Comparing addresses has no meaning beyond bringing equal materials together; the order
        // between materials is settled by the second sort.
        if (a.mat != b.mat) return a.mat < b.mat;
        return a.dist < b.dist;
    });
    // After the first sort the head of each run is its nearest item, and the whole run takes that
    // distance. Group A at 5 and 40 and group B at 10 and 12 get 5, 5, 10, 10, so A stays whole
    // and comes first.
    for (size_t i = 0, first = 0; i < opaque_.size(); ++i) {
        if (opaque_[i].mat != opaque_[first].mat || opaque_[i].program != opaque_[first].program) first = i;
        opaque_[i].groupDist = opaque_[first].dist;
    }
    // Has to be stable: members of a group tie on groupDist, and only stability keeps their
    // front-to-back order and stops groups at equal distance from mixing.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
        return a.groupDist < b.groupDist;
    });
    std::sort(blended_.begin(), blended_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.mat->renderQueue != b.mat->renderQueue) return a.mat->renderQueue < b.mat->renderQueue;
        // Farthest first, because blending depends on what is already on the target. Render queue
        // still outranks distance.
        return a.dist > b.dist;
    });
    Enable(GL_DEPTH_TEST);
    DepthFunc(GL_LEQUAL);
    DepthMask(GL_TRUE);
    Disable(GL_BLEND);
    drawItems(cam, vp, opaque_, stats);
    if (sky && targetHasDepth) drawSky(cam, vp);
    Enable(GL_DEPTH_TEST);
    drawSkidMarks(cam, vp);
    Enable(GL_BLEND);
    // Blended surfaces are still tested against opaque depth, but writing their own would hide
    // other blended things drawn later behind them.
    DepthMask(GL_FALSE);
    drawItems(cam, vp, blended_, stats);
    drawParticles(cam, vp, stats);
    DepthMask(GL_TRUE);
    Disable(GL_BLEND);
    Disable(GL_CULL_FACE);
}

// Draws items in the order given, changing program or material state only when it differs from the
// previous item. The caller chooses blending and depth state, and models_ must still hold the
// matrices the items index.
void GlRenderer::drawItems(const Camera& cam, const Mat4& vp, std::vector<DrawItem>& items, RenderStats& stats) {
    int curProg = -1;
    const Material* curMat = nullptr;
    const Program* prog = nullptr;
    for (auto& it : items) {
        if (it.program != curProg) {
            prog = meshProgram(unsigned(it.program));
            curProg = it.program;
            // Material uniforms live in the program, so after a switch they must be sent again
            // even if the next item has the same material.
            curMat = nullptr;
            if (prog) {
                UseProgram(prog->id);
                bindFrameUniforms(*prog, cam, vp);
            }
        }
        // The failed lookup is remembered through curProg, so following items with the same key
        // are skipped without asking again.
        if (!prog) continue;
        const Program& p = *prog;
        const Material& m = *it.mat;
        if (&m != curMat) {
            curMat = &m;
            bool additive = m.kind == MaterialKind::Additive;
            // Both factors are one, so additive colour is added whole and its alpha does not scale
            // it. For opaque items the setting has no effect, as blending is off.
            if (additive) BlendFunc(GL_ONE, GL_ONE);
            else BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            Color c = m.color, tint = m.hasColor("_TintColor") ? m.getColor("_TintColor") : Color::white();
            Uniform4f(p.color, c.r, c.g, c.b, c.a);
            Uniform4f(p.tint, tint.r, tint.g, tint.b, tint.a);
            Vector2 o = m.mainTextureOffset(), s = m.mainTextureScale();
            // Scale goes in the first two components and offset in the last two; 1, 1, 0, 0
            // therefore leaves coordinates unchanged, as the skid marks and particles use it.
            Uniform4f(p.mainST, s.x, s.y, o.x, o.y);
            Vector2 wave = m.textureOffset("_DistortTex");
            Uniform2f(p.waveOffset, wave.x, wave.y);
            bool cube = m.hasTexture("_Cube");
            Uniform1f(p.reflect, cube ? m.reflectivity : 0.0f);
            Uniform1f(p.gloss, m.glossiness);
            // Glossiness 0 to 1 maps to an exponent of 8 to 128; 0.5 gives 68, sent as about 98.1.
            // Dividing by ln 2 lets a base-2 exponential stand for a base-e one.
            Uniform1f(p.specPower, (8.0f + (128.0f - 8.0f) * m.glossiness) * 1.442695f); // exponent / ln 2
            if (it.program & VarMainTex) bindMainTexture(m, 0);
            if (it.program & VarReflect) bindTexture(m.texture("_Cube").get(), 1);
            if (m.doubleSided) Disable(GL_CULL_FACE);
            else Enable(GL_CULL_FACE);
        }
        const Mat4& model = models_[size_t(it.model)];
        Mat4 mvp = vp * model;
        UniformMatrix4fv(p.mvp, 1, GL_FALSE, mvp.m);
        UniformMatrix4fv(p.model, 1, GL_FALSE, model.m);
        // Normals: rotation divided by scale per axis (exact for translate-rotate-scale).
        float nm[9];
        // Each column of the model matrix is a rotation axis times its scale, so dividing by the
        // squared length leaves axis / scale. Scale 2 gives a squared length of 4, k = 0.25 and a
        // column of length 0.5. A collapsed axis gives zeros instead of a division by zero.
        for (int c = 0; c < 3; ++c) {
            float len2 = model.at(0, c) * model.at(0, c) + model.at(1, c) * model.at(1, c) + model.at(2, c) * model.at(2, c);
            float k = len2 > 1e-12f ? 1.0f / len2 : 0.0f;
            for (int r = 0; r < 3; ++r) nm[c * 3 + r] = model.at(r, c) * k;
        }
        UniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
        drawMeshSub(*it.mesh, it.sub);
        ++stats.drawCalls;
    }
}

// Draws the marks with the plain view-projection matrix, so their vertices are taken as world
// positions. Colour and tint are white, which leaves the vertex colours as they are.
void GlRenderer::drawSkidMarks(const Camera& cam, const Mat4& vp) {
    const Program* prog = meshProgram(PathUnlit | fogBits());
    if (!prog) return;
    const Program& p = *prog;
    bool any = false;
    for (SkidMarks* s : SkidMarks::all()) {
        if (!s->isActiveAndEnabled() || s->markCount() == 0) continue;
        // State is set on the first set of marks that has something to draw, so a scene without
        // marks changes nothing here or in the reset below.
        if (!any) {
            UseProgram(p.id);
            bindFrameUniforms(p, cam, vp);
            Enable(GL_BLEND);
            BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            DepthMask(GL_FALSE);
            Disable(GL_CULL_FACE);
            Uniform4f(p.color, 1, 1, 1, 1);
            Uniform4f(p.tint, 1, 1, 1, 1);
            Uniform4f(p.mainST, 1, 1, 0, 0);
            Mat4 id;
            UniformMatrix4fv(p.mvp, 1, GL_FALSE, vp.m);
            UniformMatrix4fv(p.model, 1, GL_FALSE, id.m);
            any = true;
        }
        drawMeshSub(s->mesh(), 0);
    }
    if (any) {
        DepthMask(GL_TRUE);
        Disable(GL_BLEND);
    }
}

// Expands each particle into a quad facing the camera and draws each system with one call.
// Blending is already on and depth writes off when drawCamera() calls this. Systems are drawn in
// list order, without sorting by distance.
void GlRenderer::drawParticles(const Camera& cam, const Mat4& vp, RenderStats& stats) {
    Quaternion cr = cam.transform().rotation();
    // The camera's own right and up axes span the quads, which is what turns them parallel to the
    // screen.
    Vector3 right = cr * Vector3::right(), up = cr * Vector3::up();
    const unsigned fog = fogBits();
    int bound = -1;
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!(cam.cullingMask & (1u << (ps->gameObject().layer() & 31)))) continue;
        bool add = ps->blend == ParticleBlend::Additive;
        const int variant = int(PathUnlit | fog | VarMainTex | (add ? VarAdditive : 0u));
        // Neighbouring systems with the same blend kind share the program setup. If a program is
        // not available, bound keeps its old value, which still matches the program in use.
        if (variant != bound) {
            const Program* prog = meshProgram(unsigned(variant));
            if (!prog) continue;
            const Program& p = *prog;
            UseProgram(p.id);
            bindFrameUniforms(p, cam, vp);
            Mat4 id;
            UniformMatrix4fv(p.mvp, 1, GL_FALSE, vp.m);
            UniformMatrix4fv(p.model, 1, GL_FALSE, id.m);
            Uniform4f(p.color, 1, 1, 1, 1);
            Uniform4f(p.tint, 1, 1, 1, 1);
            Uniform4f(p.mainST, 1, 1, 0, 0);
            Disable(GL_CULL_FACE);
            bound = variant;
        }
        BlendFunc(add ? GL_ONE : GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        if (ps->texture) bindTexture(ps->texture.get(), 0);
        else {
            ActiveTexture(GL_TEXTURE0);
            // Systems without a texture get the soft round sprite made for the flares, or plain
            // white if that does not exist.
            BindTexture(GL_TEXTURE_2D, flareTex_ ? flareTex_ : white_);
        }
        bool local = ps->simulationSpace == ParticleSpace::Local;
        const Transform& t = ps->transform();
        int n = ps->particleCount();
        scratch_.resize(size_t(n) * 4);
        const Particle* parts = ps->particles();
        for (int i = 0; i < n; ++i) {
            const Particle& q = parts[i];
            // Only the centre is transformed for local systems; the quad's size and angle are not
            // affected by the transform's scale or rotation.
            Vector3 c = local ? t.transformPoint(q.position) : q.position;
            float h = q.size * 0.5f;
            // Half the size is folded into the sine and cosine, so ax and ay reach from the centre
            // to the sides. Size 2 without rotation gives exactly the camera's right and up, a
            // quad 2 units wide.
            float rr = q.rotation * Mathf::Deg2Rad, cs = std::cos(rr) * h, sn = std::sin(rr) * h;
            Vector3 ax = right * cs + up * sn, ay = up * cs - right * sn;
            uint32_t col = q.color.toRGBA8();
            // The order is bottom left, top left, top right, bottom right; the uvs below and the
            // index pattern in drawDynamic() both rely on it.
            Vector3 corners[4] = {c - ax - ay, c - ax + ay, c + ax + ay, c + ax - ay};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k = 0; k < 4; ++k) {
                GpuVertex& v = scratch_[size_t(i) * 4 + size_t(k)];
                v.p[0] = corners[k].x; v.p[1] = corners[k].y; v.p[2] = corners[k].z;
                v.n[0] = 0; v.n[1] = 1; v.n[2] = 0;
                v.uv[0] = uvs[k][0]; v.uv[1] = uvs[k][1];
                // The packed colour has red in its lowest byte; shifting takes the channels apart
                // the same way on any byte order.
                v.c[0] = uint8_t(col); v.c[1] = uint8_t(col >> 8); v.c[2] = uint8_t(col >> 16); v.c[3] = uint8_t(col >> 24);
            }
        }
        drawDynamic(scratch_, size_t(n));
        stats.particles += n;
        ++stats.drawCalls;
    }
}

// Uploads quads as four vertices each and draws them with a shared index buffer. verts must hold
// at least quads * 4 entries. The vertex array is bound first because the index buffer binding
// below is stored in it.
void GlRenderer::drawDynamic(const std::vector<GpuVertex>& verts, size_t quads) {
    BindVertexArray(dynVao_);
    if (quads > dynQuads_) { // grows to the largest pool once, then stays
        size_t cap = std::max(quads, size_t(256));
        scratchIdx_.resize(cap * 6);
        // The indices depend only on the quad's number, so they are written once per growth: quad
        // 1 gets 4, 5, 6, 4, 6, 7.
        for (uint32_t i = 0; i < uint32_t(cap); ++i) {
            uint32_t b = i * 4;
            uint32_t* d = &scratchIdx_[size_t(i) * 6];
            d[0] = b; d[1] = b + 1; d[2] = b + 2; d[3] = b; d[4] = b + 2; d[5] = b + 3;
        }
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo_);
        BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cap * 6 * sizeof(uint32_t)), scratchIdx_.data(), GL_STATIC_DRAW);
        dynQuads_ = cap;
    }
    size_t bytes = quads * 4 * sizeof(GpuVertex);
    BindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    if (bytes > dynVboBytes_) {
        // Sized to match the index capacity: a first call with 10 quads reserves 256 quads, or
        // 1024 vertices, so small increases afterwards need no new storage.
        dynVboBytes_ = std::max(bytes, dynQuads_ * 4 * sizeof(GpuVertex));
        BufferData(GL_ARRAY_BUFFER, GLsizeiptr(dynVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts.data());
    // The null pointer is an offset: reading starts at the beginning of the bound index buffer.
    DrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
}

} // namespace sky
