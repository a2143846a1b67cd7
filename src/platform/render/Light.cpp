/*
 * Maps the names in a light's saved data to its members, storing the kind as a word, and puts the
 * light on the render system's list when it is enabled and takes it off when it is disabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace engine {

template <>
struct Codec<LightType> {
    static constexpr const char* name = "light type";
    // A value that is not a string matches none of the three words, so it ends in the same error
    // as a misspelt one, and out keeps what it held.
    static void read(LightType& out, const nlohmann::json& j, LoadContext&) {
        const std::string s = j.is_string() ? j.get<std::string>() : std::string();
        if (s == "directional")
            out = LightType::Directional;
        else if (s == "point")
            out = LightType::Point;
        else if (s == "spot")
            out = LightType::Spot;
        else
            throw LoadError("expected \"directional\", \"point\" or \"spot\", got " + j.dump());
    }
    // These words must stay the ones that read accepts, or a written light could not be loaded
    // again.
    static nlohmann::json write(const LightType& v) {
        return v == LightType::Point ? "point" : v == LightType::Spot ? "spot" : "directional";
    }
};

GRIP_REGISTER(Light) {
    b.field("kind", &Light::type_);
    b.field("colour", &Light::colour_);
    b.field("intensity", &Light::intensity_);
    b.field("range", &Light::range_);
    b.field("spotAngle", &Light::spotAngle_);
    b.field("shadows", &Light::shadows_);
}

void Light::onEnable() {
    RenderSystem::enrol(*this, true);
}

void Light::onDisable() {
    RenderSystem::enrol(*this, false);
}

} // namespace engine
