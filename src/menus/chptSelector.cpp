#include "menus/chptSelector.h"

#include <regex>

#include "platform/core/Request.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"

GRIP_REGISTER(chptSelector) {
    b.field("selectedChpt", &chptSelector::selectedChpt);
    b.field("chpterNumber", &chptSelector::chpterNumber);
    b.field("isLocked", &chptSelector::isLocked);
    b.field("SelectedImage", &chptSelector::SelectedImage);
    b.field("Chpts", &chptSelector::Chpts);
    b.field("rImage", &chptSelector::rImage);
    b.field("TextureRendererCameras", &chptSelector::TextureRendererCameras);
    b.field("txtChapterName", &chptSelector::txtChapterName);
    b.field("debugchpter", &chptSelector::debugchpter);
    b.field("degubcurrent_chpter", &chptSelector::degubcurrent_chpter);
    b.op("ShowStoredChapter", &chptSelector::ShowStoredChapter);
}

const char* chptSelector::storyChapterName(int k) {
    static constexpr const char* names[kChapterSlots] = {"Abandoned Market", "Misty Mystery",
                                                         "Market Adventure", "Midnight Thriller"};
    return k >= 0 && k < kChapterSlots ? names[k] : "";
}

namespace {
engine::Object* at(const std::vector<engine::Ref<engine::Object>>& list, int k) {
    if (k < 0 || k >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(k)].get();
}

template <class T>
T* childComponent(engine::Object* item, const char* name) {
    engine::Object* c = item ? item->child(name) : nullptr;
    return c ? c->getComponent<T>() : nullptr;
}

// The chapter a number label names, counted from 1, or -1 when it names none of the slots: a
// label without a digit, or with a number too long to read, is not a chapter.
int chapterOfLabel(const std::string& label, int slots) {
    static const std::regex number("\\d+");
    std::smatch m;
    if (!std::regex_search(label, m, number)) return -1;
    const std::string digits = m.str();
    if (digits.size() > 3) return -1;
    int k = std::stoi(digits) - 1;
    return k >= 0 && k < slots ? k : -1;
}
} // namespace

void chptSelector::onStart() {
    SetupChapters();
}

void chptSelector::onUpdate() {
    if (engine::takeRequest(debugchpter)) {
        settings().setInt(pref_totalChptPass, degubcurrent_chpter);
        SetupChapters();
    }
}

// Each run adds one more click listener to every item, so after a debug refresh one tap pulses
// and selects once per run.
void chptSelector::SetupChapters() {
    SelectedImage.reset(childComponent<engine::Image>(at(Chpts, 0), "SelectImage"));
    highlightImage = SelectedImage;
    UnlockPassedChapters();
    for (int k = 0; k < static_cast<int>(Chpts.size()); ++k) {
        engine::Object* item = at(Chpts, k);
        if (auto* button = item ? item->getComponent<engine::Button>() : nullptr)
            button->onClick.addListener([this, k] { OnChapterClicked(k); });
    }
}

// Items 0 up to the stored progress lose their lock, never more than the four slots. A negative
// progress opens nothing; an unset item is skipped but still counted. Locks are only ever removed.
void chptSelector::UnlockPassedChapters() {
    int passed = settings().hasKey(pref_totalChptPass) ? settings().getInt(pref_totalChptPass, 0) : 0;
    if (passed < 0) return;
    for (int k = 0; k < kChapterSlots; ++k) {
        if (engine::Object* item = at(Chpts, k))
            if (engine::Object* lock = item->child("lock")) lock->setActive(false);
        if (k >= passed) return;
    }
}

void chptSelector::OnChapterClicked(int k) {
    engine::Object* item = at(Chpts, k);
    if (!item) return;
    scene()
        .tweens()
        .scale(item->transform(), glm::vec3(kPulseScale), kPulseSeconds)
        .pingPong(1)
        .onComplete([this, k] { SelectChapter(k); });
}

void chptSelector::ShowStoredChapter() {
    int stored = settings().getInt(pref_currentChpt, 0);
    if (stored >= 0 && stored < kChapterSlots) SelectChapter(stored);
}

void chptSelector::SelectChapter(int k) {
    engine::Object* item = at(Chpts, k);
    if (!item) return;
    if (engine::Image* previous = highlightImage.get()) previous->object().setActive(false);
    auto* number = childComponent<engine::Text>(item, "txtChapterNo");
    chpterNumber = number ? number->text() : std::string();
    engine::Object* lock = item->child("lock");
    isLocked = lock && lock->activeInHierarchy();
    SelectedImage.reset(childComponent<engine::Image>(item, "SelectImage"));
    highlightImage = SelectedImage;
    if (engine::Image* h = highlightImage.get()) {
        h->setFillAmount(0.0f);
        h->object().setActive(true);
        // The step reads the field, so a sweep still running from an earlier choice writes into
        // the newest highlight until it ends.
        scene().tweens().value(lifetime(), 0.0f, 1.0f, kHighlightSeconds,
                               [this](float v) { SetHighlightFill(v); });
    }
    int chosen = chapterOfLabel(chpterNumber, kChapterSlots);
    if (chosen < 0) {
        log().info("Chapter label \"" + chpterNumber + "\" names no chapter; the chosen chapter stays " +
                   std::to_string(selectedChpt));
        return;
    }
    selectedChpt = chosen;
    ShowPreview();
    if (isLocked) selectedChpt = 0;
    settings().setInt(pref_currentChpt, selectedChpt);
}

// Only the chosen chapter's camera runs; the others stop drawing into their textures.
void chptSelector::ShowPreview() {
    for (int k = 0; k < kChapterSlots; ++k) {
        engine::Object* cam = at(TextureRendererCameras, k);
        if (k != selectedChpt) {
            if (cam) cam->setActive(false);
            continue;
        }
        if (cam) cam->setActive(true);
        if (engine::RawImage* preview = rImage.get()) {
            if (auto* camera = cam ? cam->getComponent<engine::Camera>() : nullptr)
                preview->setTexture(camera->targetTexture());
            std::vector<engine::Object*> children = preview->object().childObjects();
            if (!children.empty()) children.front()->setActive(isLocked);
        }
        if (engine::Text* name = txtChapterName.get()) name->setText(chapterName(k));
    }
}

void chptSelector::SetHighlightFill(float amount) {
    if (engine::Image* h = highlightImage.get()) h->setFillAmount(amount);
}
