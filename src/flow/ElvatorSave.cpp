#include "flow/ElvatorSave.h"

GRIP_REGISTER(ElvatorSave) {
    b.field("SaveEvlator", &ElvatorSave::SaveEvlator);
    b.field("gameManager", &ElvatorSave::gameManager);
}

void ElvatorSave::onStart() {
    gameManager = GameManager::instance;
    if (!gameManager || !SaveEvlator) return;
    // The markers are taken as the scene listed them; no search is made.
    int count = gameManager->index == 3 ? 3 : gameManager->index == 2 ? 1 : 0;
    auto& markers = SaveEvlator->SOCs;
    for (int i = 0; i < count && i < static_cast<int>(markers.size()); ++i)
        if (SaveOnComplete* m = markers[static_cast<std::size_t>(i)].get()) m->AutoComplete();
}
