// svg_render IN.svg OUT.(png|jpg|jpeg) [--width W] [--height H] [--quality Q]
// Renders one SVG document into one image. Without a size the document's own size is used;
// with only one of width/height the other follows the document's aspect ratio.
#include <cairo.h>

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
                 "[--quality Q]\n");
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
    for (int i = 3; i < argc; i += 2) {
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
    const bool written = drawn && writeImage(surface, out, quality);
    cairo_surface_destroy(surface);
    return written ? 0 : 1;
}
