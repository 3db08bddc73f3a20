#pragma once

namespace engine {

// Intrusive reference count shared by nodes, actions and textures.
// A new object starts with a count of 1 owned by its creator; create() functions hand that
// count to the autorelease pool, so an object nobody retains dies when the frame ends.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the count reaches 0.
    void release();
    // Gives one count to the current autorelease pool, which releases it when drained.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Objects alive right now, of every kind derived from Ref: a count that must come back to
    // where it was once whatever a level or a screen built is gone (the soak run checks it).
    static long getLiveCount() { return liveCount_; }

protected:
    Ref();
    virtual ~Ref();

private:
    static inline long liveCount_ = 0;
    unsigned int referenceCount_ = 1;
};

// Hands a freshly allocated object's count to the autorelease pool: `return autoreleased(new T);`
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace engine
