/*
 * Registers a guide page's text and picture as named fields.
 */
#include "guidance/Guidance.h"

GRIP_REGISTER_RECORD(Guidance) {
    b.field("txtDetails", &Guidance::txtDetails);
    b.field("spriteDetails", &Guidance::spriteDetails);
}
