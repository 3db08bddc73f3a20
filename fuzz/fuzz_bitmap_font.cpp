// Feeds arbitrary bytes to the bitmap font parser, then lays text out with whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resource/BitmapFont.h"

// Builds a font from the input bytes and, when one is made, looks up glyphs and kerning pairs for
// code points 0 to 255, so the lookups run over whatever tables were parsed; the summed width is
// discarded. The autorelease pool is emptied after each input, accepted or not.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (engine::BitmapFont* font = engine::BitmapFont::createFromText(text, "fuzz.fnt")) {
        float width = 0;
        for (std::uint32_t cp = 0; cp < 256; ++cp) {
            if (const auto* glyph = font->getGlyph(cp))
                width += glyph->xAdvance;
            width += font->getKerning(cp, cp + 1);
        }
        (void)width;
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
