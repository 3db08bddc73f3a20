#pragma once

#include <string>

typedef struct _cairo cairo_t;
typedef struct _RsvgHandle RsvgHandle;

// One loaded SVG document, ready to be drawn at any size into a cairo context.
class SvgRaster {
public:
    SvgRaster() = default;
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    // Loads the file; false (with a message on stderr) when it is missing or not valid SVG.
    bool load(const std::string& path);

    // Size the document asks for (its width/height attributes, else its view box), rounded up
    // to whole pixels.
    int intrinsicWidth() const { return width_; }
    int intrinsicHeight() const { return height_; }

    // Draws the whole document scaled into the rectangle (x, y, w, h), clipped to it.
    bool draw(cairo_t* cr, double x, double y, double w, double h) const;

private:
    RsvgHandle* handle_ = nullptr;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
};
