/*
 * Turns the piece table into a chain of samples, walking the rows once so that each piece begins
 * at the position and heading where the last one ended. The constructor fills the samples and the
 * list of piece boundaries; the lookups then read them, relying on distances that rise along the
 * list. Distance is measured over the ground, so a climb adds height but no length.
 */
#include "content/track/TrackPath.h"

#include <algorithm>
#include <cmath>

namespace track {

namespace {
float smooth(float t) { return t * t * (3 - 2 * t); }

/// Share of a piece's climb reached at `t` of its length. A take-off ramp is one long bend up to
/// its lip (slope 2 × climb / length there): no kink and no tight curve, which at full speed would
/// slam the car's body onto the road. A gap is the straight line between its two edges.
float profile(PieceKind kind, float t) {
    switch (kind) {
    case PieceKind::Ramp: return t * t;
    case PieceKind::Gap: return t;
    default: return smooth(t);
    }
}
} // namespace

sky::Vector3 TrackPath::forward(float heading) {
    const float r = heading * sky::Mathf::Deg2Rad;
    return {std::sin(r), 0, std::cos(r)};
}

sky::Vector3 TrackPath::right(float heading) {
    const float r = heading * sky::Mathf::Deg2Rad;
    return {std::cos(r), 0, -std::sin(r)};
}

const TrackPath& TrackPath::course() {
    static const TrackPath path(pieces());
    return path;
}

TrackPath::TrackPath(const std::vector<Piece>& table) : table_(table) {
    sky::Vector3 pos = kStartPosition;
    float heading = kStartHeading;
    float dist = 0;
    starts_.push_back(0);
    for (size_t p = 0; p < table_.size(); ++p) {
        const Piece& pc = table_[p];
        // Rounding up keeps a step at or under kStep while whole steps still fill the piece: the
        // 22 m gap gets 6 steps of about 3.67 m.
        const int n = std::max(1, int(std::ceil(pc.length / kStep)));
        const float d = pc.length / float(n);
        const float y0 = pos.y;
        if (samples_.empty()) samples_.push_back({pos, heading, pc.width, 0, 0, int(p)});
        for (int i = 1; i <= n; ++i) {
            // Each step runs along the heading at its middle; using the heading at either end
            // would push a bend to one side.
            const float tMid = (float(i) - 0.5f) / float(n);
            const float t = float(i) / float(n);
            const float h = heading + pc.turn * tMid;
            pos += forward(h) * d;
            pos.y = y0 + pc.climb * profile(pc.kind, t);
            dist += d;
            PathSample s;
            s.position = pos;
            s.heading = heading + pc.turn * t;
            s.width = pc.width;
            // Half a sine wave brings the bank back to zero at both ends, so neighbouring pieces
            // meet level.
            s.bank = pc.bank * std::sin(sky::Mathf::PI * t);
            s.distance = dist;
            s.piece = int(p);
            samples_.push_back(s);
        }
        heading += pc.turn;
        starts_.push_back(dist);
    }
    length_ = dist;
}

PathSample TrackPath::at(float distance) const {
    distance = std::clamp(distance, 0.0f, length_);
    auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                               [](const PathSample& s, float d) { return s.distance < d; });
    if (it == samples_.begin()) return *it;
    if (it == samples_.end()) return samples_.back();
    const PathSample& b = *it;
    const PathSample& a = *(it - 1);
    const float t = (distance - a.distance) / std::max(1e-4f, b.distance - a.distance);
    PathSample s = b;
    s.position = sky::Vector3::lerp(a.position, b.position, t);
    // Headings add up without wrapping at 360, so a plain blend cannot swing the long way round.
    s.heading = a.heading + (b.heading - a.heading) * t;
    s.bank = a.bank + (b.bank - a.bank) * t;
    s.width = a.width + (b.width - a.width) * t;
    s.distance = distance;
    return s;
}

std::vector<PathSample> TrackPath::pieceSamples(int piece) const {
    std::vector<PathSample> out;
    const float a = pieceStart(piece), b = pieceEnd(piece);
    for (const PathSample& s : samples_)
        if (s.distance >= a - 1e-3f && s.distance <= b + 1e-3f) {
            PathSample c = s;
            // The sample on the starting edge was made by the previous piece and holds its width;
            // without this the 6 m bridge would begin 14 m wide.
            c.width = table_[size_t(piece)].width;
            out.push_back(c);
        }
    return out;
}

float TrackPath::checkpointDistance(int cp) const {
    for (size_t p = 0; p < table_.size(); ++p)
        if (table_[p].checkpoint == cp) return pieceEnd(int(p));
    return -1;
}

} // namespace track
