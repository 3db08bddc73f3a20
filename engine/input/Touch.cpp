/*
 * Creates touches already autoreleased; holders keep their own reference.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
    return autoreleased(new Touch(id, location));
}

}  // namespace engine
