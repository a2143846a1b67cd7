/*
 * Drives a guide panel through its buttons and checks which widgets show, what the labels say and
 * what gets logged. The panel opens on an offer with a picture, an ad button and a no-thanks
 * button; pressing the ad button or changing page switches it to the page view. Each test builds a
 * scene with a chosen number of pages and start index, runs one frame, fires button events and
 * reads the widgets back.
 */
#include "guidance/GuidanceImplementer.h"
#include "support/SceneFixture.h"

namespace {

// start becomes idIndex unchecked, so a test can place it outside the pages on purpose.
std::string guide(int pages, int start = 0) {
    std::string assets = R"("pic": {"type": "RenderTexture", "width": 4, "height": 4})", list;
    // Each page asset can begin with a comma because "pic" comes before it. The reference list has
    // no such first entry, so it skips the comma for page 0, and with no pages it stays a valid
    // empty array.
    for (int i = 0; i < pages; ++i) {
        assets += R"(, "page)" + std::to_string(i) + R"(": {"type": "Guidance", "txtDetails": "Page )" +
                  std::to_string(i) + R"(", "spriteDetails": "pic"})";
        list += std::string(i ? ", " : "") + "\"page" + std::to_string(i) + "\"";
    }
    auto widget = [](const char* name, const char* type) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": ")" + type + R"("}]})";
    };
    return R"({"assets": {)" + assets +
           R"(}, "objects": [{"name": "Ads", "components": [{"type": "AdController", "_adUnitId": "guide"}]},
      {"name": "Guide", "components": [{"type": "GuidanceImplementer",
        "idIndex": )" +
           std::to_string(start) + R"(, "guadicanes": [)" + list +
           R"(], "txtDetails": "./Details", "imgDetails": "./Picture",
        "btnAds": "./Ads", "noThanks": "./NoThanks", "btnNext": "./Next", "btnPervious": "./Previous", "txtCounter": "./Counter"}],
      "children": [)" +
           widget("Details", "Text") + "," + widget("Picture", "Image") + "," + widget("Ads", "Button") +
           "," + widget("NoThanks", "Button") + "," + widget("Next", "Button") + "," +
           widget("Previous", "Button") + "," +
           R"({"name": "Counter", "components": [{"type": "Text", "text": "-/-"}]}]}]})";
}

class GuidePages : public testsupport::SceneFixture {
protected:
    void open(int pages, int start = 0) {
        load(guide(pages, start));
        step();
    }
    // Fires the click event directly, so no pointer input is needed and a button can be pressed
    // even while it is hidden.
    void press(const char* button) {
        component<engine::Button>(std::string("/Guide/") + button).onClick.fire();
    }
    std::string text(const char* label) {
        return component<engine::Text>(std::string("/Guide/") + label).text();
    }
    // Which of text, picture, counter, ad button and no-thanks button are shown.
    std::string state() {
        // The characters follow the order of the list below: "01011" is the offer and "11100" an
        // open page.
        std::string s;
        for (const char* w : {"Details", "Picture", "Counter", "Ads", "NoThanks"})
            s += object(std::string("/Guide/") + w).activeSelf() ? '1' : '0';
        return s;
    }
    GuidanceImplementer& guidePanel() { return component<GuidanceImplementer>("/Guide"); }
};

TEST_F(GuidePages, TheOfferOpensOnTheFirstPageAndNextLeafsOnWithAZeroBasedCounter) {
    open(5);
    EXPECT_EQ(state(), "01011") << "the offer: the picture, the ad and no-thanks buttons";
    press("Ads");
    EXPECT_EQ(state(), "11100");
    EXPECT_EQ(text("Details"), "Page 0");
    EXPECT_EQ(text("Counter"), "-/-") << "the counter keeps its old text";
    EXPECT_EQ(log.count("Showing Ad: guide"), 1);
    press("Next");
    EXPECT_EQ(text("Details"), "Page 1");
    // The counter shows the index and the last index, so the second of five pages reads 1/4.
    EXPECT_EQ(text("Counter"), "1/4");
}

// start is the page index before the press; details and counter are what the labels read after it.
struct PagingCase {
    const char* name;
    int pages, start;
    const char* button;
    const char *details, *counter;
};

class Paging : public GuidePages, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(Paging, StaysWithinThePages) {
    const PagingCase& c = GetParam();
    open(c.pages, c.start);
    press(c.button);
    EXPECT_EQ(text("Details"), c.details);
    EXPECT_EQ(text("Counter"), c.counter);
    EXPECT_EQ(state(), "11100") << "a page change opens the pages, without an advertisement";
    EXPECT_EQ(log.count("Showing Ad: guide"), 0);
}

// At either end the index stays put but the page still opens: Next on index 4 of 5 gives 4/4, and
// a single page gives 0/0 both ways. From index 1, Next moves to 2 and shows 2/4.
INSTANTIATE_TEST_SUITE_P(
    Ends, Paging,
    ::testing::Values(PagingCase{"nextOnTheLast", 5, 4, "Next", "Page 4", "4/4"},
                      PagingCase{"previousOnTheFirst", 5, 0, "Previous", "Page 0", "0/4"},
                      PagingCase{"singlePageNext", 1, 0, "Next", "Page 0", "0/0"},
                      PagingCase{"singlePagePrevious", 1, 0, "Previous", "Page 0", "0/0"},
                      PagingCase{"nextFromTheOffer", 5, 1, "Next", "Page 2", "2/4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuidePages, WithoutPagesOrWithAStartOutsideThemAPageChangeIsRefusedWithOneLine) {
    open(0);
    press("Next");
    press("Ads");
    // Both buttons are refused when there are no pages, each press adding one line.
    EXPECT_EQ(log.count("The guide has no pages to show"), 2);
    EXPECT_EQ(text("Counter"), "-/-");
    // Three pages allow indexes 0 to 2. Previous from 7 is refused rather than moved into range,
    // so idIndex stays 7.
    open(3, 7);
    press("Previous");
    EXPECT_EQ(log.count("Guide page 7 is not one of the 3 pages"), 1);
    EXPECT_EQ(guidePanel().idIndex, 7);
    EXPECT_EQ(state(), "01011") << "still the offer";
}

} // namespace
