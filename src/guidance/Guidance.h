#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/scene/Asset.h"
#include "platform/scene/Reflect.h"

// One page of the guide: a text and a picture, written once in a scene's assets.
struct Guidance : engine::Asset {
    GRIP_RECORD(Guidance)

    std::string txtDetails;
    std::shared_ptr<engine::Texture> spriteDetails;
};
