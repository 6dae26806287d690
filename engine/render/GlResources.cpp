// GPU resources of GlRenderer: shader programs, texture and mesh uploads, framebuffers.
#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"

#include <string>

namespace sky {

using namespace gl;

// Keeps the GPU side of textures, meshes and render textures in step with their CPU sources, and
// builds the shader programs that draw them. Each source carries a GpuState holding its GL names,
// the context generation that made them and, for textures and meshes, the last revision uploaded.
// Binding or drawing a resource brings that state up to date: it is created anew when missing or
// from a dead context, and refilled when the revision differs. State is handed to setGpu with a
// deleter that calls GL only while its generation is alive.
struct Texture2D::GpuState {
    GLuint id = 0;
    unsigned revision = 0, gen = 0;
    unsigned filterRevision = 0; // QualitySettings::filterRevision() when the filter was last set
    int w = 0, h = 0;            // storage allocated on the GPU (0: none yet)
    bool rgba = false, mips = false;
};
struct Mesh::GpuState {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Starts at 0 and is compared with the mesh's revision(), so the first upload relies on that
    // being non-zero.
    unsigned revision = 0, gen = 0;
    size_t vboBytes = 0, iboBytes = 0;
    // Counted in indices, not bytes; drawMeshSub multiplies by the index size to get the buffer
    // offset.
    std::vector<std::pair<size_t, size_t>> subs; // first index, count
};
struct RenderTexture::GpuState {
    GpuTarget target;
};

RenderTexture::~RenderTexture() = default;

bool RenderTexture::readPixels(Texture2D& dst, int x, int y) const {
    RenderSystem* rs = RenderSystem::instance();
    if (!rs || !rs->hasGpu()) {
        LOG_WARN("render: readPixels needs a GPU renderer; texture left unchanged");
        return false;
    }
    return rs->readPixels(*this, dst, x, y);
}

namespace {
// Deleter for a texture's state. GL names mean nothing once their context is gone, and the same
// number may name another object in a new one, so they are deleted only for a live generation. The
// struct itself is freed either way.
void freeTex(Texture2D::GpuState* s) {
    if (s && GlContext::alive(s->gen)) DeleteTextures(1, &s->id);
    delete s;
}
void freeMesh(Mesh::GpuState* s) {
    if (s && GlContext::alive(s->gen)) {
        DeleteVertexArrays(1, &s->vao);
        DeleteBuffers(1, &s->vbo);
        DeleteBuffers(1, &s->ibo);
    }
    delete s;
}
// A state left behind by a failed makeTarget, or one without depth, holds zero names here; GL
// ignores zero in these delete calls.
void freeRT(RenderTexture::GpuState* s) {
    if (s && GlContext::alive(s->target.gen)) {
        DeleteFramebuffers(1, &s->target.fbo);
        DeleteTextures(1, &s->target.color);
        DeleteRenderbuffers(1, &s->target.depth);
    }
    delete s;
}
} // namespace

// Builds one program from a vertex and a fragment source, with the API prefix and the defines
// placed ahead of both. Returns 0 after logging when a stage or the link fails.
GLuint GlRenderer::compile(const char* vs, const char* fs, const char* defines) {
    std::string pre = shaders::prefix(gles_ ? shaders::Api::GLES : shaders::Api::Desktop) + defines;
    auto stage = [&](GLenum type, const char* src) -> GLuint {
        GLuint s = CreateShader(type);
        // Passed as two strings that GL joins in order, so the defines are already set when the
        // source's #if tests are read.
        const char* parts[2] = {pre.c_str(), src};
        ShaderSource(s, 2, parts, nullptr);
        CompileShader(s);
        GLint okv = 0;
        GetShaderiv(s, GL_COMPILE_STATUS, &okv);
        if (!okv) {
            char log[2048];
            GetShaderInfoLog(s, sizeof log, nullptr, log);
            LOG_ERROR("render: shader compile failed (" << defines << "): " << log);
            DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    GLuint p = CreateProgram();
    AttachShader(p, v);
    AttachShader(p, f);
    LinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so the
    // caller has just one name to look after.
    DeleteShader(v);
    DeleteShader(f);
    GLint okv = 0;
    GetProgramiv(p, GL_LINK_STATUS, &okv);
    if (!okv) {
        char log[2048];
        GetProgramInfoLog(p, sizeof log, nullptr, log);
        LOG_ERROR("render: shader link failed: " << log);
        DeleteProgram(p);
        return 0;
    }
    return p;
}

void GlRenderer::describeGpuVertex() {
    const auto stride = GLsizei(sizeof(GpuVertex));
    EnableVertexAttribArray(0);
    // With a buffer bound, the pointer argument is a byte offset into it. That buffer is recorded
    // in the vertex array, so it must be the right one at this moment.
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, p)));
    EnableVertexAttribArray(1);
    VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, n)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    EnableVertexAttribArray(3);
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 0 as 0.0.
    VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, c)));
}

// Looks up every uniform by name; one that the program does not use gets -1, which GL's uniform
// setters ignore. Leaves the program current.
void GlRenderer::locate(Program& p) {
    auto u = [&](const char* n) { return GetUniformLocation(p.id, n); };
    p.mvp = u("uMVP"); p.model = u("uModel"); p.normalMat = u("uNormalMat"); p.mainST = u("uMainST");
    p.color = u("uColor"); p.tint = u("uTint"); p.ambient = u("uAmbient"); p.camPos = u("uCamPos");
    p.reflect = u("uReflect"); p.specPower = u("uSpecPower"); p.gloss = u("uGloss");
    p.fogParams = u("uFogParams"); p.fogColor = u("uFogColor");
    p.time = u("uTime"); p.waveOffset = u("uWaveOffset");
    p.skyTop = u("uSkyTop"); p.skyHorizon = u("uSkyHorizon");
    p.skyBottom = u("uSkyBottom"); p.sunDir = u("uSunDir"); p.sunColor = u("uSunColor");
    p.mainTex = u("uMainTex"); p.cubeTex = u("uCubeTex"); p.invViewProj = u("uInvViewProj");
    p.proj = u("uProj"); p.tex = u("uTex"); p.mask = u("uMask");
    // Uniform1i writes to the current program. The sampler units are kept in the program, so
    // setting them once here is enough: 0 for uMainTex and uTex, 1 for uCubeTex.
    UseProgram(p.id);
    if (p.mainTex >= 0) Uniform1i(p.mainTex, 0);
    if (p.cubeTex >= 0) Uniform1i(p.cubeTex, 1);
    if (p.tex >= 0) Uniform1i(p.tex, 0);
}

bool GlRenderer::buildPrograms() {
    struct Def { ProgramId id; const char* vs; const char* fs; const char* defines; };
    const Def defs[] = {
        {ProgSky, shaders::SkyVertex, shaders::SkyFragment, ""},
        {ProgScreen, shaders::ScreenVertex, shaders::ScreenFragment, ""},
    };
    for (auto& d : defs) {
        progs_[d.id].id = compile(d.vs, d.fs, d.defines);
        if (!progs_[d.id].id) return false;
        locate(progs_[d.id]);
    }
    // Mesh variants compile on first use; this one proves the mesh shader builds at all.
    return meshProgram(PathUnlit) != nullptr;
}

const GlRenderer::Program* GlRenderer::meshProgram(unsigned variant) {
    // Keeps the index within meshProgs_, 0 to 255.
    variant &= VariantCount - 1;
    Program& p = meshProgs_[variant];
    // A variant that failed once keeps id 0 and is not compiled again, so a broken shader costs
    // one attempt and one log entry rather than one per draw.
    if (meshTried_[variant]) return p.id ? &p : nullptr;
    meshTried_[variant] = true;
    // Indexed by the low two bits, so the order must match the Path values of MeshVariant. Variant
    // 25 (1 + 8 + 16), for example, gives PER_PIXEL, FOG_MODE 2 and MAIN_TEX.
    static const char* const paths[] = {"", "#define PER_PIXEL 1\n", "#define UNLIT 1\n", "#define WATER 1\n"};
    std::string defines = paths[variant & PathMask];
    defines += "#define FOG_MODE " + std::to_string((variant & FogMask) >> FogShift) + "\n";
    if (variant & VarMainTex) defines += "#define MAIN_TEX 1\n";
    if (variant & VarReflect) defines += "#define REFLECT 1\n";
    if (variant & VarSpec) defines += "#define SPEC 1\n";
    if (variant & VarAdditive) defines += "#define ADDITIVE 1\n";
    p.id = compile(shaders::MeshVertex, shaders::MeshFragment, defines.c_str());
    if (!p.id) return nullptr;
    locate(p);
    return &p;
}

// Binds t to the unit, creating or refreshing its GPU copy first. A null or empty texture binds
// white_ instead and gets no state of its own.
void GlRenderer::bindTexture(const Texture2D* t, int unit) {
    ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    if (!t || t->width() == 0 || t->height() == 0) {
        BindTexture(GL_TEXTURE_2D, white_);
        return;
    }
    auto* s = t->gpu();
    if (!s || !GlContext::alive(s->gen)) {
        // Revision, size and filterRevision start at 0, so the first upload takes the TexImage2D
        // path and allocates storage.
        t->setGpu({new Texture2D::GpuState{0, 0, GlContext::generation()}, freeTex});
        s = t->gpu();
        GenTextures(1, &s->id);
    }
    BindTexture(GL_TEXTURE_2D, s->id);
    const bool upload = s->revision != t->revision();
    // The usual case: neither the pixels nor the global filter setting changed. The texture's own
    // filter and wrap fields are not compared, so a change to them alone takes effect only when
    // one of the two revisions moves.
    if (!upload && s->filterRevision == QualitySettings::filterRevision()) return;
    const FilterMode filter = QualitySettings::effectiveFilter(t->filter);
    // Decided from the texture's own filter, not the effective one, so a change in QualitySettings
    // needs new parameters but no new upload.
    bool mips = t->mipmaps && t->filter != FilterMode::Point;
    if (upload) {
        s->revision = t->revision();
        // Rows are tightly packed. With GL's default alignment of 4, an RGB row 5 pixels wide
        // would be read as 16 bytes instead of 15, and each following row would shift.
        PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        bool rgba = t->format() == TextureFormat::RGBA32;
        // Same storage: overwrite it (glyph atlases change often; a new allocation each time
        // costs time and leaves the heap fragmented).
        if (s->w == t->width() && s->h == t->height() && s->rgba == rgba && s->mips == mips) {
            TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                          t->data());
        } else {
            TexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, t->width(), t->height(), 0,
                       rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, t->data());
            s->w = t->width();
            s->h = t->height();
            s->rgba = rgba;
            s->mips = mips;
        }
        // Builds the smaller levels from level 0, so it must follow the upload.
        if (mips) GenerateMipmap(GL_TEXTURE_2D);
    }
    s->filterRevision = QualitySettings::filterRevision();
    GLint mag = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture without its full set of levels makes it incomplete and unusable
    // for sampling, hence the plain GL_LINEAR when there are no mips.
    GLint min = filter == FilterMode::Point ? GL_NEAREST
              : !mips                        ? GL_LINEAR
              : filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    GLint wrap = t->wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// A render texture takes precedence over the ordinary main texture; if its target cannot be made,
// the ordinary one is used.
void GlRenderer::bindMainTexture(const Material& m, int unit) {
    if (auto rt = m.mainRenderTexture()) {
        if (GpuTarget* t = targetFor(*rt)) {
            ActiveTexture(GLenum(GL_TEXTURE0 + unit));
            BindTexture(GL_TEXTURE_2D, t->color);
            return;
        }
    }
    bindTexture(m.mainTexture().get(), unit);
}

// Brings the mesh's buffers up to date and leaves its vertex array bound, which drawMeshSub relies
// on.
void GlRenderer::uploadMesh(const Mesh& m) {
    auto* s = m.gpu();
    if (!s || !GlContext::alive(s->gen)) {
        m.setGpu({new Mesh::GpuState{}, freeMesh});
        s = m.gpu();
        s->gen = GlContext::generation();
        GenVertexArrays(1, &s->vao);
        GenBuffers(1, &s->vbo);
        GenBuffers(1, &s->ibo);
        BindVertexArray(s->vao);
        BindBuffer(GL_ARRAY_BUFFER, s->vbo);
        // The index buffer binding is stored in the bound vertex array, so binding that array
        // later brings it back. The GL_ARRAY_BUFFER binding is not.
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
        describeGpuVertex();
    }
    BindVertexArray(s->vao);
    if (s->revision == m.revision()) return;
    s->revision = m.revision();
    size_t n = m.vertices.size();
    scratch_.resize(n);
    // An attribute array counts only if it has one entry per vertex; otherwise each vertex gets
    // the default: an up normal, zero uv or opaque white.
    bool hasN = m.normals.size() == n, hasUv = m.uv.size() == n, hasC = m.colors.size() == n;
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = scratch_[i];
        v.p[0] = m.vertices[i].x; v.p[1] = m.vertices[i].y; v.p[2] = m.vertices[i].z;
        Vector3 nn = hasN ? m.normals[i] : Vector3::up();
        v.n[0] = nn.x; v.n[1] = nn.y; v.n[2] = nn.z;
        Vector2 uv = hasUv ? m.uv[i] : Vector2{};
        v.uv[0] = uv.x; v.uv[1] = uv.y;
        uint32_t c = hasC ? m.colors[i].toRGBA8() : 0xffffffffu;
        // Red is the lowest byte: 0xff0000ff is stored as 255, 0, 0, 255, opaque red.
        v.c[0] = uint8_t(c); v.c[1] = uint8_t(c >> 8); v.c[2] = uint8_t(c >> 16); v.c[3] = uint8_t(c >> 24); // 0xAABBGGRR
    }
    scratchIdx_.clear();
    s->subs.clear();
    for (int i = 0; i < m.subMeshCount(); ++i) {
        auto& t = m.triangles(i);
        // All sub-meshes share one index buffer, end to end. Sizes 6 and 3 give {0, 6} and {6, 3},
        // so the second is drawn from byte 24.
        s->subs.push_back({scratchIdx_.size(), t.size()});
        scratchIdx_.insert(scratchIdx_.end(), t.begin(), t.end());
    }
    // Needed on every upload, since binding the vertex array does not restore this binding. The
    // index buffer needs no such call.
    BindBuffer(GL_ARRAY_BUFFER, s->vbo);
    size_t vb = n * sizeof(GpuVertex), ib = scratchIdx_.size() * sizeof(uint32_t);
    // Same size: update in place (skid marks change every frame); else reallocate.
    if (vb == s->vboBytes && vb > 0) BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), scratch_.data());
    else BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb), scratch_.data(), GL_DYNAMIC_DRAW);
    s->vboBytes = vb;
    if (ib != s->iboBytes) BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ib), scratchIdx_.data(), GL_STATIC_DRAW);
    else if (ib > 0) BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), scratchIdx_.data());
    s->iboBytes = ib;
}

void GlRenderer::drawMeshSub(const Mesh& m, int sub) {
    // Must come before subs is read, because the upload creates the state and fills that list.
    uploadMesh(m);
    auto* s = m.gpu();
    if (sub < 0 || size_t(sub) >= s->subs.size() || s->subs[size_t(sub)].second == 0) return;
    DrawElements(GL_TRIANGLES, GLsizei(s->subs[size_t(sub)].second), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(s->subs[size_t(sub)].first * sizeof(uint32_t)));
}

// Replaces whatever t held with a new framebuffer of the given size. On success t.fbo stays bound;
// on failure t is reset to zeros.
bool GlRenderer::makeTarget(GpuTarget& t, int w, int h, bool depth) {
    freeTarget(t);
    t.w = w; t.h = h; t.gen = GlContext::generation();
    GenFramebuffers(1, &t.fbo);
    BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    GenTextures(1, &t.color);
    BindTexture(GL_TEXTURE_2D, t.color);
    // Allocates storage only; the pixels are undefined until something is drawn or cleared.
    TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, and this texture has a single level.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        GenRenderbuffers(1, &t.depth);
        BindRenderbuffer(GL_RENDERBUFFER, t.depth);
        RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    GLenum st = CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (st != GL_FRAMEBUFFER_COMPLETE) {
        LOG_ERROR("render: framebuffer " << w << "x" << h << " incomplete (0x" << std::hex << st << ")");
        freeTarget(t);
        return false;
    }
    return true;
}

void GlRenderer::freeTarget(GpuTarget& t) {
    if (GlContext::alive(t.gen)) {
        if (t.fbo) DeleteFramebuffers(1, &t.fbo);
        if (t.color) DeleteTextures(1, &t.color);
        if (t.depth) DeleteRenderbuffers(1, &t.depth);
    }
    // Forgets the names even when the context is gone and nothing was deleted, so a second call
    // does nothing.
    t = {};
}

// Returns the framebuffer behind rt, remaking it when the context or the size has changed; nullptr
// for an empty size or a failed build. After a failure the stored size is 0, so the next call
// tries again.
GpuTarget* GlRenderer::targetFor(const RenderTexture& rt) {
    auto* s = rt.gpu();
    if (s && GlContext::alive(s->target.gen) && s->target.w == rt.width() && s->target.h == rt.height())
        return &s->target;
    if (rt.width() <= 0 || rt.height() <= 0) return nullptr;
    rt.setGpu({new RenderTexture::GpuState{}, freeRT});
    s = rt.gpu();
    if (!makeTarget(s->target, rt.width(), rt.height(), rt.hasDepth())) return nullptr;
    return &s->target;
}

// Copies a rectangle of the target into dst, with (x, y) landing on dst's (0, 0). Returns false,
// leaving dst untouched, when nothing overlaps the target. Otherwise the target stays bound for
// reading.
bool GlRenderer::readTarget(const GpuTarget& t, int x, int y, int w, int h, Texture2D& dst) {
    if (!t.fbo || w <= 0 || h <= 0) return false;
    // Clip the read to the target; pixels outside stay as they were in dst.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // With x = -2, w = 5 and a target 10 wide, x0 is 0 and x1 is 3; the three columns read go to
    // dst columns 2 to 4.
    int x1 = std::min(x + w, t.w), y1 = std::min(y + h, t.h);
    if (x1 <= x0 || y1 <= y0) return false;
    BindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    PixelStorei(GL_PACK_ALIGNMENT, 1);
    int rw = x1 - x0, rh = y1 - y0;
    readBuf_.resize(size_t(rw) * size_t(rh) * 4);
    ReadPixels(x0, y0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, readBuf_.data());
    int ch = dst.channels();
    for (int yy = 0; yy < rh; ++yy) {
        int dy = y0 - y + yy;
        // dst may be smaller than the rectangle asked for; what falls outside it is dropped.
        if (dy < 0 || dy >= dst.height()) continue;
        for (int xx = 0; xx < rw; ++xx) {
            int dx = x0 - x + xx;
            if (dx < 0 || dx >= dst.width()) continue;
            const uint8_t* src = &readBuf_[(size_t(yy) * size_t(rw) + size_t(xx)) * 4];
            uint8_t* d = dst.data() + (size_t(dy) * size_t(dst.width()) + size_t(dx)) * size_t(ch);
            d[0] = src[0]; d[1] = src[1]; d[2] = src[2];
            // The read is always RGBA; a three-channel dst simply loses the alpha.
            if (ch == 4) d[3] = src[3];
        }
    }
    dst.apply();
    return true;
}

} // namespace sky
