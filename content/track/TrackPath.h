#pragma once
// The centre line of the course, walked once from the table: samples every few metres with
// position, heading, width and banking, and lookups by distance from the start line. The
// builder lays the road along it; the racing line follows it.
#include "content/track/TrackTable.h"

#include <vector>

namespace track {

struct PathSample {
    sky::Vector3 position; // road surface at the centre line
    float heading = 0;     // degrees, 0 = +z, positive to the right
    float width = 14;      // m
    float bank = 0;        // degrees
    float distance = 0;    // m from the start line
    int piece = 0;         // row of pieces()
};

class TrackPath {
public:
    static constexpr float kStep = 4.0f; // m between samples

    /// The course of pieces() (built on first use).
    static const TrackPath& course();
    explicit TrackPath(const std::vector<Piece>& table);

    const std::vector<PathSample>& samples() const { return samples_; }
    float length() const { return length_; }
    float pieceStart(int piece) const { return starts_[size_t(piece)]; }
    float pieceEnd(int piece) const { return starts_[size_t(piece) + 1]; }
    /// Interpolated sample at a distance (clamped to the course).
    PathSample at(float distance) const;
    /// Samples of one piece, its two ends included.
    std::vector<PathSample> pieceSamples(int piece) const;
    /// Distance of the end of the piece carrying checkpoint `cp`'s arch, or -1.
    float checkpointDistance(int cp) const;

    static sky::Vector3 forward(float heading);
    static sky::Vector3 right(float heading);
    static sky::Quaternion rotation(float heading) { return sky::Quaternion::euler({0, heading, 0}); }

private:
    std::vector<Piece> table_;
    std::vector<PathSample> samples_;
    std::vector<float> starts_;
    float length_ = 0;
};

} // namespace track
