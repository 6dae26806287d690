/*
 * Builds the screens' UI objects in layers: the simple builders make a child object with a placed
 * or stretched rectangle, the image and text builders put a graphic on such a node, and the styled
 * ones preset the sprite and flags. Most return the component rather than the object, so a caller
 * nests further elements through its gameObject(). Nothing is kept here between calls; the objects
 * belong to the scene.
 */
#include "content/screens/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace UiKit {

using namespace sky;

// Only here may the parent be null, which makes the canvas a root object; the other builders
// dereference theirs.
GameObject* canvas(const std::string& name, int sortOrder, GameObject* parent) {
    auto* g = GameObject::create(name, parent ? &parent->transform() : nullptr);
    auto* c = g->addComponent<Canvas>();
    c->sortOrder = sortOrder;
    c->matchMode = ScreenMatchMode::Expand;
    return g;
}

GameObject* node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* g = GameObject::create(name, &parent->transform());
    g->addComponent<UIRect>()->place(anchor, pos, size);
    return g;
}

GameObject* stretch(GameObject* parent, const std::string& name, float margin) {
    auto* g = GameObject::create(name, &parent->transform());
    g->addComponent<UIRect>()->stretch(margin, margin, margin, margin);
    return g;
}

Image* image(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
             const Sprite& sprite, Color color, bool sliced, float borderScale) {
    auto* img = node(parent, name, anchor, pos, size)->addComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    img->type = sliced ? ImageType::Sliced : ImageType::Simple;
    img->borderScale = borderScale;
    return img;
}

Image* panel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color color) {
    return image(parent, name, anchor, pos, size, ScreenArt::panel(), color, true, 0.5f);
}

Image* chip(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color color) {
    auto* i = image(parent, name, anchor, pos, size, ScreenArt::chip(), color, true, 0.5f);
    // Decoration must not catch the pointer meant for a control beneath it.
    i->raycastTarget = false;
    return i;
}

Image* icon(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, float size, ScreenArt::Icon which,
            Color color) {
    auto* i = image(parent, name, anchor, pos, {size, size}, Sprite::whole(ScreenArt::icon(which)), color, false);
    i->preserveAspect = true;
    i->raycastTarget = false;
    return i;
}

Text* text(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size,
           const std::string& value, float fontSize, TextAnchor align, Color color) {
    auto* t = node(parent, name, anchor, pos, size)->addComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    t->setText(value);
    return t;
}

// The face image and the Button sit on one object, with icon and label as its children.
// Icon::Count means no icon.
Button* button(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color face,
               const std::string& label, float fontSize, ScreenArt::Icon iconKind) {
    Image* img = image(parent, name, anchor, pos, size, ScreenArt::button(), face, true, 0.5f);
    auto* b = img->gameObject().addComponent<Button>();
    b->targetGraphic = img;
    GameObject* g = &img->gameObject();
    const bool withIcon = iconKind != ScreenArt::Icon::Count;
    // 55% of the height, capped at 34: a height of 40 gives 22, a height of 80 would give 44 and
    // is held at 34.
    const float iconSize = std::min(size.y * 0.55f, 34.0f);
    // An icon alone is centred and no "Text" child is made, so code looking for one finds nothing
    // here.
    if (withIcon && label.empty()) {
        icon(g, "Icon", C, {0, 2}, iconSize, iconKind);
        return b;
    }
    if (withIcon) icon(g, "Icon", L, {14, 2}, iconSize, iconKind);
    // With an icon the label shifts right and narrows to clear it. On a 200 x 40 button the icon
    // spans 14 to 36 from the left edge; the label is 154 wide, centred 15 right of the middle,
    // and so spans 38 to 192.
    auto* t = text(g, "Text", C, {withIcon ? iconSize * 0.5f + 4 : 0, 2}, {size.x - (withIcon ? iconSize + 24 : 12), size.y - 8},
                   label, fontSize);
    (void)t;
    return b;
}

} // namespace UiKit
