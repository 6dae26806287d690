// Triangles of images: fill amounts (horizontal, vertical, radial with origins and directions),
// 9-slice borders and preserved aspect.
#include "UITestSupport.h"

#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace sky::test {
namespace {

// The box starts inside out, so the first vertex sets every edge. With no vertices it stays
// inverted and the area stays 0.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
    float area = 0;
};

Bounds measure(const std::vector<Vertex2D>& v) {
    Bounds b;
    for (auto& p : v) {
        b.x0 = std::min(b.x0, p.x); b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y); b.y1 = std::max(b.y1, p.y);
        b.u0 = std::min(b.u0, p.u); b.u1 = std::max(b.u1, p.u);
        b.v0 = std::min(b.v0, p.v); b.v1 = std::max(b.v1, p.v);
    }
    // Each triangle adds half the absolute cross product of two edges, so winding does not matter.
    // Overlapping triangles count twice, which lets the area expose overlaps and gaps that the
    // bounds alone would miss.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        b.area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                           (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
    return b;
}

TEST(ImageGeometry, FillAmountsCoverTheRightPart) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect box;    // expected bounds in the 100 x 50 rectangle
        float area;
        const char* why;
    };
    // Y grows upwards, so Bottom starts at 0 and Top ends at 50. Radial amounts follow the
    // rectangle's shape, not true angles: an eighth from the top ends exactly at the corner and
    // covers half of the 50 x 25 quadrant, 625. A true 45 degrees would meet the top edge at x =
    // 75 instead.
    const Case cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, {0, 0, 25, 50}, 1250, "from the left"},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, {75, 0, 25, 50}, 1250, "from the right"},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, {0, 0, 100, 25}, 2500, "from the bottom"},
        {FillMethod::Vertical, FillOrigin::Top, true, 0.5f, {0, 25, 100, 25}, 2500, "from the top"},
        {FillMethod::Radial360, FillOrigin::RadialTop, true, 0.25f, {50, 25, 50, 25}, 1250, "quarter from the top, clockwise"},
        {FillMethod::Radial360, FillOrigin::RadialTop, true, 0.125f, {50, 25, 50, 25}, 625, "an eighth reaches the corner"},
        {FillMethod::Radial360, FillOrigin::RadialBottom, true, 0.5f, {0, 0, 50, 50}, 2500, "half from the bottom, clockwise"},
        {FillMethod::Radial360, FillOrigin::RadialBottom, false, 0.5f, {50, 0, 50, 50}, 2500, "half, counter-clockwise"},
        {FillMethod::Radial360, FillOrigin::RadialLeft, true, 0.75f, {0, 0, 100, 50}, 3750, "three quarters"},
    };
    for (const Case& c : cases) {
        Image img;
        img.type = ImageType::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        std::vector<Vertex2D> v;
        img.buildGeometry(Rect(0, 0, 100, 50), 1, 0xFFFFFFFF, v);
        Bounds b = measure(v);
        EXPECT_NEAR(b.x0, c.box.x, 1e-3) << c.why;
        EXPECT_NEAR(b.x1, c.box.xMax(), 1e-3) << c.why;
        EXPECT_NEAR(b.y0, c.box.y, 1e-3) << c.why;
        EXPECT_NEAR(b.y1, c.box.yMax(), 1e-3) << c.why;
        // Bounds and area are needed together: the quarter and the eighth share one box, and only
        // 1250 against 625 tells them apart.
        EXPECT_NEAR(b.area, c.area, 0.5) << c.why;
        // Without a sprite the texture coordinates follow the positions over 0..1.
        EXPECT_NEAR(b.u0, c.box.x / 100, 1e-4) << c.why;
        EXPECT_NEAR(b.u1, c.box.xMax() / 100, 1e-4) << c.why;
    }
}

TEST(ImageGeometry, EmptyAndFullFillsAndSpriteSubRect) {
    Image img;
    img.type = ImageType::Filled;
    img.fillAmount = 0;
    std::vector<Vertex2D> v;
    img.buildGeometry(Rect(0, 0, 100, 50), 1, 0xFFFFFFFF, v);
    EXPECT_TRUE(v.empty());
    img.fillAmount = 1.5f; // clamped
    img.buildGeometry(Rect(0, 0, 100, 50), 1, 0xFFFFFFFF, v);
    // An amount of 1.5 counts as 1, which gives the whole rectangle as one quad of two triangles.
    EXPECT_EQ(v.size(), 6u);

    auto tex = std::make_shared<Texture2D>(64, 32);
    Image sub;
    // In the 64 x 32 texture this rectangle spans u 16/64 to 48/64 and v 8/32 to 24/32, both 0.25
    // to 0.75. A half fill from the left stops at u = 0.25 + 0.5 x 0.5 = 0.5 and leaves v whole.
    sub.sprite = Sprite{tex, Rect(16, 8, 32, 16)};
    sub.type = ImageType::Filled;
    sub.fillAmount = 0.5f;
    // The six vertices of the full fill are still in v and must not enter the bounds measured
    // next.
    v.clear();
    sub.buildGeometry(Rect(0, 0, 100, 50), 1, 0xFFFFFFFF, v);
    Bounds b = measure(v);
    EXPECT_FLOAT_EQ(b.u0, 0.25f);
    EXPECT_FLOAT_EQ(b.u1, 0.5f) << "half of the sub-rectangle 0.25..0.75";
    EXPECT_FLOAT_EQ(b.v0, 0.25f);
    EXPECT_FLOAT_EQ(b.v1, 0.75f);
}

TEST(ImageGeometry, SlicedKeepsBordersAndPreserveAspectCentres) {
    auto tex = std::make_shared<Texture2D>(32, 32);
    Image panel;
    panel.sprite = Sprite{tex, {}, 8, 8, 8, 8};
    panel.type = ImageType::Sliced;
    std::vector<Vertex2D> v;
    panel.buildGeometry(Rect(0, 0, 200, 100), 2, 0xFFFFFFFF, v); // canvas scale 2: 16 px borders
    // Nine patches, each a quad of 6 vertices.
    EXPECT_EQ(v.size(), 9u * 6u);
    std::vector<float> xs;
    // Reduces all vertices to their distinct x positions, the column edges: 0, the 16 px border,
    // 200 - 16 = 184, and 200. Sorting comes first because std::unique drops only neighbouring
    // duplicates.
    for (auto& p : v) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{0, 16, 184, 200}));
    EXPECT_FLOAT_EQ(measure(v).area, 200 * 100);

    v.clear();
    // Two borders of 16 px need 32 but the element is 20 wide, so they have to give way rather
    // than stick out on the right.
    panel.buildGeometry(Rect(0, 0, 20, 100), 2, 0xFFFFFFFF, v); // borders wider than the element
    for (auto& p : v) EXPECT_LE(p.x, 20);

    Image pic;
    pic.sprite = Sprite::whole(tex);
    pic.preserveAspect = true;
    v.clear();
    // The square picture is limited by the height of 100, so it becomes 100 wide and is centred
    // with 50 left over on each side.
    pic.buildGeometry(Rect(0, 0, 200, 100), 1, 0xFFFFFFFF, v);
    Bounds b = measure(v);
    EXPECT_FLOAT_EQ(b.x0, 50);
    EXPECT_FLOAT_EQ(b.x1, 150);
}

} // namespace
} // namespace sky::test
