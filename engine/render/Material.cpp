/*
 * Stores a material's named textures, offsets, scales, colours and floats in small vectors
 * searched by name. Setters overwrite a matching slot or add one, so a name occurs at most once
 * per list. Getters leave the material unchanged and return a default for an unknown name.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace sky {

Material::TexSlot* Material::slot(std::string_view name, bool create) {
    for (auto& s : textures_)
        if (s.name == name) return &s;
    if (!create) return nullptr;
    // The returned pointer aims into the vector and lasts only until another slot is added, so use
    // it at once, as the setters do.
    textures_.push_back({std::string(name), nullptr});
    return &textures_.back();
}

const Material::TexSlot* Material::slot(std::string_view name) const {
    for (auto& s : textures_)
        if (s.name == name) return &s;
    return nullptr;
}

void Material::setTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
    slot(name, true)->tex = std::move(t);
    ++revision_;
}

std::shared_ptr<Texture2D> Material::texture(std::string_view name) const {
    auto* s = slot(name);
    return s ? s->tex : nullptr;
}

bool Material::hasTexture(std::string_view name) const {
    auto* s = slot(name);
    // Setting an offset or scale also creates a slot, so a slot can exist with no texture in it.
    return s && s->tex;
}

void Material::setTextureOffset(std::string_view name, Vector2 o) { slot(name, true)->offset = o; }

Vector2 Material::textureOffset(std::string_view name) const {
    auto* s = slot(name);
    return s ? s->offset : Vector2{};
}

void Material::setTextureScale(std::string_view name, Vector2 sc) { slot(name, true)->scale = sc; }

Vector2 Material::textureScale(std::string_view name) const {
    auto* s = slot(name);
    return s ? s->scale : Vector2{1, 1};
}

void Material::setColor(std::string_view name, Color c) {
    // This name maps to the public field, so direct writes to it and calls here agree, and the
    // list never holds a second value.
    if (name == "_Color") {
        color = c;
        return;
    }
    for (auto& s : colors_)
        if (s.name == name) {
            s.value = c;
            return;
        }
    colors_.push_back({std::string(name), c});
}

Color Material::getColor(std::string_view name) const {
    if (name == "_Color") return color;
    for (auto& s : colors_)
        if (s.name == name) return s.value;
    // White leaves a colour unchanged when multiplied in, so an unset tint has no effect.
    return Color::white();
}

bool Material::hasColor(std::string_view name) const {
    if (name == "_Color") return true;
    for (auto& s : colors_)
        if (s.name == name) return true;
    return false;
}

void Material::setFloat(std::string_view name, float v) {
    for (auto& s : floats_)
        if (s.name == name) {
            s.value = v;
            return;
        }
    floats_.push_back({std::string(name), v});
}

float Material::getFloat(std::string_view name, float fallback) const {
    for (auto& s : floats_)
        if (s.name == name) return s.value;
    return fallback;
}

} // namespace sky
