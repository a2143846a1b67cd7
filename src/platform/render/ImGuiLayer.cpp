#include "platform/render/ImGuiLayer.h"

#include <memory>
#include <vector>

#include <GLES3/gl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/render/Display.h"
#include "platform/render/GlDraw2D.h"

namespace engine {

namespace {

glm::vec4 unpackColour(ImU32 c) {
    return glm::vec4(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, (c >> 24) & 0xFF) / 255.0f;
}

} // namespace

ImGuiLayer::ImGuiLayer(Display& display) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini dropped into the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(display.window(), display.glContext());

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    fontTexture_.width = width;
    fontTexture_.height = height;
    fontTexture_.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    io.Fonts->SetTexID(static_cast<ImTextureID>(&fontTexture_));
}

ImGuiLayer::~ImGuiLayer() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
}

bool ImGuiLayer::handleEvent(const SDL_Event& e) {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
        return io.WantCaptureKeyboard;
    default:
        return false;
    }
}

void ImGuiLayer::beginFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::endFrame(GlDraw2D& draw) {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) return;
    draw.flush();
    const glm::ivec2 screen = draw.screenSize();
    const glm::vec2 scale(data->FramebufferScale.x, data->FramebufferScale.y);
    std::vector<Vertex2D> triangles;
    glEnable(GL_SCISSOR_TEST);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback != nullptr) continue;
            const glm::vec2 clipMin = (glm::vec2(cmd.ClipRect.x, cmd.ClipRect.y) -
                                       glm::vec2(data->DisplayPos.x, data->DisplayPos.y)) *
                                      scale;
            const glm::vec2 clipMax = (glm::vec2(cmd.ClipRect.z, cmd.ClipRect.w) -
                                       glm::vec2(data->DisplayPos.x, data->DisplayPos.y)) *
                                      scale;
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
            glScissor(int(clipMin.x), int(screen.y - clipMax.y), int(clipMax.x - clipMin.x),
                      int(clipMax.y - clipMin.y));
            triangles.clear();
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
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
    glDisable(GL_SCISSOR_TEST);
}

} // namespace engine
