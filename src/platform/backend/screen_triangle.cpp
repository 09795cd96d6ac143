/*
 * Keeps a single oversized triangle in a vertex array and buffer that are filled once on
 * construction, freed on destruction and drawn with whatever program is in use.
 */
#include "platform/backend/screen_triangle.hpp"

#include "platform/backend/gl.hpp"

namespace platform::backend {

ScreenTriangle::ScreenTriangle() {
    // Corners at (-1,-1), (3,-1) and (-1,3): the screen's square lies inside, with no seam.
    const float corners[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // This call stores the currently bound buffer in the vertex array, so draw() has to bind only
    // the array.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

ScreenTriangle::~ScreenTriangle() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

void ScreenTriangle::draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace platform::backend
