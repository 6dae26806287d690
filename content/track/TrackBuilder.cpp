#include "content/track/TrackBuilder.h"

#include "content/track/TrackGlass.h"
#include "content/track/TrackProps.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderInterpolation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace track {

namespace {

using sky::Color;
using sky::GameObject;
using sky::Vector3;

constexpr float kRoadThickness = 0.8f;
constexpr float kRailHeight = 1.1f;
constexpr float kSeabed = -30.0f;
constexpr float kPillarSpacing = 48.0f;
/// Road behind the start line: the car's spawn point stands on the line, so its rear wheels (and
/// a driver who reverses) need ground behind it; a wall closes the end.
constexpr float kStartApron = 30.0f;

void addMesh(GameObject* go, std::shared_ptr<sky::Mesh> mesh, std::vector<std::shared_ptr<sky::Material>> mats) {
    go->addComponent<sky::MeshFilter>()->mesh = std::move(mesh);
    go->addComponent<sky::MeshRenderer>()->setSharedMaterials(std::move(mats));
}

std::shared_ptr<sky::Material> flat(const char* name, Color c, sky::MaterialKind kind = sky::MaterialKind::Opaque) {
    auto m = std::make_shared<sky::Material>(name, kind);
    m->color = c;
    return m;
}

void appendCollision(sky::CollisionMesh& out, const sky::Mesh& mesh, Vector3 offset = {}) {
    const int base = int(out.vertices.size());
    for (const Vector3& v : mesh.vertices) out.vertices.push_back(v + offset);
    for (uint32_t i : mesh.allTriangles()) out.triangles.push_back(base + int(i));
}

/// Samples along one edge of a piece: a strip `width` wide whose top is `height` above the road.
std::vector<sky::TrackSample> edgeSamples(const std::vector<sky::TrackSample>& road, float side, float width,
                                          float height) {
    std::vector<sky::TrackSample> out;
    for (size_t i = 0; i < road.size(); ++i) {
        const Vector3 prev = road[i > 0 ? i - 1 : i].position;
        const Vector3 next = road[i + 1 < road.size() ? i + 1 : i].position;
        const Vector3 fwd = (next - prev).normalized();
        const sky::Quaternion bank = sky::Quaternion::angleAxis(-road[i].banking, fwd);
        const Vector3 right = bank * Vector3::cross(Vector3::up(), fwd).normalized();
        const Vector3 up = Vector3::cross(fwd, right).normalized();
        sky::TrackSample s = road[i];
        s.position = road[i].position + right * (side * (road[i].width * 0.5f + width * 0.5f)) + up * height;
        s.width = width;
        out.push_back(s);
    }
    return out;
}

/// A half tube over a stretch of road, its faces turned to be seen from inside or from outside.
std::shared_ptr<sky::Mesh> tube(const std::vector<sky::TrackSample>& road, float radius, bool inside) {
    auto mesh = std::make_shared<sky::Mesh>("TunnelTube");
    constexpr int kRing = 18;
    for (size_t i = 0; i < road.size(); ++i) {
        const Vector3 prev = road[i > 0 ? i - 1 : i].position;
        const Vector3 next = road[i + 1 < road.size() ? i + 1 : i].position;
        const Vector3 fwd = (next - prev).normalized();
        const Vector3 right = Vector3::cross(Vector3::up(), fwd).normalized();
        for (int k = 0; k <= kRing; ++k) {
            const float a = sky::Mathf::PI * float(k) / kRing;
            const Vector3 dir = right * std::cos(a) + Vector3::up() * std::sin(a);
            mesh->vertices.push_back(road[i].position + dir * radius);
            mesh->normals.push_back(inside ? dir * -1.0f : dir);
            mesh->uv.push_back({float(k) / kRing, float(i) * 0.1f});
        }
    }
    std::vector<uint32_t> tris;
    const auto& v = mesh->vertices;
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The engine draws a triangle whose (b - a) × (c - a) points the way its face looks.
        if (Vector3::dot(Vector3::cross(v[b] - v[a], v[c] - v[a]), mesh->normals[a]) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    for (uint32_t i = 0; i + 1 < road.size(); ++i)
        for (uint32_t k = 0; k < kRing; ++k) {
            const uint32_t a = i * (kRing + 1) + k, b = a + 1, c = a + kRing + 1, d = c + 1;
            tri(a, c, b);
            tri(b, c, d);
        }
    mesh->setTriangles(std::move(tris));
    mesh->markModified();
    return mesh;
}

GameObject* part(const char* name, GameObject* parent, std::shared_ptr<sky::Mesh> mesh,
                 std::vector<std::shared_ptr<sky::Material>> mats) {
    GameObject* go = GameObject::create(name, &parent->transform());
    go->setLayer(kGroundLayer);
    addMesh(go, std::move(mesh), std::move(mats));
    return go;
}

/// A solid bed `halfWidth` either side of the road's centre, its top just under the road surface
/// and its sides going `depth` down.
std::shared_ptr<sky::Mesh> bed(const std::vector<sky::TrackSample>& road, float halfWidth, float depth) {
    std::vector<sky::TrackSample> out;
    for (const auto& smp : road) out.push_back({smp.position - Vector3{0, 0.05f, 0}, halfWidth * 2, 0});
    return sky::MeshBuilder::trackPiece(out, depth);
}

/// A wall across the road's end at `end` (the road's centre, heading along the road), adding to
/// the course's collision. `stripes`: a crash wall faced with red and white boards.
void addEndWall(GameObject* parent, sky::CollisionMesh& collision, Vector3 end, float heading, float width,
                float height, std::shared_ptr<sky::Material> face, bool stripes) {
    GameObject* wall = GameObject::create("EndWall", &parent->transform());
    wall->setLayer(kGroundLayer);
    wall->transform().setPositionAndRotation(end + TrackPath::forward(heading) * 0.3f + Vector3{0, height * 0.5f - 0.5f, 0},
                                             TrackPath::rotation(heading));
    auto mesh = sky::MeshBuilder::box({width + 0.8f, height, 0.6f});
    addMesh(wall, mesh, {std::move(face)});
    const int base = int(collision.vertices.size());
    for (const Vector3& p : mesh->vertices) collision.vertices.push_back(wall->transform().transformPoint(p));
    for (uint32_t i : mesh->allTriangles()) collision.triangles.push_back(base + int(i));
    if (!stripes) return;
    auto red = flat("CrashBoardRed", {0.85f, 0.08f, 0.06f, 1});
    auto white = flat("CrashBoardWhite", {0.95f, 0.95f, 0.93f, 1});
    const int boards = std::max(1, int(std::round(width / 2.0f)));
    const float w = width / float(boards);
    for (int i = 0; i < boards; ++i) {
        GameObject* b = GameObject::create("CrashBoard", &wall->transform());
        b->setLayer(kGroundLayer);
        b->transform().setLocalPosition({-width * 0.5f + w * (float(i) + 0.5f), 0.1f, -0.35f});
        addMesh(b, sky::MeshBuilder::box({w - 0.05f, height - 0.5f, 0.1f}), {i % 2 ? white : red});
    }
}

/// Where the road dives under the sea it first enters a covered way: a concrete half tube lit by
/// lamps under its crown, on a solid bed whose sides keep the sea out (the sea is cut away over
/// it), with a portal arch at its mouth. So the view never crosses the water's surface: it goes
/// from the open air into the covered way and from there into the glass tube under the sea.
void buildCoveredWay(GameObject* parent, const std::vector<sky::TrackSample>& road,
                     const std::shared_ptr<sky::Material>& concrete, const std::shared_ptr<sky::Material>& lamp) {
    GameObject* way = GameObject::create("CoveredWay", &parent->transform());
    way->setLayer(kGroundLayer);
    part("Vault", way, tube(road, kTubeRadius, true), {concrete});
    part("VaultOutside", way, tube(road, kTubeRadius + 0.4f, false), {concrete});
    part("Bed", way, bed(road, kCoveredBedHalfWidth, 45.0f), {concrete});
    for (size_t i = 0; i < road.size(); i += 2) {
        GameObject* l = part("Lamp", way, sky::MeshBuilder::box({0.7f, 0.12f, 2.2f}), {lamp});
        const Vector3 prev = road[i > 0 ? i - 1 : i].position, next = road[i + 1 < road.size() ? i + 1 : i].position;
        const Vector3 fwd = next - prev;
        l->transform().setPositionAndRotation(road[i].position + Vector3{0, kTubeRadius - 0.2f, 0},
                                              TrackPath::rotation(std::atan2(fwd.x, fwd.z) * sky::Mathf::Rad2Deg));
    }
    // The mouth is the covered way's higher end; the portal faces the open road.
    const bool mouthFirst = road.front().position.y > road.back().position.y;
    const Vector3 mouth = mouthFirst ? road.front().position : road.back().position;
    const Vector3 inner = mouthFirst ? road[1].position : road[road.size() - 2].position;
    Vector3 in = inner - mouth;
    in.y = 0;
    in = in.normalized();
    const float heading = std::atan2(in.x, in.z) * sky::Mathf::Rad2Deg;
    GameObject* portal = part("Portal", way, sky::MeshBuilder::arch(kTubeRadius - 0.1f, kTubeRadius + 1.8f, 1.4f, 24),
                              {concrete});
    portal->transform().setPositionAndRotation(mouth, TrackPath::rotation(heading));
    // Under the road at the mouth, the bed's open end is walled up down to the sea bed.
    const float top = mouth.y - 0.15f;
    GameObject* cap = part("PortalFoot", way, sky::MeshBuilder::box({kCoveredBedHalfWidth * 2 + 3.6f, top - kSeabed, 1.4f}),
                           {concrete});
    cap->transform().setPositionAndRotation(mouth - in * 0.8f + Vector3{0, (top + kSeabed) * 0.5f - mouth.y, 0},
                                            TrackPath::rotation(heading));
}

} // namespace

std::vector<std::pair<float, float>> coveredWays(const TrackPath& path) {
    std::vector<std::pair<float, float>> out;
    const auto& table = pieces();
    for (size_t p = 0; p < table.size(); ++p) {
        const PieceKind kind = table[p].kind;
        if (kind == PieceKind::Tunnel || kind == PieceKind::Gap || kind == PieceKind::Platform) continue;
        float from = -1, to = -1;
        for (const PathSample& s : path.pieceSamples(int(p)))
            if (s.position.y < kSeaLevel + kPortalMouthHeight) {
                if (from < 0) from = s.distance;
                to = s.distance;
            }
        if (to > from) out.push_back({from, to});
    }
    return out;
}

Color sectionColour(int cp) {
    static const Color palette[] = {
        {0.95f, 0.45f, 0.10f, 1}, {0.10f, 0.65f, 0.95f, 1}, {0.95f, 0.80f, 0.10f, 1}, {0.55f, 0.25f, 0.90f, 1},
        {0.15f, 0.80f, 0.40f, 1}, {0.95f, 0.25f, 0.45f, 1}, {0.10f, 0.85f, 0.85f, 1},
    };
    return palette[size_t((cp - 1 + 7) % 7)];
}

namespace {
/// A repeatable pseudo-random value in [0, 1) for a texel (no pattern along rows or columns).
float texelNoise(int x, int y) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    return float(h & 0xffffu) / 65536.0f;
}

/// Soft blotches `cell` texels across, wrapping at `size` so the tile repeats without a seam.
float blotchNoise(int x, int y, int cell, int size) {
    const int cells = size / cell;
    const float fx = float(x) / float(cell), fy = float(y) / float(cell);
    const int x0 = int(fx), y0 = int(fy);
    const float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [&](int cx, int cy) { return texelNoise((cx % cells) + 1000, (cy % cells) + 2000); };
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}
} // namespace

std::shared_ptr<sky::Material> roadMaterial() {
    static std::shared_ptr<sky::Material> mat = [] {
        // One tile spans the road's width across (u) and as much again along it (v): asphalt with
        // a fine grain and soft patches, red and white kerbs at both edges, a white line inside
        // each kerb and a dashed centre line, all crisp enough to read at speed.
        constexpr int kSize = 256;
        auto tex = std::make_shared<sky::Texture2D>(kSize, kSize);
        tex->name = "RoadAsphalt";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
                const float edge = std::min(u, 1.0f - u);
                const float grey = 0.19f + 0.05f * (texelNoise(x, y) - 0.5f) + 0.05f * (blotchNoise(x, y, 32, kSize) - 0.5f);
                Color c{grey, grey * 1.02f, grey * 1.08f, 1};
                if (edge < 0.055f) {
                    const bool red = int(std::floor(v * 8)) % 2 == 0; // kerb blocks of 1/8 tile
                    c = red ? Color{0.80f, 0.08f, 0.08f, 1} : Color{0.92f, 0.92f, 0.90f, 1};
                    if (edge < 0.008f) c = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1}; // the kerb's lip
                } else if (edge > 0.07f && edge < 0.085f) {
                    c = {0.88f, 0.88f, 0.86f, 1};
                } else if (std::fabs(u - 0.5f) < 0.008f && v < 0.4f) {
                    c = {0.95f, 0.80f, 0.20f, 1};
                }
                tex->setPixel(x, y, c);
            }
        tex->filter = sky::FilterMode::Trilinear;
        tex->apply();
        auto m = std::make_shared<sky::Material>("Road");
        m->setMainTexture(tex);
        m->glossiness = 0.2f;
        m->reflectivity = 0;
        return m;
    }();
    return mat;
}

std::vector<sky::TrackSample> roadSamples(const TrackPath& path, int piece, Vector3 origin) {
    std::vector<sky::TrackSample> out;
    for (const PathSample& s : path.pieceSamples(piece)) out.push_back({s.position - origin, s.width, s.bank});
    return out;
}

BuiltCourse buildCourse(const TrackPath& path) {
    BuiltCourse built;
    GameObject* root = GameObject::create("Track");
    root->setLayer(kGroundLayer);
    built.root = root;
    auto road = roadMaterial();
    auto rail = flat("Rail", {0.62f, 0.65f, 0.70f, 1}); // light grey: its faces still shade apart in the sun
    auto glass = flat("Glass", {0.70f, 0.90f, 1.0f, 0.30f}, sky::MaterialKind::Transparent);
    glass->glossiness = 0.9f;
    auto tubeMat = flat("TunnelGlass", {0.55f, 0.85f, 1.0f, 0.25f}, sky::MaterialKind::Transparent);
    tubeMat->doubleSided = true;
    auto pillarMat = flat("Concrete", {0.62f, 0.60f, 0.58f, 1});
    auto concrete = flat("TunnelConcrete", {0.56f, 0.55f, 0.53f, 1});
    auto lamp = flat("TunnelLamp", {1.0f, 0.82f, 0.55f, 1}, sky::MaterialKind::Additive);
    auto pillarMesh = sky::MeshBuilder::cylinder(0.5f, 1.0f, 12);

    sky::CollisionMesh collision;
    const auto& table = pieces();
    {
        const PathSample s0 = path.samples().front();
        const Vector3 back = TrackPath::forward(s0.heading) * -1.0f;
        std::vector<sky::TrackSample> apron;
        const int n = int(std::ceil(kStartApron / TrackPath::kStep));
        for (int i = 0; i <= n; ++i)
            apron.push_back({s0.position + back * (kStartApron * float(n - i) / float(n)), s0.width, 0});
        GameObject* go = GameObject::create("StartApron", &root->transform());
        go->setLayer(kGroundLayer);
        auto mesh = sky::MeshBuilder::trackPiece(apron, kRoadThickness);
        addMesh(go, mesh, {road, flat("Side", sectionColour(1))});
        appendCollision(collision, *mesh);
        for (float sd : {-1.0f, 1.0f}) {
            auto railMesh = sky::MeshBuilder::trackPiece(edgeSamples(apron, sd, 0.4f, kRailHeight), kRailHeight + 0.3f);
            GameObject* r = GameObject::create("Rail", &go->transform());
            r->setLayer(kGroundLayer);
            addMesh(r, railMesh, {rail});
            appendCollision(collision, *railMesh);
        }
        addEndWall(go, collision, s0.position + back * kStartApron, s0.heading + 180.0f, s0.width, kRailHeight + 0.6f, rail,
                   false);
        for (float d = 8; d < kStartApron; d += 20) {
            const Vector3 at = s0.position + back * d;
            const float top = at.y - kRoadThickness;
            GameObject* pil = GameObject::create("Pillar", &root->transform());
            pil->setLayer(kGroundLayer);
            pil->transform().setPosition({at.x, (top + kSeabed) * 0.5f, at.z});
            pil->transform().setLocalScale({3.0f, top - kSeabed, 3.0f});
            addMesh(pil, pillarMesh, {pillarMat});
        }
    }
    int section = 1;
    for (size_t p = 0; p < table.size(); ++p) {
        const Piece& pc = table[p];
        const int piece = int(p);
        auto side = flat("Side", sectionColour(section));
        if (pc.checkpoint) section = pc.checkpoint + 1;
        if (pc.kind == PieceKind::Gap) continue;

        if (pc.kind == PieceKind::Platform) {
            // Its own kinematic body: the road slides from side to side under the car.
            const PathSample mid = path.at((path.pieceStart(piece) + path.pieceEnd(piece)) * 0.5f);
            const sky::Quaternion rot = TrackPath::rotation(mid.heading);
            GameObject* plat = GameObject::create("MovingPlatform", &root->transform());
            plat->setLayer(kGroundLayer);
            plat->transform().setPositionAndRotation(mid.position, rot);
            auto samples = roadSamples(path, piece, mid.position);
            for (auto& smp : samples) smp.position = sky::Quaternion::inverse(rot) * smp.position;
            addMesh(plat, sky::MeshBuilder::trackPiece(samples, kRoadThickness), {road, side});
            auto* body = plat->addComponent<sky::Rigidbody>();
            body->setIsKinematic(true);
            auto* box = plat->addComponent<sky::BoxCollider>();
            box->setSize({pc.width, kRoadThickness, pc.length});
            box->setCenter({0, -kRoadThickness * 0.5f, 0});
            auto* mover = plat->addComponent<PlatformMover>();
            mover->axis = TrackPath::right(mid.heading);
            plat->addComponent<sky::RenderInterpolation>(); // moves in fixed steps, as the car riding it
            GameObject* moving = GameObject::create("MovingVolume", &plat->transform());
            moving->setTag("Moving");
            auto* vol = moving->addComponent<sky::BoxCollider>();
            vol->setIsTrigger(true);
            vol->setSize({pc.width, 3.0f, pc.length});
            vol->setCenter({0, 1.5f, 0});
            built.platform = plat;
            continue;
        }

        auto samples = roadSamples(path, piece);
        GameObject* go = GameObject::create("Piece" + std::to_string(piece), &root->transform());
        go->setLayer(kGroundLayer);
        auto mesh = sky::MeshBuilder::trackPiece(samples, kRoadThickness);
        addMesh(go, mesh, {road, side});
        appendCollision(collision, *mesh);

        const bool rails = (pc.features & kRails) || pc.kind == PieceKind::Tunnel;
        if (rails || pc.kind == PieceKind::Bridge) {
            for (float s : {-1.0f, 1.0f}) {
                auto edge = edgeSamples(samples, s, 0.4f, kRailHeight);
                auto railMesh = sky::MeshBuilder::trackPiece(edge, kRailHeight + 0.3f);
                GameObject* r = GameObject::create(pc.kind == PieceKind::Bridge ? "GlassPane" : "Rail", &go->transform());
                r->setLayer(kGroundLayer);
                addMesh(r, railMesh, {pc.kind == PieceKind::Bridge ? glass : rail});
                appendCollision(collision, *railMesh);
            }
        }
        if (pc.kind == PieceKind::Tunnel) {
            // A glass tube on a floor under the sea.
            part("TunnelTube", go, tube(samples, kTubeRadius, true), {tubeMat});
            part("TunnelFloor", go, bed(samples, kCoveredBedHalfWidth, 2.0f), {concrete});
        } else {
            std::vector<sky::TrackSample> covered;
            for (const auto& smp : samples)
                if (smp.position.y < kSeaLevel + kPortalMouthHeight) covered.push_back(smp);
            if (covered.size() >= 2) buildCoveredWay(go, covered, concrete, lamp);
        }
        if (pc.features & kEndWall) {
            const PathSample end = path.at(path.pieceEnd(piece));
            addEndWall(go, collision, end.position, end.heading, pc.width, 2.6f, rail, true);
        }
        if (pc.features & kPillars) {
            for (float d = path.pieceStart(piece) + kPillarSpacing * 0.5f; d < path.pieceEnd(piece); d += kPillarSpacing) {
                const PathSample s = path.at(d);
                const float top = s.position.y - kRoadThickness;
                if (top < 2.0f) continue; // the road is at the sea here
                GameObject* pil = GameObject::create("Pillar", &root->transform());
                pil->setLayer(kGroundLayer);
                pil->transform().setPosition({s.position.x, (top + kSeabed) * 0.5f, s.position.z});
                pil->transform().setLocalScale({3.0f, top - kSeabed, 3.0f});
                addMesh(pil, pillarMesh, {pillarMat});
            }
        }
    }
    auto* col = root->addComponent<sky::MeshCollider>();
    built.collisionTriangles = collision.triangles.size() / 3;
    col->setMesh(std::move(collision));
    root->addComponent<sky::StaticBody>();
    buildGlass(path);
    return built;
}

} // namespace track
