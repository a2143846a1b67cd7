#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

#include "platform/core/TypeRegistry.h"
#include "platform/scene/Codec.h"

namespace engine {

namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Decodes to 32-bit float with the file's own channels and rate; SDL's converter is exact there.
bool decodeToFloat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length, std::vector<float>& out,
                   std::string* error) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels,
                          spec.freq) < 0)
        return fail(error, std::string("unsupported sample format: ") + SDL_GetError());
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::copy(data, data + length, buffer.begin());
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        return fail(error, std::string("cannot convert samples: ") + SDL_GetError());
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    out.resize(bytes / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return true;
}

std::vector<float> downmix(const std::vector<float>& interleaved, int channels) {
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * static_cast<std::size_t>(channels) + c];
        mono[i] = sum / static_cast<float>(channels);
    }
    return mono;
}

std::vector<float> resample(const std::vector<float>& in, int fromRate) {
    if (fromRate == AudioClip::sampleRate || in.empty()) return in;
    const double step = static_cast<double>(fromRate) / AudioClip::sampleRate;
    const auto count = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(k));
        const float a = in[k];
        const float b = k + 1 < in.size() ? in[k + 1] : a;
        out[i] = a + (b - a) * frac;
    }
    return out;
}

std::shared_ptr<Asset> readClip(const nlohmann::json& entry, LoadContext&) {
    if (!entry.contains("file") || !entry.at("file").is_string())
        throw LoadError("an AudioClip needs \"file\", a WAV file inside the assets folder");
    std::string error;
    auto clip = AudioClip::loadWav(assetPath(entry.at("file").get<std::string>()), &error);
    if (!clip) throw LoadError(error);
    return clip;
}

[[maybe_unused]] const bool clipAssetRegistered = [] {
    AssetTypes::add("AudioClip", {readClip, [](Asset&, const nlohmann::json&, LoadContext&) {}});
    return true;
}();

} // namespace

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string* error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        fail(error, "cannot read WAV file " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<float> interleaved;
    const bool ok = decodeToFloat(spec, data, length, interleaved, error);
    SDL_FreeWAV(data);
    if (!ok) {
        if (error) *error = path + ": " + *error;
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->samples = resample(downmix(interleaved, spec.channels), spec.freq);
    return clip;
}

} // namespace engine
