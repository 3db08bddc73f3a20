// svg_render IN.svg OUT.(png|jpg|jpeg) [--width W] [--height H] [--quality Q] [--grey]
//            [--region X Y W H] [--join-left NEIGHBOUR.svg BAND]
//            [--join-right NEIGHBOUR.svg BAND]
// Renders one SVG document into one image. Without a size the document's own size is used;
// with only one of width/height the other follows the document's aspect ratio. --grey keeps
// only the lightness of every pixel: the greyed-out look of a picture, from the same drawing.
// --region renders only the W x H rectangle at (X, Y) (from the top left, in the document's
// own units) of the document at its own size: one tile of a picture wider than a screen.
// --join-left / --join-right: the picture goes on into its neighbour's picture across that edge
// of the output (see joinEdge); the neighbour is drawn at the document's scale.
#include <cairo.h>

#include <algorithm>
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
                 "[--quality Q] [--grey] [--region X Y W H] [--join-left NEIGHBOUR.svg BAND] "
                 "[--join-right NEIGHBOUR.svg BAND]\n");
    return 2;
}

bool parseWhole(const char* text, int& out, long least) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < least || v > 16384) {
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

struct Join {
    std::string neighbour;
    int band = 0;
};

// Two pictures side by side meet without a seam when each fades into the other over `band`
// columns at their common edge: here the neighbour's own columns at that edge, mirrored about
// it, cover this picture's, half at the edge itself and eased out to nothing at the band's inner
// end. The neighbour, drawn with the same join towards this picture, ends on the very same mix,
// and the mirror keeps what crosses the edge (a road, the horizon) in line.
bool joinEdge(cairo_t* cr, const Join& join, bool left, int width, int height, double scale) {
    SvgRaster neighbour;
    if (!neighbour.load(join.neighbour)) {
        return false;
    }
    const double w = neighbour.intrinsicWidth() * scale;
    const double h = neighbour.intrinsicHeight() * scale;
    const int band = join.band;
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, band, height);
    cairo_t* stripCr = cairo_create(strip);
    // Its last columns when it lies to the left, its first when it lies to the right.
    const bool drawn = neighbour.draw(stripCr, left ? band - w : 0, 0, w, h);
    cairo_destroy(stripCr);
    if (drawn) {
        const double edge = left ? 0 : width;
        const double inner = left ? band : width - band;
        cairo_pattern_t* source = cairo_pattern_create_for_surface(strip);
        cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
        cairo_matrix_t mirror;
        cairo_matrix_init(&mirror, -1, 0, 0, 1, left ? band : width, 0);
        cairo_pattern_set_matrix(source, &mirror);
        // Over both bands together the mix eases from one picture to the other (smoothstep).
        cairo_pattern_t* fade = cairo_pattern_create_linear(edge, 0, inner, 0);
        constexpr int kStops = 8;
        for (int k = 0; k <= kStops; ++k) {
            const double u = 0.5 + 0.5 * k / kStops;
            cairo_pattern_add_color_stop_rgba(fade, 1.0 * k / kStops, 0, 0, 0,
                                              1 - u * u * (3 - 2 * u));
        }
        cairo_save(cr);
        cairo_rectangle(cr, std::min(edge, inner), 0, band, height);
        cairo_clip(cr);
        cairo_set_source(cr, source);
        cairo_mask(cr, fade);
        cairo_restore(cr);
        cairo_pattern_destroy(fade);
        cairo_pattern_destroy(source);
    }
    cairo_surface_destroy(strip);
    return drawn;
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
    bool region = false;
    int area[4] = {0, 0, 0, 0};
    Join joins[2];  // left, right
    for (int i = 3; i < argc; i += 2) {
        const bool joinLeft = std::strcmp(argv[i], "--join-left") == 0;
        if (joinLeft || std::strcmp(argv[i], "--join-right") == 0) {
            Join& join = joins[joinLeft ? 0 : 1];
            if (i + 2 >= argc) {
                return usage();
            }
            join.neighbour = argv[i + 1];
            if (!parseWhole(argv[i + 2], join.band, 1)) {
                std::fprintf(stderr, "svg_render: bad band for %s: %s\n", argv[i], argv[i + 2]);
                return 2;
            }
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--region") == 0) {
            if (i + 4 >= argc) {
                return usage();
            }
            for (int k = 0; k < 4; ++k) {
                if (!parseWhole(argv[i + 1 + k], area[k], k < 2 ? 0 : 1)) {
                    std::fprintf(stderr, "svg_render: bad value for --region: %s\n",
                                 argv[i + 1 + k]);
                    return 2;
                }
            }
            region = true;
            i += 3;
            continue;
        }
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
        if (!parseWhole(argv[i + 1], *target, 1)) {
            std::fprintf(stderr, "svg_render: bad value for %s: %s\n", argv[i], argv[i + 1]);
            return 2;
        }
    }

    if (region && (width != 0 || height != 0)) {
        std::fprintf(stderr,
                     "svg_render: --region renders at the document's size; no --width or "
                     "--height with it\n");
        return 2;
    }

    SvgRaster svg;
    if (!svg.load(in)) {
        return 1;
    }
    // Where the whole document lands on the output: all of it, scaled to the size asked for, or
    // at its own size shifted so that only the region shows.
    double left = 0;
    double top = 0;
    int documentWidth = svg.intrinsicWidth();
    int documentHeight = svg.intrinsicHeight();
    if (region) {
        left = -area[0];
        top = -area[1];
        width = area[2];
        height = area[3];
    } else {
        if (width == 0 && height == 0) {
            width = svg.intrinsicWidth();
            height = svg.intrinsicHeight();
        } else if (width == 0) {
            width =
                (height * svg.intrinsicWidth() + svg.intrinsicHeight() / 2) / svg.intrinsicHeight();
        } else if (height == 0) {
            height =
                (width * svg.intrinsicHeight() + svg.intrinsicWidth() / 2) / svg.intrinsicWidth();
        }
        documentWidth = width;
        documentHeight = height;
    }

    for (const Join& join : joins) {
        if (join.band > width) {
            std::fprintf(stderr, "svg_render: a join of %d columns is wider than the image (%d)\n",
                         join.band, width);
            return 2;
        }
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    bool drawn = svg.draw(cr, left, top, documentWidth, documentHeight);
    const double scale = static_cast<double>(documentHeight) / svg.intrinsicHeight();
    for (int side = 0; side < 2 && drawn; ++side) {
        if (joins[side].band > 0) {
            drawn = joinEdge(cr, joins[side], side == 0, width, height, scale);
        }
    }
    cairo_destroy(cr);
    if (grey) {
        makeGrey(surface);
    }
    const bool written = drawn && writeImage(surface, out, quality);
    cairo_surface_destroy(surface);
    return written ? 0 : 1;
}
