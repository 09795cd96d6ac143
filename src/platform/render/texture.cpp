/*
 * Converts between colours of 0 to 1 and the bytes a texture stores. filled() sizes the buffer and
 * then writes each pixel through set(), so one rounding rule serves both; at() divides by 255 to
 * come back.
 */
#include "platform/render/texture.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

std::uint8_t byteOf(float component) {
    // Clamping first makes out-of-range input saturate instead of wrapping in the cast; 0.5 gives
    // 127.5, which lround takes to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture Texture::filled(int width, int height, glm::vec4 color) {
    assert(width > 0 && height > 0 && "a texture has at least one pixel");
    Texture t;
    t.width = width;
    t.height = height;
    // The buffer must have its full size before the loop, because set() writes by index and never
    // grows it.
    t.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) t.set(x, y, color);
    return t;
}

glm::vec4 Texture::at(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "a pixel inside the texture");
    // Widened before multiplying, so a large picture cannot overflow int. In a texture 4 pixels
    // wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

void Texture::set(int x, int y, glm::vec4 color) {
    assert(x >= 0 && y >= 0 && x < width && y < height && "a pixel inside the texture");
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) *
                          4;
    rgba[i] = byteOf(color.r);
    rgba[i + 1] = byteOf(color.g);
    rgba[i + 2] = byteOf(color.b);
    rgba[i + 3] = byteOf(color.a);
}

}  // namespace platform
