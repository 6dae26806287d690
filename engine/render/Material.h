#pragma once
// What a surface looks like: colour, main texture and named textures, offsets and tints, and the
// kind that picks the shader and blending. Materials are shared between renderers through
// shared_ptr; MeshRenderer::material() gives a renderer its own copy.
//   "_MainTex"   main texture and its offset/scale      "_Color"      main colour
//   "_TintColor" extra multiply (additive effects, tinted buttons)
//   "_Cube"      presence turns on the sky reflection (car bodies); a 2D texture there tints it
//   "_DistortTex", "_RefractionLayer"  offsets that water and glass read as wave scroll
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Texture2D;
class RenderTexture;

enum class MaterialKind {
    Opaque,      // lit by sun, ambient and fog
    Transparent, // lit, alpha-blended, drawn back to front after opaque
    Unlit,       // colour x texture, fogged
    Additive,    // unlit, added to what is behind (glows, flares, sparks)
    Water,       // animated waves, sky reflection with fresnel, alpha-blended
};

class Material {
public:
    explicit Material(std::string n = "Material", MaterialKind k = MaterialKind::Opaque) : name(std::move(n)), kind(k) {}
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    MaterialKind kind;
    Color color = Color::white();
    float reflectivity = 0.35f;  // strength of the "_Cube" reflection, 0..1
    float glossiness = 0.5f;     // highlight sharpness, 0..1 (per-pixel path)
    int renderQueue = 0;         // within a pass, lower draws first
    bool doubleSided = false;

    // ---- textures -----------------------------------------------------------------------
    std::shared_ptr<Texture2D> mainTexture() const { return texture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture2D> t) { setTexture("_MainTex", std::move(t)); }
    /// A render texture shown as the main texture (takes precedence over the 2D one).
    std::shared_ptr<RenderTexture> mainRenderTexture() const { return mainRT_; }
    void setMainTexture(std::shared_ptr<RenderTexture> rt) { mainRT_ = std::move(rt); }

    void setTexture(std::string_view name, std::shared_ptr<Texture2D> t);
    std::shared_ptr<Texture2D> texture(std::string_view name) const;
    /// True when the slot exists and holds a texture.
    bool hasTexture(std::string_view name) const;

    // ---- offsets and scales -------------------------------------------------------------
    Vector2 mainTextureOffset() const { return textureOffset("_MainTex"); }
    void setMainTextureOffset(Vector2 o) { setTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return textureScale("_MainTex"); }
    void setMainTextureScale(Vector2 s) { setTextureScale("_MainTex", s); }
    void setTextureOffset(std::string_view name, Vector2 o);
    Vector2 textureOffset(std::string_view name) const;
    void setTextureScale(std::string_view name, Vector2 s);
    Vector2 textureScale(std::string_view name) const;

    // ---- named colours and floats -------------------------------------------------------
    /// "_Color" is `color`; other names are stored ("_TintColor" defaults to white).
    void setColor(std::string_view name, Color c);
    Color getColor(std::string_view name) const;
    bool hasColor(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name, float fallback = 0) const;

    /// Bumped by every change the renderer might cache (sorting key, instancing checks).
    unsigned revision() const { return revision_; }

private:
    struct TexSlot { std::string name; std::shared_ptr<Texture2D> tex; Vector2 offset{0, 0}, scale{1, 1}; };
    struct ColorSlot { std::string name; Color value; };
    struct FloatSlot { std::string name; float value; };
    TexSlot* slot(std::string_view name, bool create);
    const TexSlot* slot(std::string_view name) const;

    std::vector<TexSlot> textures_;
    std::vector<ColorSlot> colors_;
    std::vector<FloatSlot> floats_;
    std::shared_ptr<RenderTexture> mainRT_;
    unsigned revision_ = 1;
};

} // namespace sky
