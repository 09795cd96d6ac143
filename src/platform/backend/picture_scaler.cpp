/*
 * Fills the bound framebuffer's viewport with one texture: the constructor links the program, and
 * draw() samples the texture across a full-screen triangle with depth test, blending and culling
 * off.
 */
#include "platform/backend/picture_scaler.hpp"

#include "platform/backend/gl.hpp"
#include "platform/backend/gl_program.hpp"

namespace platform::backend {

namespace {

// Corner -1 maps to texture coordinate 0 and corner 1 to 1.
const char* const kVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vAt;
void main() {
    vAt = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

const char* const kFragment = R"(
uniform sampler2D uPicture;
in vec2 vAt;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vAt).rgb, 1.0);
}
)";

}  // namespace

PictureScaler::PictureScaler(bool openGlEs) {
    program_ = linkProgram(openGlEs, {kVertex}, {kFragment});
    glUseProgram(program_);
    // The sampler's unit stays with the program, so draw() need only bind its texture on unit 0.
    glUniform1i(glGetUniformLocation(program_, "uPicture"), 0);
    glUseProgram(0);
}

PictureScaler::~PictureScaler() {
    glDeleteProgram(program_);
}

void PictureScaler::draw(unsigned texture) const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    screen_.draw();
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace platform::backend
