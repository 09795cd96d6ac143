#pragma once
// One triangle that covers the whole screen, for the passes that shade every pixel once (the
// sky, the edge smoothing): clip-space corners at vertex attribute 0. Needs a current GL context
// for its whole life.

namespace platform::backend {

class ScreenTriangle {
  public:
    ScreenTriangle();
    ~ScreenTriangle();
    ScreenTriangle(const ScreenTriangle&) = delete;
    ScreenTriangle& operator=(const ScreenTriangle&) = delete;

    /// Binds the triangle's vertex array and draws it with the program in use.
    void draw() const;

  private:
    unsigned vao_ = 0, buffer_ = 0;
};

}  // namespace platform::backend
