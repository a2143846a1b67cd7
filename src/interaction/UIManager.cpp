#include "interaction/UIManager.h"

GRIP_REGISTER(UIManager) {
    b.field("messageBox", &UIManager::messageBox);
    b.field("btnGet", &UIManager::btnGet);
}
