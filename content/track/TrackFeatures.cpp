#include "content/track/TrackFeatures.h"

#include "content/track/TrackBuilder.h"
#include "content/track/TrackProps.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "game/missions/BonusNos.h"
#include "game/missions/BonusTime.h"
#include "game/missions/CheckpointKrank.h"
#include "game/missions/GateAnimator.h"
#include "game/missions/RacingLine.h"
#include "game/missions/StartRaceTrigger.h"
#include "game/props/WaterExcept.h"
#include "game/props/WaterTop.h"

#if __has_include("content/camera/CameraContent.h")
#include "content/camera/CameraContent.h"
#define SKY_HAS_CAMERA_CONTENT 1
#endif

#include <algorithm>
#include <cmath>
#include <string>

namespace track {

namespace {

using sky::Color;
using sky::GameObject;
using sky::Vector3;

std::shared_ptr<sky::Material> mat(const char* name, Color c, sky::MaterialKind k = sky::MaterialKind::Opaque) {
    auto m = std::make_shared<sky::Material>(name, k);
    m->color = c;
    return m;
}

GameObject* visual(const std::string& name, GameObject* parent, std::shared_ptr<sky::Mesh> mesh,
                   std::shared_ptr<sky::Material> m, Vector3 localPos = {}) {
    GameObject* go = GameObject::create(name, parent ? &parent->transform() : nullptr);
    go->addComponent<sky::MeshFilter>()->mesh = std::move(mesh);
    go->addComponent<sky::MeshRenderer>()->setSharedMaterial(std::move(m));
    go->transform().setLocalPosition(localPos);
    return go;
}

/// A trigger box standing on the road at a distance, turned with the road.
GameObject* volumeAt(const TrackPath& path, const std::string& name, float distance, Vector3 size, float sideOffset = 0) {
    const PathSample s = path.at(distance);
    GameObject* go = GameObject::create(name);
    go->transform().setPositionAndRotation(s.position + TrackPath::right(s.heading) * sideOffset,
                                           TrackPath::rotation(s.heading));
    auto* box = go->addComponent<sky::BoxCollider>();
    box->setIsTrigger(true);
    box->setSize(size);
    box->setCenter({0, size.y * 0.5f, 0});
    return go;
}

/// One row of a hole in the sea: at `z` along the surface's frame, open `halfWidth` either side of `x`.
struct HoleRow {
    float z, x, halfWidth;
};

/// The sea's surface, `size` across, centred on its object, with holes given as rows in order
/// along z (the holes one after the other along z, never side by side). Cells stay within about
/// 500 m: the water is shaded per pixel, so big cells look the same and cost less to draw.
std::shared_ptr<sky::Mesh> seaSurface(float size, const std::vector<std::vector<HoleRow>>& holes) {
    constexpr float kCell = 500.0f;
    auto mesh = std::make_shared<sky::Mesh>("SeaSurface");
    std::vector<uint32_t> tris;
    auto vert = [&](float x, float z) {
        mesh->vertices.push_back({x, 0, z});
        mesh->normals.push_back(Vector3::up());
        mesh->uv.push_back({x / 40.0f, z / 40.0f});
        return uint32_t(mesh->vertices.size() - 1);
    };
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        if (Vector3::cross(v[b] - v[a], v[c] - v[a]).y < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    // A band between z0 and z1 whose x runs from a0..b0 at z0 to a1..b1 at z1.
    auto band = [&](float z0, float a0, float b0, float z1, float a1, float b1) {
        const int nx = std::max(1, int(std::ceil(std::max(b0 - a0, b1 - a1) / kCell)));
        const int nz = std::max(1, int(std::ceil((z1 - z0) / kCell)));
        for (int j = 0; j < nz; ++j)
            for (int i = 0; i < nx; ++i) {
                auto at = [&](int ii, int jj) {
                    const float tz = float(jj) / float(nz), tx = float(ii) / float(nx);
                    const float a = a0 + (a1 - a0) * tz, b = b0 + (b1 - b0) * tz;
                    return vert(a + (b - a) * tx, z0 + (z1 - z0) * tz);
                };
                const uint32_t p = at(i, j), q = at(i + 1, j), r = at(i + 1, j + 1), t = at(i, j + 1);
                tri(p, q, r);
                tri(p, r, t);
            }
    };
    const float h = size * 0.5f;
    float z = -h;
    for (const auto& rows : holes) {
        band(z, -h, h, rows.front().z, -h, h);
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            const HoleRow &r0 = rows[i], &r1 = rows[i + 1];
            band(r0.z, -h, r0.x - r0.halfWidth, r1.z, -h, r1.x - r1.halfWidth);
            band(r0.z, r0.x + r0.halfWidth, h, r1.z, r1.x + r1.halfWidth, h);
        }
        z = rows.back().z;
    }
    band(z, -h, h, h, -h, h);
    mesh->setTriangles(std::move(tris));
    mesh->markModified();
    return mesh;
}

std::shared_ptr<sky::AudioClip> sharedHorn() {
    static auto clip = hornClip();
    return clip;
}

/// Black and white squares of 1 m over a strip `across` × `along` metres (a box's top face runs
/// its texture's u along the strip and v across it).
std::shared_ptr<sky::Material> finishLineMaterial(float across, float along) {
    constexpr int kCell = 16;
    const int cellsU = std::max(1, int(std::lround(along))), cellsV = std::max(1, int(std::lround(across)));
    auto tex = std::make_shared<sky::Texture2D>(cellsU * kCell, cellsV * kCell);
    tex->name = "FinishLine";
    for (int y = 0; y < cellsV * kCell; ++y)
        for (int x = 0; x < cellsU * kCell; ++x)
            tex->setPixel(x, y, (x / kCell + y / kCell) % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.06f, 0.06f, 0.06f, 1});
    tex->apply();
    auto m = std::make_shared<sky::Material>("FinishLine");
    m->setMainTexture(tex);
    return m;
}

/// The water seen from inside the glass tube: a box of deep blue around it, its faces turned
/// inwards, so the view out through the glass (and up at the surface) is of water, not of the sky.
/// Drawn only while the camera is under the surface.
void buildUnderwaterView(const TrackPath& path, float heading) {
    const auto& table = pieces();
    for (size_t p = 0; p < table.size(); ++p) {
        if (table[p].kind != PieceKind::Tunnel) continue;
        const PathSample a = path.at(path.pieceStart(int(p))), b = path.at(path.pieceEnd(int(p)));
        const float length = (b.position - a.position).magnitude() + 80.0f;
        const float depth = 40.0f;
        auto mesh = sky::MeshBuilder::box({70.0f, depth, length});
        for (Vector3& n : mesh->normals) n = n * -1.0f;
        // No end faces: the road runs through them, and the camera behind the car would see it
        // through a wall of water.
        std::vector<uint32_t> tris;
        const std::vector<uint32_t> all = mesh->allTriangles();
        for (size_t i = 0; i + 2 < all.size(); i += 3)
            if (std::fabs(mesh->normals[all[i]].z) < 0.5f) tris.insert(tris.end(), {all[i], all[i + 2], all[i + 1]});
        mesh->setSubMeshCount(1);
        mesh->setTriangles(std::move(tris));
        mesh->markModified();
        auto deep = mat("UnderwaterView", {0.04f, 0.22f, 0.36f, 0.8f}, sky::MaterialKind::Transparent);
        Vector3 centre = (a.position + b.position) * 0.5f;
        centre.y = kSeaLevel - 0.05f - depth * 0.5f;
        GameObject* go = visual("UnderwaterView", nullptr, mesh, deep);
        go->transform().setPositionAndRotation(centre, TrackPath::rotation(heading));
        go->addComponent<ShownUnderwater>()->level = kSeaLevel;
    }
}

} // namespace

StartArea buildStartArea(const TrackPath& path) {
    StartArea area;
    GameObject* trigger = volumeAt(path, "StartRace", kStartTriggerAt, {14, 4, 2});
    trigger->addComponent<StartRaceTrigger>();
    visual("StartLine", trigger, sky::MeshBuilder::box({14, 0.05f, 1.2f}), mat("StartLine", {0.95f, 0.95f, 0.95f, 1}),
           {0, 0.03f, 0});

    const PathSample s = path.at(kBarrierAt);
    GameObject* barrier = GameObject::create("Barrier");
    barrier->transform().setPositionAndRotation(s.position, TrackPath::rotation(s.heading));
    auto post = mat("BarrierPost", {0.25f, 0.25f, 0.28f, 1});
    visual("PostLeft", barrier, sky::MeshBuilder::box({0.6f, 2.2f, 0.6f}), post, {-7.3f, 1.1f, 0});
    visual("PostRight", barrier, sky::MeshBuilder::box({0.6f, 2.2f, 0.6f}), post, {7.3f, 1.1f, 0});
    // The boom hinges on the left post and swings up when the barrier opens.
    GameObject* gate = GameObject::create("Gate", &barrier->transform());
    gate->transform().setLocalPosition({-7.0f, 1.6f, 0});
    visual("Boom", gate, sky::MeshBuilder::box({14.0f, 0.35f, 0.25f}), mat("Boom", {0.9f, 0.1f, 0.1f, 1}), {7.0f, 0, 0});
    area.barrier = barrier->addComponent<GateAnimator>();
    // The solid block that really stops the car while the barrier is down.
    area.colisionStart = GameObject::create("colisionStart", &barrier->transform());
    area.colisionStart->setLayer(kGroundLayer);
    auto* block = area.colisionStart->addComponent<sky::BoxCollider>();
    block->setSize({14.0f, 3.0f, 1.0f});
    block->setCenter({0, 1.5f, 0});
    return area;
}

std::vector<CheckpointKrank*> buildCheckpoints(const TrackPath& path) {
    std::vector<CheckpointKrank*> out;
    auto smokeTex = std::shared_ptr<sky::Texture2D>();
    for (const CheckpointRow& row : checkpoints()) {
        const float d = path.checkpointDistance(row.cp);
        const PathSample s = path.at(d);
        GameObject* go = GameObject::create("CP" + std::to_string(row.cp));
        go->transform().setPositionAndRotation(s.position, TrackPath::rotation(s.heading));
        auto* box = go->addComponent<sky::BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({s.width + 2, 8, 2});
        box->setCenter({0, 4, 0});
        auto* cp = go->addComponent<CheckpointKrank>();
        cp->CP = row.cp;
        cp->Coins = row.coins;
        cp->MaxSpeed = row.maxSpeed;
        cp->NoNos = row.noNos;

        const Color colour = sectionColour(row.cp);
        const float inner = s.width * 0.5f + 0.6f;
        visual("Arch", go, sky::MeshBuilder::arch(inner, inner + 1.2f, 1.5f, 20), mat("Arch", colour));

        // Spawn: the start line for the first, a little past the previous arch for the others.
        GameObject* spawn = GameObject::create("Spawn", &go->transform());
        if (row.cp == 1) {
            spawn->transform().setPositionAndRotation(kStartPosition, TrackPath::rotation(kStartHeading));
        } else {
            const PathSample sp = path.at(path.checkpointDistance(row.cp - 1) + 14);
            spawn->transform().setPositionAndRotation(sp.position, TrackPath::rotation(sp.heading));
        }
        cp->Spawn = spawn;

        GameObject* smoke = GameObject::create("Smoke", &go->transform());
        smoke->transform().setLocalPosition({0, 0.2f, 0});
        smoke->transform().setLocalEulerAngles({-90, 0, 0});
        auto* ps = smoke->addComponent<sky::ParticleSystem>();
        ps->maxParticles = 96;
        ps->emissionRate = 18;
        ps->startRadius = s.width * 0.5f;
        ps->startSpeed = 1.5f;
        ps->startLifetime = 3;
        ps->startSize = 1.5f;
        ps->endSize = 3;
        ps->blend = sky::ParticleBlend::Alpha;
        ps->startColor = {colour.r * 0.5f + 0.5f, colour.g * 0.5f + 0.5f, colour.b * 0.5f + 0.5f, 0.5f};
        ps->endColor = {1, 1, 1, 0};
        ps->enableEmission = false;
        cp->SmokeEffect = ps;

        GameObject* marker = visual("AnimCheck", go, sky::MeshBuilder::sphere(0.9f, 8, 4),
                                    mat("Marker", colour, sky::MaterialKind::Additive), {0, inner + 3.0f, 0});
        marker->addComponent<Spinner>()->degreesPerSecond = 120;
        cp->AnimCheck = marker;

        GameObject* horn = GameObject::create("Horn", &go->transform());
        auto* src = horn->addComponent<sky::AudioSource>();
        src->clip = sharedHorn();
        src->playOnAwake = false;
        src->spatialBlend = 0.5f;
        cp->audioHorn = src;

        cp->Fireworks = kFireworksPrefab;
        const Vector3 r = TrackPath::right(s.heading);
        cp->fireworksPos = {s.position + r * inner + Vector3{0, 2, 0}, s.position - r * inner + Vector3{0, 2, 0},
                            s.position + Vector3{0, inner + 4, 0}};
        if (row.cp == CheckpointKrank::kFinaleCP) {
            cp->fireworksPos.push_back(s.position + Vector3{0, inner + 10, 0});
            // The finish line under the last arch.
            visual("FinishLine", go, sky::MeshBuilder::box({s.width, 0.05f, 2.0f}), finishLineMaterial(s.width, 2.0f),
                   {0, 0.03f, 0});
        }

        // Shown while it is current: guide beacons down its section. Kept one checkpoint longer:
        // the flags on its arch.
        GameObject* guides = GameObject::create("Guides" + std::to_string(row.cp));
        const float from = row.cp == 1 ? kBarrierAt + 10 : path.checkpointDistance(row.cp - 1) + 30;
        for (float g = from; g < d - 10; g += 60) {
            const PathSample gs = path.at(g);
            GameObject* b = visual("Beacon", guides, sky::MeshBuilder::cylinder(0.25f, 3.0f, 8),
                                   mat("Beacon", colour, sky::MaterialKind::Additive));
            b->transform().setPosition(gs.position + TrackPath::right(gs.heading) * (gs.width * 0.5f + 0.6f) + Vector3{0, 1.5f, 0});
        }
        cp->HideObjects.push_back(guides);
        GameObject* flags = GameObject::create("Flags" + std::to_string(row.cp), &go->transform());
        for (float side : {-1.0f, 1.0f})
            visual("Flag", flags, sky::MeshBuilder::box({0.1f, 1.2f, 2.0f}), mat("Flag", colour),
                   {side * (inner + 0.6f), inner + 1.2f, 0});
        cp->HideObjectsPersistenOneMoreCP.push_back(flags);
        out.push_back(cp);
    }
    return out;
}

void buildVolumes(const TrackPath& path) {
    const auto& table = pieces();
    auto dead = mat("DeadZone", {1.0f, 0.15f, 0.1f, 0.45f}, sky::MaterialKind::Transparent);
    for (size_t p = 0; p < table.size(); ++p) {
        const Piece& pc = table[p];
        const float a = path.pieceStart(int(p)), b = path.pieceEnd(int(p)), mid = (a + b) * 0.5f;
        if (pc.features & kDontAllege) {
            // Over the dip, the airborne lift would float the car off the crest.
            GameObject* go = volumeAt(path, "DontAllege", mid, {pc.width + 4, 8, pc.length}, 0);
            go->setTag("DontAllege");
        }
        if (pc.features & kDeadZone) {
            // Fences a little off the outer edge of the curve.
            const float outer = pc.turn >= 0 ? -1.0f : 1.0f;
            for (float d = a + 20; d < b - 10; d += 25) {
                GameObject* go = volumeAt(path, "DeadZone", d, {1.0f, 2.5f, 20.0f}, outer * (pc.width * 0.5f + 2.5f));
                go->setTag("DeadZone");
                visual("Fence", go, sky::MeshBuilder::box({0.3f, 2.5f, 20.0f}), dead, {0, 1.25f, 0});
            }
        }
    }
    for (const DecrocheRow& row : decrocheShots()) {
        const float d = path.pieceEnd(row.piece) - row.before;
        GameObject* go = volumeAt(path, "DecrocheCam", d, {table[size_t(row.piece)].width, 4, 2});
        go->setTag("DecrocheCam");
        const PathSample s = path.at(d + row.ahead);
        const Vector3 cameraStart = s.position + TrackPath::right(s.heading) * 9.0f + Vector3{0, 5, 0};
#ifdef SKY_HAS_CAMERA_CONTENT
        sky::content::addDecrocheCam(*go, cameraStart, row.time, row.speed, row.slowMotion);
#else
        GameObject* pos = GameObject::create("DecrochePos", &go->transform());
        pos->transform().setPosition(cameraStart);
#endif
    }
}

std::pair<float, float> underwaterStretch(const TrackPath& path) {
    float from = -1, to = -1;
    for (const PathSample& s : path.samples())
        if (s.position.y < kSeaLevel + 4.0f) {
            if (from < 0) from = s.distance;
            to = s.distance;
        }
    return {from, to};
}

void buildSea(const TrackPath& path) {
    // Centre the sea under the course.
    Vector3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
    for (const PathSample& s : path.samples()) {
        lo = Vector3::min(lo, s.position);
        hi = Vector3::max(hi, s.position);
    }
    const Vector3 centre{(lo.x + hi.x) * 0.5f, kSeaLevel, (lo.z + hi.z) * 0.5f};
    const float size = std::max(hi.x - lo.x, hi.z - lo.z) + 3000.0f;
    GameObject* sea = GameObject::create("Sea");
    sea->transform().setPosition(centre);
    // The surface lies square to the tunnel, so the covered ways on either side of it run along
    // its own z axis, and is cut away over them.
    float heading = 0;
    for (size_t p = 0; p < pieces().size(); ++p)
        if (pieces()[p].kind == PieceKind::Tunnel) heading = path.at(path.pieceStart(int(p))).heading;
    GameObject* surface = GameObject::create("SeaSurface", &sea->transform());
    surface->transform().setLocalRotation(TrackPath::rotation(heading));
    const sky::Quaternion toLocal = sky::Quaternion::inverse(TrackPath::rotation(heading));
    std::vector<std::vector<HoleRow>> holes;
    for (const auto& [from, to] : coveredWays(path)) {
        std::vector<HoleRow> rows;
        // From just outside the mouth (the portal's foot stands there) to where the vault goes
        // under water.
        const bool down = path.at(from).position.y > path.at(to).position.y;
        for (float d = from - (down ? 1.0f : 0.0f); d <= to + (down ? 0.0f : 1.0f) + 1e-3f; d += 1.0f) {
            const PathSample s = path.at(d);
            const float y = s.position.y - kSeaLevel;
            const float r = kTubeRadius + 0.2f; // the middle of the vault's wall
            if (y <= -r + 0.05f) continue;     // the vault is under water here
            const Vector3 local = toLocal * (s.position - centre);
            rows.push_back({local.z, local.x, y >= 0 ? kCoveredBedHalfWidth : std::sqrt(r * r - y * y)});
        }
        if (rows.size() < 2) continue;
        std::sort(rows.begin(), rows.end(), [](const HoleRow& a, const HoleRow& b) { return a.z < b.z; });
        holes.push_back(std::move(rows));
    }
    std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) { return a.front().z < b.front().z; });
    auto water = mat("Sea", {0.10f, 0.36f, 0.55f, 0.85f}, sky::MaterialKind::Water);
    surface->addComponent<sky::MeshFilter>()->mesh = seaSurface(size, holes);
    surface->addComponent<sky::MeshRenderer>()->setSharedMaterial(water);
    auto* vol = sea->addComponent<sky::BoxCollider>();
    vol->setIsTrigger(true);
    vol->setSize({size, 200, size});
    vol->setCenter({0, -100, 0});

    // The tunnel's exemption covers the road wherever it runs below the surface, from before the
    // car's roof can reach the water to after it is out again.
    const auto [from, to] = underwaterStretch(path);
    if (from >= 0) {
        Vector3 tlo{1e9f, 1e9f, 1e9f}, thi{-1e9f, -1e9f, -1e9f};
        for (const PathSample& s : path.samples())
            if (s.distance >= from && s.distance <= to) {
                tlo = Vector3::min(tlo, s.position);
                thi = Vector3::max(thi, s.position);
            }
        GameObject* tunnel = GameObject::create("Tunnel", &sea->transform());
        tunnel->transform().setPosition({(tlo.x + thi.x) * 0.5f, 0, (tlo.z + thi.z) * 0.5f});
        auto* box = tunnel->addComponent<sky::BoxCollider>();
        box->setIsTrigger(true);
        box->setSize({thi.x - tlo.x + 20, 40, thi.z - tlo.z + 20});
        box->setCenter({0, -12, 0}); // from 32 m down to 8 m above the surface
        tunnel->addComponent<WaterExcept>();
    }
    buildUnderwaterView(path, heading);
    sea->addComponent<WaterTop>();

    // The sea bed, below the deepest tunnel: ground that loses the run, for a driver who walked
    // off the road (the water itself only reacts to the car) and anything else that sinks.
    GameObject* bed = GameObject::create("SeaBed", &sea->transform());
    bed->setLayer(kGroundLayer);
    bed->setTag("Terrain");
    bed->transform().setLocalPosition({0, kSeaBedDepth - 1.0f, 0});
    bed->addComponent<sky::BoxCollider>()->setSize({size, 2.0f, size});
}

RacingLine* buildRacingLine(const TrackPath& path) {
    GameObject* go = GameObject::create("RacingLine");
    auto* line = go->addComponent<RacingLine>();
    const auto& table = pieces();
    for (const PathSample& s : path.samples()) {
        const Piece& pc = table[size_t(s.piece)];
        RacingLine::Point pt;
        pt.position = s.position;
        pt.speed = (pc.speed > 0 ? pc.speed : 90.0f) / 3.6f;
        pt.nitro = pc.nitro;
        pt.width = s.width;
        pt.airborne = pc.kind == PieceKind::Gap;
        line->points.push_back(pt);
    }
    line->barrierStop = kBarrierAt - 6.0f;
    return line;
}

std::string sectionExtraPath(int cp) { return "track/addCP" + std::to_string(cp); }

int sectionAt(const TrackPath& path, float distance) {
    for (const CheckpointRow& row : checkpoints())
        if (path.checkpointDistance(row.cp) > distance) return row.cp;
    return 0;
}

namespace {

/// A time or nitro pickup standing on the road.
void buildPickup(const TrackPath& path, bool time, float distance, GameObject* parent) {
    GameObject* go = volumeAt(path, time ? "BonusTime" : "BonusNos", distance, {5, 3, 5});
    go->transform().setParent(&parent->transform(), true);
    if (time) go->addComponent<BonusTime>();
    else go->addComponent<BonusNos>();
    auto ring = time ? mat("BonusTime", {0.2f, 1.0f, 0.3f, 1}, sky::MaterialKind::Additive)
                     : mat("BonusNos", {0.2f, 0.5f, 1.0f, 1}, sky::MaterialKind::Additive);
    visual("Ring", go, sky::MeshBuilder::arch(1.0f, 1.3f, 0.3f, 16), ring, {0, 1.2f, 0})->addComponent<Spinner>();
}

} // namespace

void registerSectionExtras() {
    for (const CheckpointRow& row : checkpoints()) {
        const int cp = row.cp;
        sky::Resources::registerPrefab(sectionExtraPath(cp), [cp] {
            const TrackPath& path = TrackPath::course();
            GameObject* root = GameObject::create("addCP" + std::to_string(cp));
            // The section's pickups, made afresh whenever the section becomes the current one
            // (the checkpoint before it passed, a restart or a respawn): a run restarted in the
            // same scene finds every pickup ahead of it again.
            const auto& table = pieces();
            for (size_t p = 0; p < table.size(); ++p) {
                const float mid = (path.pieceStart(int(p)) + path.pieceEnd(int(p))) * 0.5f;
                if (sectionAt(path, mid) != cp) continue;
                if (table[p].features & kTimeBonus) buildPickup(path, true, mid, root);
                if (table[p].features & kNosBonus) buildPickup(path, false, mid, root);
            }
            // Cones lining the approach to the checkpoint's arch.
            auto cone = mat("Cone", {1.0f, 0.5f, 0.05f, 1});
            const float d = path.checkpointDistance(cp);
            for (int i = 1; i <= 6; ++i) {
                const PathSample s = path.at(d - float(i) * 6);
                for (float side : {-1.0f, 1.0f}) {
                    GameObject* c = visual("Cone", root, sky::MeshBuilder::cylinder(0.3f, 0.8f, 10), cone);
                    c->setLayer(kSmallDecoLayer);
                    c->transform().setPosition(s.position + TrackPath::right(s.heading) * (side * (s.width * 0.5f - 0.5f)) +
                                               Vector3{0, 0.4f, 0});
                }
            }
            return root;
        });
    }
}

} // namespace track
