// svg_render IN.svg OUT.(png|jpg|jpeg) [--width W] [--height H] [--quality Q] [--grey]
// Renders one SVG document into one image. Without a size the document's own size is used;
// with only one of width/height the other follows the document's aspect ratio. --grey keeps
// only the lightness of every pixel: the greyed-out look of a picture, from the same drawing.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ImageWriter.h"
#include "SvgRaster.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: svg_render IN.svg OUT.png|OUT.jpg [--width W] [--height H] "
                 "[--quality Q] [--grey]\n");
    return 2;
}

bool parsePositive(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v <= 0 || v > 16384) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Premultiplied ARGB stays valid: the grey is never above the largest channel.
void makeGrey(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t r = (p >> 16) & 0xff;
            const std::uint32_t g = (p >> 8) & 0xff;
            const std::uint32_t b = p & 0xff;
            const std::uint32_t grey = (r * 299 + g * 587 + b * 114 + 500) / 1000;
            row[x] = (p & 0xff000000u) | (grey << 16) | (grey << 8) | grey;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    int width = 0;
    int height = 0;
    int quality = 90;
    bool grey = false;
    for (int i = 3; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--grey") == 0) {
            grey = true;
            --i;
            continue;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        int* target = nullptr;
        if (std::strcmp(argv[i], "--width") == 0) {
            target = &width;
        } else if (std::strcmp(argv[i], "--height") == 0) {
            target = &height;
        } else if (std::strcmp(argv[i], "--quality") == 0) {
            target = &quality;
        } else {
            return usage();
        }
        if (!parsePositive(argv[i + 1], *target)) {
            std::fprintf(stderr, "svg_render: bad value for %s: %s\n", argv[i], argv[i + 1]);
            return 2;
        }
    }

    SvgRaster svg;
    if (!svg.load(in)) {
        return 1;
    }
    if (width == 0 && height == 0) {
        width = svg.intrinsicWidth();
        height = svg.intrinsicHeight();
    } else if (width == 0) {
        width = (height * svg.intrinsicWidth() + svg.intrinsicHeight() / 2) / svg.intrinsicHeight();
    } else if (height == 0) {
        height = (width * svg.intrinsicHeight() + svg.intrinsicWidth() / 2) / svg.intrinsicWidth();
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const bool drawn = svg.draw(cr, 0, 0, width, height);
    cairo_destroy(cr);
    if (grey) {
        makeGrey(surface);
    }
    const bool written = drawn && writeImage(surface, out, quality);
    cairo_surface_destroy(surface);
    return written ? 0 : 1;
}
