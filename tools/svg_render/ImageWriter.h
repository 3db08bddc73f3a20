#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

// Writes a cairo ARGB32 image surface to a file: PNG keeps alpha, JPEG is flattened on white
// (quality 1-100). The format follows the file extension (.png, .jpg, .jpeg).
bool writeImage(cairo_surface_t* surface, const std::string& path, int jpegQuality);
