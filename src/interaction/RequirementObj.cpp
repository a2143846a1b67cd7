#include "interaction/RequirementObj.h"

// The two action flags are state of the running game, so a scene cannot write them.
GRIP_REGISTER_RECORD(RequirementObj) {
    b.field("RequiredBase", &RequirementObj::RequiredBase);
    b.field("isComplete", &RequirementObj::isComplete);
    b.field("requiredItem", &RequirementObj::requiredItem);
    b.field("msgRequiredBase", &RequirementObj::msgRequiredBase);
    b.field("msgActionBase", &RequirementObj::msgActionBase);
}
