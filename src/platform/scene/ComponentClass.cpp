/*
 * Hands out column numbers 0, 1, 2 and so on from one shared counter.
 */
#include "platform/scene/ComponentClass.h"

namespace engine {

std::size_t ComponentClass::nextColumn() {
    static std::size_t next = 0;
    return next++;
}

} // namespace engine
