/*
 * Frames the sun's view and holds the depth texture drawn from it. viewSlice reduces a stretch of
 * the camera's view to a centre and a radius, the form in which fitShadow takes the area to cover.
 * fitShadow turns them into matrices plus the texel sizes that go with them. ShadowMap owns the GL
 * texture and framebuffer, and reports through usable() whether GL accepted the pair.
 */
#include "platform/backend/shadow_map.hpp"

#include "platform/backend/gl.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/base/log.hpp"

namespace platform::backend {

ShadowView fitShadow(glm::vec3 lightDirection, glm::vec3 centre, float radius, int mapSize,
                     float reach) {
    const glm::vec3 along =
        glm::length(lightDirection) > 0.0f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light takes
    // x instead of y.
    const glm::vec3 up = std::abs(along.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // The sun's frame at the world's origin: it depends on the light alone, so snapping the
    // centre within it moves the map by whole texels.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), along, up);
    // Radius 32 on a map of 1024 gives 64 / 1024 = 0.0625. The max keeps a map size of zero from
    // dividing by zero.
    const float texel = 2.0f * radius / static_cast<float>(std::max(1, mapSize));
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1.0f));
    // With a texel of 0.0625, x = 10.03 is 160.48 texels, rounds to 160 and lands on 10.0.
    c.x = std::round(c.x / texel) * texel;
    c.y = std::round(c.y / texel) * texel;
    // The view looks down -z: depth along it is -z.
    const float nearDepth = -c.z - radius - reach, farDepth = -c.z + radius;
    const glm::mat4 projection =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearDepth, farDepth);
    ShadowView out;
    out.viewProjection = projection * view;
    const glm::mat4 toUnit = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                             glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    out.toMap = toUnit * out.viewProjection;
    out.texel = texel;
    // The depth range is 2 * radius + reach, so a longer reach makes this value smaller.
    out.depthPerTexel = texel / (farDepth - nearDepth);
    return out;
}

std::pair<glm::vec3, float> viewSlice(glm::vec3 position, glm::vec3 forward, float fovYDegrees,
                                      float aspect, float nearDistance, float farDistance) {
    const glm::vec3 f = glm::length(forward) > 0.0f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const float tanY = std::tan(glm::radians(fovYDegrees) * 0.5f);
    const float tanDiagonal = tanY * std::sqrt(1.0f + aspect * aspect);
    // The centre on the view's axis that is as far from the near corners as from the far ones.
    const float n = nearDistance, fr = farDistance;
    const float nearHalf = n * tanDiagonal, farHalf = fr * tanDiagonal;
    // Equal distance to both rims, solved for the place on the axis. With n = 1, fr = 3, a 90
    // degree field and aspect 1, the halves are 1.41 and 4.24 and this gives 6. The clamp brings
    // it back to 3, and the radius is then the far half, 4.24.
    float along = (fr * fr + farHalf * farHalf - n * n - nearHalf * nearHalf) / (2.0f * (fr - n));
    along = std::clamp(along, n, fr);
    const float radius = std::max(std::sqrt((fr - along) * (fr - along) + farHalf * farHalf),
                                  std::sqrt((along - n) * (along - n) + nearHalf * nearHalf));
    return {position + f * along, radius};
}

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Compared as it is read, each lookup filtered over four texels: soft edges for one tap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // Nothing is attached for colour, so drawing and reading colour are both switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::warn("Desktop", "no shadow map on this GL; the scene is drawn without shadows");
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

// Call only while usable() is true: framebuffer 0 is the window's own, whose depth would be
// cleared instead.
void ShadowMap::beginDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask, so a pass that left it off would keep the old depths.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform::backend
