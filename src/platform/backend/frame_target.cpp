/*
 * Gives the 3D scene a framebuffer to be drawn into and brings the finished picture to the window:
 * bind() comes before the drawing, resolve() after it. When the size changes, bind() rebuilds
 * through make() and makeColor(). Whether makeColor() filled colorTexture_ or color_ later tells
 * resolve() which way to go: a plain blit, the smoothing pass straight into the window, or
 * smoothing into a second target that is then scaled. A GL name of 0 stands for "not made"
 * throughout.
 */
#include "platform/backend/frame_target.hpp"

#include "platform/backend/gl.hpp"

#include <algorithm>

#include "platform/backend/edge_smoothing.hpp"
#include "platform/backend/picture_scaler.hpp"
#include "platform/base/log.hpp"

namespace platform::backend {

namespace {

/// A colour texture of `size` read with filtering (the smoothing's taps average their
/// neighbours for free, and a picture scaled up is filtered).
unsigned makeColorTexture(glm::ivec2 size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would count as
    // incomplete and not be readable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps beside the border read the border texel again instead of wrapping round to the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

/// The read framebuffer's picture into the window's, as it is (a multisampled one resolved).
void copyToWindow(unsigned framebuffer, glm::ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // GL resolves a multisampled source only into a rectangle of the same size, so both rectangles
    // are `size`.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

FrameTarget::FrameTarget(int samples, const EdgeSmoothing* smoothing, const PictureScaler& scaler)
    : wanted_(samples), smoothing_(smoothing), scaler_(scaler) {}

FrameTarget::~FrameTarget() {
    release();
}

void FrameTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    if (smoothedFramebuffer_) glDeleteFramebuffers(1, &smoothedFramebuffer_);
    if (smoothedTexture_) glDeleteTextures(1, &smoothedTexture_);
    // The zeros turn a second release() into a no-op and make bind() and makeSmoothed() build
    // anew.
    framebuffer_ = color_ = depth_ = colorTexture_ = smoothedFramebuffer_ = smoothedTexture_ = 0;
    samples_ = 0;
}

bool FrameTarget::make(glm::ivec2 size, int samples) {
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // makeColor() attaches to whichever framebuffer is bound, so the binding above has to come
    // first.
    makeColor(size, samples);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Colour and depth must have the same number of samples or the framebuffer is incomplete; 0
    // asks for plain storage, matching the ordinary texture used for one sample.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // A refused combination leaves nothing behind: framebuffer_ is 0 again, which bind() checks
    // after its last try.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    samples_ = std::max(1, samples);
    size_ = size;
    return true;
}

void FrameTarget::makeColor(glm::ivec2 size, int samples) {
    if (samples <= 1) {
        colorTexture_ = makeColorTexture(size);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
        return;
    }
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
}

bool FrameTarget::makeSmoothed(glm::ivec2 size) {
    // No size check is needed: make() releases this target along with the main one, so one that
    // exists fits size_.
    if (smoothedFramebuffer_) return true;
    glGenFramebuffers(1, &smoothedFramebuffer_);
    smoothedTexture_ = makeColorTexture(size);
    glBindFramebuffer(GL_FRAMEBUFFER, smoothedFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smoothedTexture_,
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &smoothedFramebuffer_);
    glDeleteTextures(1, &smoothedTexture_);
    smoothedFramebuffer_ = smoothedTexture_ = 0;
    return false;
}

bool FrameTarget::bind(glm::ivec2 size) {
    // One complete failure is final: later calls go straight to the window without trying, or
    // logging, again.
    if (failed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!framebuffer_ || size != size_) {
        GLint most = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // The tries halve downwards: 8 wanted where the GL offers 4 starts at 4, then 2, then 1.
        int samples = std::clamp(wanted_, 1, std::max(1, most));
        while (!make(size, samples) && samples > 1) samples /= 2;
        if (!framebuffer_) {
            log::warn("Desktop",
                      "no framebuffer to draw the scene into; drawing straight to the "
                      "window");
            failed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        if (samples != wanted_)
            log::info("Desktop", "{} samples a pixel (asked for {})", samples, wanted_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void FrameTarget::toWindow(unsigned texture, glm::ivec2 windowSize) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    scaler_.draw(texture);
}

void FrameTarget::resolve(glm::ivec2 windowSize) {
    if (!framebuffer_) return;
    // Blits and draws are both cut by the scissor rectangle, so one left on would copy only part
    // of the picture.
    glDisable(GL_SCISSOR_TEST);
    if (!colorTexture_) {  // multisampled: resolved at its own size, the window's
        copyToWindow(framebuffer_, size_);
        return;
    }
    if (size_ == windowSize) {
        if (!smoothing_) {
            copyToWindow(framebuffer_, size_);
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, windowSize.x, windowSize.y);
        smoothing_->draw(colorTexture_, size_, false);
        return;
    }
    // Without smoothing, or when its extra framebuffer cannot be made, the picture is still scaled
    // up, only unsmoothed.
    if (!smoothing_ || !makeSmoothed(size_)) {
        toWindow(colorTexture_, windowSize);
        return;
    }
    // Smoothed (and sharpened, as it is about to be scaled up) at its own size, then scaled.
    glBindFramebuffer(GL_FRAMEBUFFER, smoothedFramebuffer_);
    glViewport(0, 0, size_.x, size_.y);
    smoothing_->draw(colorTexture_, size_, true);
    toWindow(smoothedTexture_, windowSize);
}

}  // namespace platform::backend
