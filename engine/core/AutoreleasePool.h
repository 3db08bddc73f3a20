#pragma once

#include <vector>

namespace engine {

class Ref;

// Objects handed over by Ref::autorelease(); the director drains the pool at the end of
// every frame. Objects autoreleased while the pool drains wait for the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object once. Safe against releases that autorelease further objects.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace engine
