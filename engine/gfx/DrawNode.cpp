/*
 * Records shapes as coloured polygons and replays them on each draw. Segments, dots and rectangles
 * are all reduced to point lists when added, so draw() only has to tint and fill them, in the
 * order they were added. Shapes stay until clear() is called.
 */
#include "engine/gfx/DrawNode.h"

#include <cmath>

#include "engine/core/Renderer.h"

namespace engine {
namespace {

constexpr int kCircleSegments = 24;
constexpr float kPi = 3.14159265358979f;

// One point every 15 degrees; the last is not a repeat of the first.
std::vector<Vec2> circle(const Vec2& centre, float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a = 2 * kPi * i / kCircleSegments;
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return points;
}

}  // namespace

DrawNode* DrawNode::create() {
    return makeAutoreleased<DrawNode>();
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0) return;
    const Vec2 d = to - from;
    const float length = d.length();
    if (length > 0) {
        // The direction turned a quarter and scaled to the radius. From (0, 0) to (10, 0) with
        // radius 2, n is (0, 2) and the corners lie at y = 2 and -2. The length test avoids
        // dividing by zero, leaving just the dots.
        const Vec2 n = Vec2(-d.y, d.x) * (radius / length);
        shapes_.push_back({{from + n, from - n, to - n, to + n}, color});
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius > 0) shapes_.push_back({circle(position, radius), color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    shapes_.push_back(
        {{origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color});
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
    if (points.size() >= 3) shapes_.push_back({points, color});
}

void DrawNode::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    const Color4F tint(displayed);
    for (const Shape& s : shapes_) {
        // Multiplying by the node's displayed colour fades and tints stored shapes without
        // changing them.
        const Color4F c(s.color.r * tint.r, s.color.g * tint.g, s.color.b * tint.b, s.color.a * tint.a);
        renderer.fillPolygon(toWorld, s.points, c, BlendMode::Alpha);
    }
}

}  // namespace engine
