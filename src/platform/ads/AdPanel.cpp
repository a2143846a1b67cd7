/*
 * Draws the full-screen panel while the service reports a show, with a centred title and a
 * countdown read afresh from the service at each draw.
 */
#include "platform/ads/AdPanel.h"

#include <cmath>
#include <string>

#include "platform/ads/LocalAdService.h"
#include "platform/render/Draw2D.h"

namespace engine {

void AdPanel::drawOverlay(Draw2D& draw) {
    if (!service_.isShowing()) return;
    glm::vec2 screen(draw.screenSize());
    draw.quad({0.0f, 0.0f}, screen, {0.08f, 0.09f, 0.12f, 1.0f});
    // The title takes 8 % of the screen's height, but at least 24, a floor that applies below a
    // height of 300.
    float big = std::max(24.0f, screen.y * 0.08f);
    float small = big * 0.4f;
    const std::string title = "Advertisement";
    glm::vec2 size = draw.measureText(title, big);
    draw.text(title, (screen - size) * 0.5f, big, {1.0f, 1.0f, 1.0f, 1.0f});
    // Rounds up, so 2.4 s left reads as 3. The small subtraction keeps a rounding error just above
    // 3 from reading as 4.
    int seconds = static_cast<int>(std::ceil(service_.showRemaining() - 1e-6));
    std::string note = "Closes in " + std::to_string(seconds) + " s - click to close";
    glm::vec2 noteSize = draw.measureText(note, small);
    draw.text(note, {(screen.x - noteSize.x) * 0.5f, (screen.y + size.y) * 0.5f + small}, small,
              {0.75f, 0.75f, 0.8f, 1.0f});
}

} // namespace engine
