/*
 * Binds the fields of an item record to their names.
 */
#include "player/Item.h"

GRIP_REGISTER_RECORD(Item) {
    b.field("isGetable", &Item::isGetable);
    b.field("id", &Item::id);
    b.field("count", &Item::count);
    b.field("name", &Item::name);
    b.field("msg", &Item::msg);
}
