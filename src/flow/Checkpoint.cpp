/*
 * Keeps the reached state only in the settings, as 1 or 0 under the identifier, so it outlasts a
 * scene reload.
 */
#include "flow/Checkpoint.h"

#include "platform/settings/Settings.h"

GRIP_REGISTER(Checkpoint) {
    b.field("Identifier", &Checkpoint::Identifier);
    b.field("OnRestore", &Checkpoint::OnRestore);
    b.op("Reach", &Checkpoint::Reach);
}

void Checkpoint::Reach() {
    if (Identifier.empty() || reached()) return;
    settings().setInt(Identifier, 1);
}

bool Checkpoint::reached() const {
    return !Identifier.empty() && settings().getInt(Identifier, 0) == 1;
}

void Checkpoint::Restore() {
    if (OnRestore.isSet()) OnRestore.fire();
}

void Checkpoint::Clear() {
    // A checkpoint with no stored key is left alone, so clearing adds no new entry.
    if (!Identifier.empty() && settings().hasKey(Identifier)) settings().setInt(Identifier, 0);
}
