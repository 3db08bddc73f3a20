/*
 * Converts a window placement to text and back and keeps it in a file. read() leaves all checking
 * to parse(), and write() goes through a neighbouring ".new" file, which it removes again when a
 * step fails.
 */
#include "engine/backend/WindowPlacement.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

std::optional<WindowPlacement> WindowPlacement::parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    WindowPlacement p;
    if (!(in >> p.x >> p.y >> p.width >> p.height))
        return std::nullopt;
    // Anything but white space after the fourth number refuses the text: a height of "600.5" reads
    // as 600 and leaves ".5" to be caught here.
    std::string rest;
    if (in >> rest)
        return std::nullopt;
    if (!fitsSide(p.width) || !fitsSide(p.height))
        return std::nullopt;
    return p;
}

std::string WindowPlacement::format() const {
    return std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
           std::to_string(height) + "\n";
}

std::optional<WindowPlacement> WindowPlacement::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // A placement is a few dozen bytes; anything much longer is not one.
    std::string text(256, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer puts the stream in a failed state, so the count decides, not
    // the state.
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::optional<WindowPlacement> placement = parse(text);
    if (!placement)
        log("WINDOW: %s holds no window placement; the window opens at its default place",
            path.c_str());
    return placement;
}

bool WindowPlacement::write(const std::string& path) const {
    const std::string partial = path + ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << format();
        // Flushed before the check, since a failed write may show only when the buffer goes out.
        out.flush();
        if (!out) {
            log("WINDOW: cannot write the window placement to %s", partial.c_str());
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    // The block above has closed the file before it is renamed.
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        log("WINDOW: cannot keep the window placement in %s: %s", path.c_str(),
            error.message().c_str());
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace engine
