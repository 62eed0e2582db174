#pragma once

namespace foundation {

// A position or a distance in pixels.
struct Point {
    int x{0};
    int y{0};

    // Scales both coordinates, truncating toward zero; zoom and slide
    // animations move points this way.
    Point& operator*=(double factor) {
        x = static_cast<int>(x * factor);
        y = static_cast<int>(y * factor);
        return *this;
    }

    friend bool operator==(const Point&, const Point&) = default;
};

inline Point operator*(Point point, double factor) {
    point *= factor;
    return point;
}

inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace foundation
