// Fuzz entry for the terminal input decoder: any bytes, however they are split over reads,
// decode to the same well-formed events, without crashing or holding input forever.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "key_decoder.h"

using veskor::platform::InputEvent;
using veskor::platform::KeyDecoder;
using veskor::platform::KeyEvent;
using veskor::platform::MouseEvent;

namespace {

std::vector<InputEvent> Decode(std::string_view bytes, std::size_t chunk) {
    KeyDecoder decoder;
    std::vector<InputEvent> out;
    for (std::size_t i = 0; i < bytes.size(); i += chunk) decoder.Feed(bytes.substr(i, chunk), out);
    decoder.Flush(out);
    if (decoder.Pending()) std::abort();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto whole = Decode(bytes, bytes.size() + 1);
    if (Decode(bytes, chunk) != whole || Decode(bytes, 1) != whole) std::abort();
    for (const InputEvent& event : whole) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) {
            if (key->code == 0 || (key->code > 0xFF && (key->code & 0xF000) != 0x1000)) std::abort();
        } else {
            const auto& mouse = std::get<MouseEvent>(event);
            if (mouse.x < 0 || mouse.y < 0 || (mouse.buttons & ~3) != 0) std::abort();
        }
    }
    return 0;
}
