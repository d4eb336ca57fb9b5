#pragma once
// A PNG the game saved (a screenshot), read as 8-bit RGBA rows from the top
// left, for the picture tests to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

namespace picturetest {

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

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace picturetest
