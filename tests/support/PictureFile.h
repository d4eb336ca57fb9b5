#pragma once
// A PNG the game saved (a screenshot) or ships (a map picture), read as 8-bit
// RGBA rows from the top left, and the few questions the picture tests ask of
// it: the colour at a point, how many pixels of a screen rectangle pass a
// test, how many changed between two pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace picturetest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Every channel within tol.
inline bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class PictureFile {
public:
    explicit PictureFile(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~PictureFile() {
        if (s_) SDL_FreeSurface(s_);
    }
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    // The pixel's red, green, blue and alpha bytes; x, y from the top left.
    const uint8_t* Pixel(int x, int y) const {
        return static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

    // x, y from the top left; a point off the picture reads its nearest edge.
    Rgb At(int x, int y) const {
        const uint8_t* p = Pixel(std::clamp(x, 0, width() - 1), std::clamp(y, 0, height() - 1));
        return {p[0], p[1], p[2]};
    }
    // A screen point (origin bottom left, as the engine gives it).
    Rgb AtScreen(engine::Vector2 p) const { return At(static_cast<int>(p.x), height() - 1 - static_cast<int>(p.y)); }

    // Calls f(colour) for every pixel of a screen rectangle (origin bottom left) that lies on the picture.
    template <class F> void Visit(const engine::Rect& r, F&& f) const {
        const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(width(), static_cast<int>(r.xMax()));
        const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(height(), static_cast<int>(r.yMax()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) f(At(x, height() - 1 - y));
    }
    // The same over two pictures of one size: f(this colour, the other's colour).
    template <class F> void Visit(const PictureFile& other, const engine::Rect& r, F&& f) const {
        const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(width(), static_cast<int>(r.xMax()));
        const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(height(), static_cast<int>(r.yMax()));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) f(At(x, height() - 1 - y), other.At(x, height() - 1 - y));
    }
    // Pixels of a screen rectangle for which the test holds.
    template <class Test> int Count(const engine::Rect& r, Test&& test) const {
        int n = 0;
        Visit(r, [&](Rgb c) { n += test(c) ? 1 : 0; });
        return n;
    }
    // Pixels of a screen rectangle whose colour differs from the other picture's by more than tol.
    int CountChanged(const PictureFile& other, const engine::Rect& r, int tol) const {
        int n = 0;
        Visit(other, r, [&](Rgb a, Rgb b) { n += Near(a, b, tol) ? 0 : 1; });
        return n;
    }
    // The whole picture as a screen rectangle; rows [y0, y1) counted from the top.
    engine::Rect All() const { return Rows(0, height()); }
    engine::Rect Rows(int y0, int y1) const {
        return {0, static_cast<float>(height() - y1), static_cast<float>(width()), static_cast<float>(y1 - y0)};
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace picturetest
