#pragma once
// A picture made in code (a thumbnail, an icon, a logo): plain RGBA pixels, top row first, no
// GL here. Widgets and meshes share one through a shared_ptr<const Texture>; the desktop uploads
// it the first time it is drawn. A texture is never changed after it is first shown: make a new
// one instead.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    /// A texture of one colour (components 0 to 1).
    static Texture filled(int width, int height, glm::vec4 color);
    /// The pixel at column x, row y (0 is the top row), as 0 to 1 components.
    glm::vec4 at(int x, int y) const;
    void set(int x, int y, glm::vec4 color);
    bool valid() const {
        return width > 0 && height > 0 &&
               rgba.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

using SharedTexture = std::shared_ptr<const Texture>;

}  // namespace platform
