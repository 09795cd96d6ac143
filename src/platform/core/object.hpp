#pragma once
// Everything a Ref can point at (game objects and components) is an Object: it owns a slot in
// the process-wide registry for as long as it is alive, and gives the slot back when destroyed.

#include <cstddef>
#include <cstdint>

namespace platform {

/// A slot in the registry and the serial of the object that held it. Serials are unique for the
/// whole process, so a handle never resolves to a later object that reuses its slot.
struct Handle {
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;  // 0 = empty
    bool operator==(const Handle&) const = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    /// A copy is a new object with a handle of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    /// False once the object has been destroyed (its handle resolves to nothing from then on).
    bool alive() const { return handle_.serial != 0; }

  protected:
    friend class Lifecycle;
    friend class Scene;
    /// Gives the registry slot back: every Ref to this object reads empty from now on.
    void unregister();

  private:
    Handle handle_;
};

/// Resolves a handle to its live object, or nullptr.
Object* resolveHandle(Handle handle);

/// Number of live registered objects (tests and diagnostics).
std::size_t liveObjectCount();

}  // namespace platform
