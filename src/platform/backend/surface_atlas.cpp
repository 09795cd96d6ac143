/*
 * Fills a texture array with surface pictures on demand and keeps the cloud field in a texture of
 * its own. The constructor reserves storage for every layer and level, need() uploads one layer at
 * full size, and finishUploads() derives the smaller levels. Call finishUploads() after the need()
 * calls and before drawing, or new layers are sampled from levels that were not yet made.
 */
#include "platform/backend/surface_atlas.hpp"

#include "platform/backend/gl.hpp"

#include <algorithm>

#include "platform/render/surface_texture.hpp"

namespace platform::backend {

namespace {

constexpr int kSize = 128;
constexpr int kLayers = 16;  // every surface but Plain

// Counts the halvings down to 1, both ends included: 128, 64, 32, 16, 8, 4, 2, 1 makes 8 levels.
int levelsFor(int size) {
    int levels = 1;
    while (size > 1) {
        size /= 2;
        ++levels;
    }
    return levels;
}

}  // namespace

SurfaceAtlas::SurfaceAtlas() {
    glGenTextures(1, &array_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
    for (int level = 0, size = kSize; level < levelsFor(kSize);
         ++level, size = std::max(1, size / 2))
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, kLayers, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    // One size of the picture a pixel, not a blend of two: on grain this fine nobody sees where
    // the size changes, and it halves the texels every surface pixel reads.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    // Only the name is made here; the storage comes with the first needClouds().
    glGenTextures(1, &clouds_);
}

SurfaceAtlas::~SurfaceAtlas() {
    glDeleteTextures(1, &array_);
    glDeleteTextures(1, &clouds_);
}

bool SurfaceAtlas::need(Surface surface) {
    const auto index = static_cast<std::size_t>(surface);
    // The range check also guards the layer number below: ready_ has 17 entries, so the highest
    // index, 16, goes to layer 15, the last of kLayers.
    if (surface == Surface::Plain || index >= ready_.size() || ready_[index]) return false;
    const Texture picture = surfaceTexture(surface, kSize);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(index) - 1, kSize, kSize, 1,
                    GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    ready_[index] = true;
    // Only level 0 was written, so the smaller levels still hold what they had before.
    mipmapsStale_ = true;
    return true;
}

void SurfaceAtlas::finishUploads() {
    // The whole array's smaller copies are made at once: a level brings a dozen surfaces.
    if (!mipmapsStale_) return;
    glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    mipmapsStale_ = false;
}

// Unlike the array's, these mipmaps are made at once, since this texture is filled a single time.
bool SurfaceAtlas::needClouds() {
    if (cloudsReady_) return false;
    const Texture field = cloudTexture(256);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, field.width, field.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, field.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    cloudsReady_ = true;
    return true;
}

}  // namespace platform::backend
