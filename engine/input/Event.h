#pragma once

namespace engine {

// Base of what listeners receive.
class Event {
public:
    enum class Type { Touch, Keyboard };

    virtual ~Event() = default;
    Type getType() const { return type_; }

protected:
    explicit Event(Type type) : type_(type) {}

private:
    Type type_;
};

}  // namespace engine
