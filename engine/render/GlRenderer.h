#pragma once
// Internal to the render module: the OpenGL drawing behind RenderSystem. Owns the shader
// programs, uploads meshes and textures when their revision changes, keeps one framebuffer per
// render target, and draws cameras, particles, skid marks, flares and screen batches. Scratch
// buffers keep their capacity between frames, so a steady scene allocates nothing.
#include "engine/render/GlLoader.h"
#include "engine/render/Mat4.h"
#include "engine/render/RenderSystem.h"

#include <cstdint>
#include <vector>

namespace sky {

class Camera;
class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;
class Texture2D;

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    unsigned gen = 0;
};

class GlRenderer {
public:
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    bool ok() const { return ok_; }

    /// Makes sure the main target has this size.
    void resizeMain(int w, int h);
    const GpuTarget& mainTarget() const { return main_; }
    /// Draws every camera and the screen layer into the main target.
    void drawFrame(int w, int h, RenderStats& stats);
    /// Copies the main target to the window's back buffer.
    void blitToWindow(int w, int h);
    bool readTarget(const GpuTarget& t, int x, int y, int w, int h, Texture2D& dst);
    GpuTarget* targetFor(const RenderTexture& rt);

private:
    struct Program {
        GLuint id = 0;
        GLint mvp = -1, model = -1, normalMat = -1, mainST = -1, color = -1, tint = -1, ambient = -1,
              camPos = -1, reflect = -1, specPower = -1, gloss = -1, fogParams = -1, fogColor = -1,
              time = -1, waveOffset = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1, sunDir = -1,
              sunColor = -1, mainTex = -1, cubeTex = -1, invViewProj = -1, proj = -1, tex = -1, mask = -1;
    };
    // A mesh shader variant: the lighting path in the low two bits, then the fog mode and the
    // features a material turns on. The software rasteriser pays for every instruction of a
    // fragment shader on every pixel (both sides of a branch), so each material gets a shader
    // with only what it uses.
    enum MeshVariant : unsigned {
        PathVertexLit = 0, PathPixelLit = 1, PathUnlit = 2, PathWater = 3, PathMask = 3,
        FogShift = 2, FogMask = 3u << FogShift,
        VarMainTex = 1u << 4, VarReflect = 1u << 5, VarSpec = 1u << 6, VarAdditive = 1u << 7,
        VariantCount = 1u << 8,
    };
    struct DrawItem {
        Mesh* mesh;
        Material* mat;
        int model; // index into models_
        int sub;
        int program; // MeshVariant
        float dist;
        float groupDist; // nearest item of the same program and material (opaque ordering)
    };
    struct GpuVertex {
        float p[3], n[3], uv[2];
        uint8_t c[4];
    };
    /// The attribute layout of GpuVertex (0 position, 1 normal, 2 uv, 3 colour) for the bound
    /// vertex array and buffer.
    static void describeGpuVertex();
    enum ProgramId { ProgSky, ProgScreen, ProgCount };

    bool buildPrograms();
    /// The mesh program for a variant, compiled on first use (nullptr when it does not compile).
    const Program* meshProgram(unsigned variant);
    unsigned variantFor(const Material& m, unsigned fogBits) const;
    static unsigned fogBits();
    GLuint compile(const char* vs, const char* fs, const char* defines);
    void locate(Program& p);
    void bindFrameUniforms(const Program& p, const Camera& cam, const Mat4& vp);

    // resources (GlResources.cpp)
    void bindTexture(const Texture2D* t, int unit);
    void bindMainTexture(const Material& m, int unit);
    void uploadMesh(const Mesh& m);
    void drawMeshSub(const Mesh& m, int sub);
    bool makeTarget(GpuTarget& t, int w, int h, bool depth);
    void freeTarget(GpuTarget& t);

    void drawCamera(const Camera& cam, bool targetHasDepth, RenderStats& stats);
    void drawSky(const Camera& cam, const Mat4& vp);
    void drawItems(const Camera& cam, const Mat4& vp, std::vector<DrawItem>& items, RenderStats& stats);
    void drawParticles(const Camera& cam, const Mat4& vp, RenderStats& stats);
    void drawSkidMarks(const Camera& cam, const Mat4& vp);
    void drawFlares(const Camera& cam, int w, int h);
    void draw2D(int w, int h, RenderStats& stats);
    void makeSpriteTexture();
    void screenQuad(float cx, float cy, float half, uint32_t rgba);
    void drawDynamic(const std::vector<GpuVertex>& verts, size_t quads);

    bool ok_ = false, gles_ = false;
    Program progs_[ProgCount];
    Program meshProgs_[VariantCount];
    bool meshTried_[VariantCount] = {};
    GpuTarget main_;
    GLuint white_ = 0, flareTex_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0, dynIbo_ = 0;
    size_t dynVboBytes_ = 0, dynQuads_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0;
    size_t uiVboBytes_ = 0;
    std::vector<DrawItem> opaque_, blended_;
    std::vector<Mat4> models_;
    std::vector<GpuVertex> scratch_;
    std::vector<uint32_t> scratchIdx_;
    std::vector<float> ui_;
    std::vector<uint8_t> readBuf_;
};

} // namespace sky
