// Plain value types shared by every engine module. Any thread.
#pragma once

#include <cstdint>

namespace engine {

// A point or an offset, depending on use; both start at (0, 0).
struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, so two positions that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2& o) const = default;
    float length() const;
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

// Width and height are kept as given, with no check against negative values.
struct Size {
    float width = 0;
    float height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const = default;
};

// Stored as origin plus extent; the max and mid edges are computed on demand, so changing origin
// moves the whole box. With a negative width getMaxX() falls below getMinX(), and containsPoint
// then finds no point inside.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a tap on the border of a button hits it.
    bool containsPoint(const Vec2& p) const;
    bool intersectsRect(const Rect& o) const;
    // The smallest box covering both. An empty Rect still counts as the point at its origin:
    // joined with (10, 10, 5, 5), a default Rect gives (0, 0, 15, 15).
    Rect unionWithRect(const Rect& o) const;
    constexpr bool operator==(const Rect& o) const = default;
};

// Opaque colour with byte channels; the default is white, which leaves another colour unchanged
// when used as a multiplying tint.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B& o) const = default;
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, ORANGE, GRAY;
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B& o) const = default;
    static const Color4B WHITE, BLACK;
};

// Channels as fractions, 0 to 1 when converted from bytes. No clamping is done here, so arithmetic
// on them can leave that range.
struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Dividing by 255 rather than 256 makes a full byte exactly 1. Being explicit, the change of
    // scale has to be spelled out at the call.
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr explicit Color4F(const Color3B& c, float pa = 1)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(pa) {}
    constexpr bool operator==(const Color4F& o) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // The defaults form the identity, which is why identity() can return an empty initialiser.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine identity() { return {}; }
    static Affine translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    // this applied after `inner`.
    Affine operator*(const Affine& inner) const;
    // Translation is added last, so it is not scaled or turned. For a difference between two
    // points, transform both and subtract, otherwise tx and ty creep in.
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Undoes this transform: scale 2 with tx 10 gives scale 0.5 with tx -5. All zeros when the
    // determinant is 0.
    Affine inverse() const;
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
};

}  // namespace engine
