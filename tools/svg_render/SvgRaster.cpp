/*
 * Parses an SVG file with librsvg and paints it through cairo. A successful load has to come
 * before draw, which reuses the handle and the path kept for its error message. Drawing leaves the
 * object unchanged.
 */
#include "SvgRaster.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>

SvgRaster::~SvgRaster() {
    if (handle_ != nullptr) {
        g_object_unref(handle_);
    }
}

bool SvgRaster::load(const std::string& path) {
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_file(path.c_str(), &error);
    if (handle_ == nullptr) {
        std::fprintf(stderr, "svg: cannot load %s: %s\n", path.c_str(),
                     error != nullptr ? error->message : "unknown error");
        if (error != nullptr) {
            g_error_free(error);
        }
        return false;
    }
    path_ = path;
    double w = 0.0;
    double h = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &w, &h)) {
        // No absolute width/height: fall back to the view box.
        gboolean hasWidth = FALSE;
        gboolean hasHeight = FALSE;
        gboolean hasViewBox = FALSE;
        RsvgLength lw;
        RsvgLength lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &lw, &hasHeight, &lh, &hasViewBox,
                                             &box);
        if (hasViewBox) {
            w = box.width;
            h = box.height;
        }
    }
    // The small subtraction absorbs floating-point noise before rounding up: 100.0000001 stays
    // 100, while 100.2 becomes 101.
    width_ = static_cast<int>(std::ceil(w - 1e-6));
    height_ = static_cast<int>(std::ceil(h - 1e-6));
    // main divides by these sizes to keep the aspect ratio, so zero must not pass. The handle
    // stays set here and the destructor releases it.
    if (width_ <= 0 || height_ <= 0) {
        std::fprintf(stderr, "svg: %s has no usable size\n", path.c_str());
        return false;
    }
    return true;
}

bool SvgRaster::draw(cairo_t* cr, double x, double y, double w, double h) const {
    if (handle_ == nullptr) {
        return false;
    }
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // x and y may be negative: a region starting at X = 300 passes x = -300, putting document
    // column 300 at surface column 0.
    RsvgRectangle viewport{x, y, w, h};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(handle_, cr, &viewport, &error) != FALSE;
    // Restoring before the result is checked removes the clip on failure too.
    cairo_restore(cr);
    if (!ok) {
        std::fprintf(stderr, "svg: cannot draw %s: %s\n", path_.c_str(),
                     error != nullptr ? error->message : "unknown error");
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    return ok;
}
