// Plane geometry of the stage: points, rectangles, affine matrices and the transform
// a clip carries. Stage coordinates run from (0, 0) at the top left to (800, 600).
#pragma once
#include <algorithm>
#include <cmath>

namespace rt {

struct Point {
    double x = 0, y = 0;

    bool operator==(const Point&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    // Rectangles that only touch at an edge do not overlap.
    bool intersects(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    Rect united(const Rect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The bounding rectangle of r after this mapping.
    Rect mapRect(const Rect& r) const {
        if (r.isEmpty()) return {};
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}), apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) { l = std::min(l, q.x); t = std::min(t, q.y); rr = std::max(rr, q.x); bb = std::max(bb, q.y); }
        return {l, t, rr - l, bb - t};
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

// Position, scale, rotation (degrees, clockwise) and opacity of a display object in its parent.
struct Transform {
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;

    Matrix matrix() const {
        if (rotation == 0) return {scaleX, 0, 0, scaleY, x, y};  // the common case, without trigonometry
        double r = rotation * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    static Transform lerp(const Transform& p, const Transform& q, double t) {
        auto mix = [t](double u, double v) { return u + (v - u) * t; };
        return {mix(p.x, q.x), mix(p.y, q.y), mix(p.scaleX, q.scaleX), mix(p.scaleY, q.scaleY),
                mix(p.rotation, q.rotation), mix(p.alpha, q.alpha)};
    }
    bool operator==(const Transform&) const = default;
};

}  // namespace rt
