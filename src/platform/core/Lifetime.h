#pragma once

#include <memory>

namespace engine {

// A token that weak handles watch: it ends when its owner (an object or a component) is destroyed,
// and every handle to that owner reads as empty from then on.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<char> watch() const { return token_; }
    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<char> token_;
};

} // namespace engine
