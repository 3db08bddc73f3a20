/*
 * Saves a cairo image surface in the format named by the path's extension. PNG goes through cairo
 * itself and keeps transparency; JPEG has no alpha, so the pixels are first flattened onto white
 * and handed to stb_image_write.
 */
#include "ImageWriter.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <stb_image_write.h>

namespace {

// The result includes the dot. A path without one gives an empty string, which `writeImage`
// rejects as an unknown type.
std::string lowerExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        return "";
    }
    std::string ext = path.substr(dot);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are found by stride, which may exceed 4 * w. Cairo keeps each pixel as a
        // native-endian 32-bit word, so shifts pick the channels on any host.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            // Premultiplied ARGB over white: c + (255 - a).
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned char* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // Premultiplied colour does not exceed alpha, so the sum fits a byte. Half-transparent
            // red (a 128, r 128, g 0) becomes 255 in red and 127 in green.
            out[0] = static_cast<unsigned char>(((p >> 16) & 0xFF) + 255 - a);
            out[1] = static_cast<unsigned char>(((p >> 8) & 0xFF) + 255 - a);
            out[2] = static_cast<unsigned char>((p & 0xFF) + 255 - a);
        }
    }
    return stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), std::clamp(quality, 1, 100)) != 0;
}

}  // namespace

bool writeImage(cairo_surface_t* surface, const std::string& path, int jpegQuality) {
    // Cairo requires a flush before its pixel memory is read directly, as `writeJpeg` does.
    cairo_surface_flush(surface);
    const std::string ext = lowerExtension(path);
    bool ok = false;
    if (ext == ".png") {
        ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    } else if (ext == ".jpg" || ext == ".jpeg") {
        ok = writeJpeg(surface, path, jpegQuality);
    } else {
        std::fprintf(stderr, "image: %s: unknown image type (use .png, .jpg or .jpeg)\n",
                     path.c_str());
        return false;
    }
    if (!ok) {
        std::fprintf(stderr, "image: cannot write %s\n", path.c_str());
    }
    return ok;
}
