// 200 translucent blobs of eight curves on a phone's screen, as movies for the engine and as the same paths for Cairo.
#pragma once

#include <cairo.h>

#include <array>
#include <vector>

#include "support/movie_builder.h"

class BlobScene {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 800;
    /// The frames after which each of the two moving movies repeats.
    static constexpr int kDriftFrames = 20;
    static constexpr int kSpriteFrames = 200;

    enum class Style { kFills, kOutlines };

    explicit BlobScene(Style style);

    /// Every blob moves 0.35 pixels a frame, out and back.
    swf::Bytes drifting() const;
    swf::Bytes atRest() const;
    /// A sprite of 64 x 64 pixels circles over the blobs at rest.
    swf::Bytes underSprite() const;

    /// That frame of drifting(), counted from 0.
    void draw(cairo_t* cairo, int frame) const;

private:
    static constexpr int kCurves = 8;

    struct Blob {
        /// Around the origin. The curve that bends towards one begins and ends halfway to its neighbours.
        std::array<swf::Point, kCurves> controls;
        swf::Point start;
        swf::Point step;
        uint32_t color = 0;

        swf::Point endOf(int curve) const;
        swf::Point positionAt(int frame) const;
    };

    /// The first frame of the blobs, whose shapes are defined in `movie`.
    swf::Timeline placeBlobs(MovieBuilder& movie) const;

    Style style_;
    std::vector<Blob> blobs_;
};
