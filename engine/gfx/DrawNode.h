// Shapes drawn in the node's space: thick segments, dots and filled rectangles. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create();

    void clear() { shapes_.clear(); }
    // A line `radius` points either side of the centre line, with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // The rectangle spanned by two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A filled convex polygon.
    void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
    size_t getShapeCount() const { return shapes_.size(); }

    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;

protected:
    DrawNode() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4F color;
    };
    std::vector<Shape> shapes_;
};

}  // namespace engine
