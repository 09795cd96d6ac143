/*
 * Keeps an offscreen framebuffer of colour and depth at the window's size and brings its picture
 * to the window. bind() builds it on first use and again after a size change, lowering the sample
 * count until the driver accepts one. resolve() then blits the colour across or draws it through
 * the smoothing pass, depending on which attachment makeColor() chose. A frame calls bind() before
 * it draws and resolve() afterwards. When no attempt succeeds, failed_ stays set and later frames
 * go straight to the window.
 */
#include "platform/backend/frame_target.hpp"

#include "platform/backend/gl.hpp"

#include <algorithm>

#include "platform/backend/edge_smoothing.hpp"
#include "platform/base/log.hpp"

namespace platform::backend {

FrameTarget::FrameTarget(int samples, std::unique_ptr<EdgeSmoothing> smoothing)
    : wanted_(samples), smoothing_(std::move(smoothing)) {}

FrameTarget::~FrameTarget() {
    release();
}

// Zeroed names mark what does not exist: bind() and resolve() test framebuffer_, and resolve()
// picks its path by colorTexture_. They also mean a second call deletes nothing twice.
void FrameTarget::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (colorTexture_) glDeleteTextures(1, &colorTexture_);
    framebuffer_ = color_ = depth_ = colorTexture_ = 0;
    samples_ = 0;
}

// On failure every name is zero again, so bind() can tell from framebuffer_ whether the last
// attempt worked.
bool FrameTarget::make(glm::ivec2 size, int samples) {
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    makeColor(size, samples);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Zero samples asks for plain storage. Colour and depth must have the same sample count, or
    // the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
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
    // The smoothing pass reads a GL_TEXTURE_2D, which holds one sample a pixel, so a multisampled
    // picture takes the renderbuffer path even when smoothing_ is set.
    if (samples <= 1 && smoothing_) {
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // Read between texels: the smoothing's taps average their neighbours for free.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_,
                               0);
        return;
    }
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
}

bool FrameTarget::bind(glm::ivec2 size) {
    if (failed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!framebuffer_ || size != size_) {
        GLint most = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // The driver's maximum counts as at least 1, which keeps the clamp's range valid. Wanting
        // 8 with a maximum of 4 starts at 4; refusals then try 2 and 1.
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

void FrameTarget::resolve() {
    // Without a framebuffer the scene was drawn to the window itself, so there is nothing to copy.
    if (!framebuffer_) return;
    if (colorTexture_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size_.x, size_.y);
        smoothing_->draw(colorTexture_, size_.x, size_.y);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source cannot be scaled while it is resolved, so both rectangles are the
    // same.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform::backend
