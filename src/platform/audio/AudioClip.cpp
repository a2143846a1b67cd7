/*
 * Turns WAV data into mono float samples at AudioClip::sampleRate. loadWav() and fromWav() convert
 * at once, while clips read as assets are only checked and keep their bytes in wav_ until decode()
 * is called. Both ways use the same chain, downmix() and then resample().
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/audio/WavFile.h"
#include "platform/core/AssetFiles.h"
#include "platform/core/JsonText.h"
#include "platform/core/TypeRegistry.h"
#include "platform/scene/Codec.h"

namespace engine {

namespace {

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Averages each frame's channels, so 0.8 and 0.4 give 0.6 and the result stays within the input's
// range. Samples of an incomplete last frame are dropped. channels must not be 0.
std::vector<float> downmix(std::vector<float> interleaved, int channels) {
    if (channels == 1) return interleaved;
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += interleaved[i * static_cast<std::size_t>(channels) + c];
        mono[i] = sum / static_cast<float>(channels);
    }
    return mono;
}

// Interpolates linearly between neighbouring samples. A source at half the target rate has step
// 0.5, so 3 samples become 6: out[1] lies midway between in[0] and in[1], and out[5], at 2.5, has
// no right neighbour and repeats in[2].
std::vector<float> resample(std::vector<float> in, int fromRate) {
    if (fromRate == AudioClip::sampleRate || in.empty()) return in;
    const double step = static_cast<double>(fromRate) / AudioClip::sampleRate;
    // Rounding down keeps the last read position inside the input.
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
    const std::string name = AssetFiles::checkedName(entry.at("file").get<std::string>());
    std::string bytes;
    if (auto why = AssetFiles::read(name, bytes))
        throw LoadError("cannot read WAV file " + AssetFiles::shown(name) + ": " + *why);
    // A file that fails the check is reported while the asset loads, though its samples are
    // decoded later.
    auto clip = AudioClip::checkWav(std::move(bytes), AssetFiles::shown(name), &error);
    if (!clip) throw LoadError(error);
    if (entry.contains("caption")) {
        if (!entry.at("caption").is_string()) throw LoadError("an AudioClip's \"caption\" is a text");
        clip->caption = entry.at("caption").get<std::string>();
    }
    return clip;
}

// The initializer runs during static initialization and registers the asset type; the constant
// exists only to trigger it.
[[maybe_unused]] const bool clipAssetRegistered = [] {
    AssetTypes::add("AudioClip", {readClip, [](Asset&, const nlohmann::json&, LoadContext&) {}});
    return true;
}();

} // namespace

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string* error) {
    std::string bytes;
    if (auto why = JsonText::readFile(path, bytes)) {
        fail(error, "cannot read WAV file " + path + ": " + *why);
        return nullptr;
    }
    return fromWav(bytes, path, error);
}

// shown is used only in error messages.
std::shared_ptr<AudioClip> AudioClip::fromWav(const std::string& bytes, const std::string& shown,
                                              std::string* error) {
    std::string why;
    std::optional<WavFile> wav = WavFile::parse(bytes, &why);
    if (!wav) {
        fail(error, "cannot read WAV file " + shown + ": " + why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    // Mixing down first matters: resample() treats neighbouring values as successive moments, and
    // on interleaved data it would blend channels together.
    clip->samples = resample(downmix(std::move(wav->samples), wav->channels), wav->rate);
    return clip;
}

// Takes the bytes by value so they can be moved into the clip once they pass.
std::shared_ptr<AudioClip> AudioClip::checkWav(std::string bytes, const std::string& shown,
                                               std::string* error) {
    std::string why;
    if (!WavFile::check(bytes, &why)) {
        fail(error, "cannot read WAV file " + shown + ": " + why);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->wav_ = std::move(bytes);
    return clip;
}

// Runs its work once, and threads calling meanwhile wait for it to finish. A clip from fromWav()
// has an empty wav_, so its samples are left as they are.
void AudioClip::decode() const {
    std::call_once(decoded_, [this] {
        if (wav_.empty()) return;
        std::optional<WavFile> wav = WavFile::parse(wav_, nullptr); // checked when the clip was made
        if (wav) samples = resample(downmix(std::move(wav->samples), wav->channels), wav->rate);
        // Swapping with a temporary gives the memory back, which clear() need not do.
        std::string().swap(wav_);
    });
}

} // namespace engine
