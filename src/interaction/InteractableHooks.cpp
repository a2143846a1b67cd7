/*
 * Exposes the hooks and the completion flag to scene bindings; firing OnDoAnimation leaves the
 * flag alone, so a binding has to set it.
 */
#include "interaction/InteractableHooks.h"

GRIP_REGISTER(InteractableHooks) {
    b.property("isActionComplete", &InteractableHooks::isActionComplete,
               &InteractableHooks::setIsActionComplete);
    b.field("OnShowMessage", &InteractableHooks::OnShowMessage);
    b.field("OnButtonClick", &InteractableHooks::OnButtonClick);
    b.field("OnHideMessage", &InteractableHooks::OnHideMessage);
    b.field("OnDoAnimation", &InteractableHooks::OnDoAnimation);
    b.op("DoAnimation", &InteractableHooks::DoAnimation);
}
