/*
 * Builds a GL program from lists of source parts. compile() puts the version line, and for
 * fragment shaders the default precisions, in front of the joined parts. linkProgram() compiles
 * both stages, links them and returns a program the caller has to delete. A refusal at either step
 * throws with the driver's log.
 */
#include "platform/backend/gl_program.hpp"

#include "platform/backend/gl.hpp"

#include <stdexcept>
#include <string>

namespace platform::backend {

namespace {

GLuint compile(GLenum stage, bool es, std::initializer_list<const char*> parts) {
    std::string source = es ? "#version 300 es\n" : "#version 330 core\n";
    // ES has no default precision for floats or these samplers in a fragment shader; desktop GL
    // reads the statements and ignores them.
    if (stage == GL_FRAGMENT_SHADER)
        source +=
            "precision highp float;\nprecision mediump sampler2DArray;\n"
            "precision mediump sampler2DShadow;\n";
    // The version directive has to open the source, so the parts, with any #define lines among
    // them, come after it.
    for (const char* p : parts) source += p;
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + info);
    }
    return shader;
}

}  // namespace

unsigned linkProgram(bool es, std::initializer_list<const char*> vertex,
                     std::initializer_list<const char*> fragment) {
    GLuint vs = compile(GL_VERTEX_SHADER, es, vertex);
    GLuint fs = compile(GL_FRAGMENT_SHADER, es, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: it lives on until the program it is attached to
    // is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + info);
    }
    return program;
}

}  // namespace platform::backend
