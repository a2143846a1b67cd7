/*
 * Feeds the game's input events to Dear ImGui and draws the result through Draw2D. hear() gathers
 * pointer, button and wheel state in the layer but writes keys straight into ImGuiIO; beginFrame()
 * hands the gathered state over and starts the frame, and endFrame() turns the finished draw lists
 * into clipped triangles. Widgets have to be issued between those last two calls. ImGui works on
 * one global current context, so all three make this layer's own context current before touching
 * it.
 */
#include "platform/render/ImGuiLayer.h"

#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "platform/render/Draw2D.h"

namespace engine {

namespace {

// Red sits in the lowest byte and alpha in the highest, each scaled from 0..255 to 0..1:
// 0x80FF0000 becomes (0, 0, 1, 0.502), a half-transparent blue.
glm::vec4 unpackColour(ImU32 c) {
    return glm::vec4(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, (c >> 24) & 0xFF) / 255.0f;
}

// The keys ImGui's widgets use, by the game's key names; each is its own slot in ImGui's key table.
struct KeyName {
    ImGuiKey key;
    std::string_view name;
};
constexpr KeyName kKeys[] = {
    {ImGuiKey_Tab, "TAB"},
    {ImGuiKey_LeftArrow, "LEFT"},
    {ImGuiKey_RightArrow, "RIGHT"},
    {ImGuiKey_UpArrow, "UP"},
    {ImGuiKey_DownArrow, "DOWN"},
    {ImGuiKey_PageUp, "PAGEUP"},
    {ImGuiKey_PageDown, "PAGEDOWN"},
    {ImGuiKey_Home, "HOME"},
    {ImGuiKey_End, "END"},
    {ImGuiKey_Insert, "INSERT"},
    {ImGuiKey_Delete, "DELETE"},
    {ImGuiKey_Backspace, "BACKSPACE"},
    {ImGuiKey_Space, "SPACE"},
    {ImGuiKey_Enter, "RETURN"},
    {ImGuiKey_Escape, "ESCAPE"},
    {ImGuiKey_KeyPadEnter, "KEYPAD ENTER"},
    {ImGuiKey_A, "A"},
    {ImGuiKey_C, "C"},
    {ImGuiKey_V, "V"},
    {ImGuiKey_X, "X"},
    {ImGuiKey_Y, "Y"},
    {ImGuiKey_Z, "Z"},
};

} // namespace

ImGuiLayer::ImGuiLayer() {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini dropped into the working folder
    io.BackendPlatformName = "gripline input";
    // KeyMap tells ImGui which slot of KeysDown belongs to each of its keys. Mapping every key to
    // its own number lets hear() write KeysDown[k.key] directly.
    for (const KeyName& k : kKeys)
        io.KeyMap[k.key] = k.key;
    ImGui::StyleColorsDark();

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This call builds the font atlas, which must exist before the first NewFrame. The atlas owns
    // the pixels, so they are copied, four bytes each: 512 by 64 would be 131072 bytes.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    fontTexture_.width = width;
    fontTexture_.height = height;
    fontTexture_.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    // The id is the address of the member itself, which endFrame() casts back to a Texture, so the
    // layer has to stay at one place in memory.
    io.Fonts->SetTexID(static_cast<ImTextureID>(&fontTexture_));
}

ImGuiLayer::~ImGuiLayer() {
    ImGui::DestroyContext(context_);
}

// Keeps the position twice: as heard, with y up, for later relative moves, and flipped for ImGui.
// On a screen 720 high, an input y of 700 becomes 20.
void ImGuiLayer::pointerAt(glm::vec2 inputPosition, glm::ivec2 screen) {
    inputMouse_ = inputPosition;
    // ImGui measures from the top-left corner, y down.
    mouse_ = {inputPosition.x, static_cast<float>(screen.y) - inputPosition.y};
}

void ImGuiLayer::button(int button, bool down) {
    // Both arrays have five slots, so a button outside 0..4 is dropped.
    if (button < 0 || button >= 5) return;
    held_[button] = down;
    if (down) pressed_[button] = true;
}

// The state is updated whether or not ImGui keeps the event. The capture flags returned were
// worked out in the latest NewFrame, so they answer for the panel as it stood then, not for the
// position just heard.
bool ImGuiLayer::hear(const Input::Event& e, glm::ivec2 screen) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    using Kind = Input::EventKind;
    switch (e.kind) {
    case Kind::MouseMove:
        pointerAt(e.position, screen);
        return io.WantCaptureMouse;
    case Kind::MouseMoveBy:
        // The step is added to the y-up position and flipped afterwards; added to mouse_ it would
        // move the pointer the wrong way vertically.
        pointerAt(inputMouse_ + e.position, screen);
        return io.WantCaptureMouse;
    case Kind::MouseButton:
        button(e.id, e.down);
        return io.WantCaptureMouse;
    case Kind::MouseWheel:
        wheel_ += e.position.y;
        return io.WantCaptureMouse;
    // A finger on a touch screen points and presses as the left button does.
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
        pointerAt(e.position, screen);
        if (e.kind != Kind::TouchMove) button(0, e.kind == Kind::TouchDown);
        return io.WantCaptureMouse;
    case Kind::TouchCancel:
        held_[0] = false;
        return io.WantCaptureMouse;
    case Kind::Key: {
        if (e.name == "LEFT CTRL" || e.name == "RIGHT CTRL") io.KeyCtrl = e.down;
        if (e.name == "LEFT SHIFT" || e.name == "RIGHT SHIFT") io.KeyShift = e.down;
        if (e.name == "LEFT ALT" || e.name == "RIGHT ALT") io.KeyAlt = e.down;
        // A key missing from the table sets nothing here, yet is still reported as kept while
        // ImGui wants the keyboard.
        for (const KeyName& k : kKeys)
            if (e.name == k.name) io.KeysDown[k.key] = e.down;
        return io.WantCaptureKeyboard;
    }
    case Kind::FocusLost:
    case Kind::Background:
        // A release that happens while the game is away may never be heard, so everything held is
        // let go here, or it would stay down on return.
        std::fill(std::begin(held_), std::end(held_), false);
        std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
        io.KeyCtrl = io.KeyShift = io.KeyAlt = false;
        return false;
    case Kind::Foreground:
    // The inspector's panel is the mouse's and the keyboard's; the pad plays on beneath it.
    case Kind::Joystick:
    case Kind::PadAxis:
    case Kind::PadButton:
    case Kind::PadConnected:
        return false;
    }
    return false;
}

void ImGuiLayer::beginFrame(glm::ivec2 screen, double dt) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // A frame of no time (the game stands still behind an advertisement) is still a frame to ImGui.
    io.DeltaTime = dt > 0.0 ? static_cast<float>(dt) : 1.0f / 60.0f;
    io.MousePos = ImVec2(mouse_.x, mouse_.y);
    for (int b = 0; b < 5; ++b) {
        // A button pressed and released between two frames has held_ false but pressed_ true: it
        // is down in this frame and up in the next.
        io.MouseDown[b] = held_[b] || pressed_[b];
        pressed_[b] = false;
    }
    io.MouseWheel = wheel_;
    // Wheel events add up between frames, two of 1 arriving as 2, and the sum is handed over once;
    // kept, it would scroll again every frame.
    wheel_ = 0.0f;
    ImGui::NewFrame();
}

void ImGuiLayer::endFrame(Draw2D& draw) {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) return;
    // Sends out what was queued earlier before the first clip change. The flush after each command
    // does the same for the next one, so triangles are drawn under their own clip.
    draw.flush();
    const glm::vec2 scale(data->FramebufferScale.x, data->FramebufferScale.y);
    std::vector<Vertex2D> triangles;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr) continue;
            // ClipRect holds two corners, while the clip set below is a corner and a size: (10,
            // 10, 430, 570) at scale 1 with the display at the origin gives (10, 10, 420, 560).
            const glm::vec2 clipMin = (glm::vec2(cmd.ClipRect.x, cmd.ClipRect.y) -
                                       glm::vec2(data->DisplayPos.x, data->DisplayPos.y)) *
                                      scale;
            const glm::vec2 clipMax = (glm::vec2(cmd.ClipRect.z, cmd.ClipRect.w) -
                                       glm::vec2(data->DisplayPos.x, data->DisplayPos.y)) *
                                      scale;
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
            draw.clip(glm::ivec4(int(clipMin.x), int(clipMin.y), int(clipMax.x - clipMin.x),
                                 int(clipMax.y - clipMin.y)));
            triangles.clear();
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // A list's commands share its buffers. IdxOffset finds the command's first index
                // and VtxOffset is added to the index read: offset 100 and index 3 pick vertex
                // 103.
                const ImDrawVert& v = list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i]];
                triangles.push_back(
                    {glm::vec2(v.pos.x - data->DisplayPos.x, v.pos.y - data->DisplayPos.y) * scale,
                     {v.uv.x, v.uv.y},
                     unpackColour(v.col)});
            }
            draw.triangles(triangles.data(), triangles.size(), static_cast<const Texture*>(cmd.TextureId));
            draw.flush();
        }
    }
    // Without this, whatever is drawn next would stay confined to the last command's rectangle.
    draw.clip(std::nullopt);
}

} // namespace engine
