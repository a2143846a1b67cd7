/*
 * Answers a goal marker's questions about where to point and what to list, from an ordered set of
 * steps. Enabling hands the component to the marker and disabling withdraws it. Progress is asked
 * of the steps afresh each time, so one that becomes undone is current again. SayMissing works
 * apart from the marker and sends unfinished labels to the tip panel.
 */
#include "tasks/GoalSteps.h"

#include "guidance/GoalMarker.h"
#include "guidance/GuidanceManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Strings.h"

GRIP_REGISTER(GoalSteps) {
    b.field("steps", &GoalSteps::steps);
    b.field("marker", &GoalSteps::marker);
    b.field("guideManager", &GoalSteps::guideManager);
    b.field("detours", &GoalSteps::detours);
    b.op("SayMissing", &GoalSteps::SayMissing);
}

void GoalSteps::onEnable() {
    if (GoalMarker* m = marker.get()) m->follow(*this, *this);
}

void GoalSteps::onDisable() {
    if (GoalMarker* m = marker.get()) m->unfollow(*this);
}

const GoalStep* GoalSteps::current() const {
    for (const auto& s : steps)
        if (const GoalStep* step = s.get(); step && !step->isDone()) return step;
    return nullptr;
}

const engine::Object* GoalSteps::nextTarget(glm::vec3& point) const {
    const GoalStep* step = current();
    if (!step) return nullptr;
    // Without detours the player is never looked up; with them, the search repeats until it finds
    // one.
    if (!detours.empty() && !player_) player_.reset(scene().findWithTag("Player"));
    if (!detours.empty())
        if (const engine::Object* player = player_.get())
            for (const auto& d : detours)
                if (const GoalDetour* detour = d.get();
                    detour && detour->holds(player->transform().position())) {
                    point = detour->point();
                    return detour->target ? detour->target.get() : &detour->object();
                }
    point = step->point();
    return step->targetObject();
}

void GoalSteps::currentList(std::vector<Line>& out) const {
    // Written over the lines already there, so a list that stays the same takes no new storage; a
    // step's single line (no list) is worked out too, and kept.
    std::vector<Line>& lines = lines_;
    std::size_t count = 0;
    if (const GoalStep* now = current()) {
        const GoalStep* last = nullptr;
        for (const auto& s : steps) {
            const GoalStep* step = s.get();
            if (!step || step->goal != now->goal || !step->listed) continue;
            // Only steps that passed the filter move last, so an unlisted step or one of another
            // goal between two equal labels does not split their line. Labels A, A, B give two
            // lines, and A is done only when both its steps are.
            if (last && last->label == step->label) {
                lines[count - 1].done = lines[count - 1].done && step->isDone();
            } else {
                if (count == lines.size()) lines.emplace_back();
                step->listLabel(lines[count].label);
                lines[count].done = step->isDone();
                ++count;
            }
            last = step;
        }
    }
    // A single line is no list, so the caller gets an empty one.
    if (count < 2) {
        out.clear();
        return;
    }
    // Only the first count entries are current; a longer earlier list may have left others behind
    // them.
    out.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
}

// The names go in the player's language one by one: the tip's label can only look up its prefixes
// and the line as a whole.
void GoalSteps::SayMissing() {
    const engine::Strings* strings = scene().context().get<engine::Strings>();
    std::string missing;
    const GoalStep* named = nullptr;
    // Adding to i rather than subtracting from size() keeps an empty list from wrapping round to a
    // huge bound.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const GoalStep* step = steps[i].get();
        // Compared with the last label named, not the previous step: a finished step between two
        // missing ones of the same label does not make it appear twice.
        if (!step || step->isDone() || (named && named->label == step->label)) continue;
        if (!missing.empty()) missing += ", ";
        missing += strings ? strings->lookup(step->label) : step->label;
        named = step;
    }
    if (missing.empty()) return;
    if (GuidanceManager* guide = guideManager.get()) guide->InGameGuide(kMissing + missing);
}
