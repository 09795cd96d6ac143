#include "platform/backend/edge_smoothing.hpp"

#include "platform/backend/gl.hpp"
#include "platform/backend/gl_program.hpp"

namespace platform::backend {

namespace {

const char* const kVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vAt;
void main() {
    vAt = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

// The corners are read between four texels each, so four taps see the whole neighbourhood. The
// edge's direction comes from how their brightness differs, and one pair of taps along it is
// blended (a second, wider pair cost a tenth of the frame on a software rasteriser for a
// smoothing nobody could tell apart). Flat areas come out as they went in, or, for a picture
// about to be scaled up, sharpened against the corners' blur by uSharpen.
const char* const kFragment = R"(
uniform sampler2D uPicture;
uniform vec2 uTexel;  // one texel of the picture
uniform float uSharpen;
in vec2 vAt;
out vec4 fragColor;
float brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 centre = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0).rgb;  // exactly its texel
    vec3 cnw = texture(uPicture, vAt + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 cne = texture(uPicture, vAt + vec2(0.5, 0.5) * uTexel).rgb;
    vec3 csw = texture(uPicture, vAt + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 cse = texture(uPicture, vAt + vec2(0.5, -0.5) * uTexel).rgb;
    float nw = brightness(cnw), ne = brightness(cne), sw = brightness(csw), se = brightness(cse);
    float m = brightness(centre);
    float low = min(m, min(min(nw, ne), min(sw, se)));
    float high = max(m, max(max(nw, ne), max(sw, se)));
    // Across the brightness gradient, so along the edge.
    vec2 along = vec2((nw + ne) - (sw + se), (nw + sw) - (ne + se));
    float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + damp);
    along = clamp(along * scale, -8.0, 8.0) * uTexel;
    vec3 smoothed = 0.5 * (texture(uPicture, vAt - along * (1.0 / 6.0)).rgb +
                           texture(uPicture, vAt + along * (1.0 / 6.0)).rgb);
    vec3 even = clamp(centre + uSharpen * (centre - 0.25 * (cnw + cne + csw + cse)), 0.0, 1.0);
    // Below this contrast there is no edge worth the blur (and the surfaces' grain stays crisp).
    fragColor = vec4(high - low < max(0.04, high * 0.1) ? even : smoothed, 1.0);
}
)";

// How much a picture about to be scaled up is sharpened where it is flat.
constexpr float kSharpening = 0.5f;

}  // namespace

EdgeSmoothing::EdgeSmoothing(bool openGlEs) {
    program_ = linkProgram(openGlEs, {kVertex}, {kFragment});
    texel_ = glGetUniformLocation(program_, "uTexel");
    sharpen_ = glGetUniformLocation(program_, "uSharpen");
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uPicture"), 0);
    glUseProgram(0);
}

EdgeSmoothing::~EdgeSmoothing() {
    glDeleteProgram(program_);
}

void EdgeSmoothing::draw(unsigned texture, glm::ivec2 size, bool sharpen) const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniform2f(texel_, 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
    glUniform1f(sharpen_, sharpen ? kSharpening : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    screen_.draw();
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

}  // namespace platform::backend
