// svg_atlas FRAMES_DIR OUT.png OUT.plist [--texture-name NAME] [--padding P]
// Renders every <frame>.svg of the folder at its own size, packs them into one PNG and writes
// the property list naming each frame "<frame>.png". NAME defaults to OUT.png's file name.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "ImageWriter.h"
#include "PlistWriter.h"
#include "SvgRaster.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code so that callers can print and leave in one statement; 2 sets bad arguments
// apart from the 1 used for later failures.
int usage() {
    std::fprintf(stderr,
                 "usage: svg_atlas FRAMES_DIR OUT.png OUT.plist [--texture-name NAME] "
                 "[--padding P]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return usage();
    }
    const fs::path framesDir = argv[1];
    const std::string pngPath = argv[2];
    const std::string plistPath = argv[3];
    std::string textureName = fs::path(pngPath).filename().string();
    int padding = 2;
    // Options come as name and value pairs, hence the step of two; a name without a value is
    // rejected.
    for (int i = 4; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return usage();
        }
        if (std::strcmp(argv[i], "--texture-name") == 0) {
            textureName = argv[i + 1];
        } else if (std::strcmp(argv[i], "--padding") == 0) {
            padding = std::atoi(argv[i + 1]);
            if (padding < 0 || padding > 64) {
                return usage();
            }
        } else {
            return usage();
        }
    }

    std::error_code error;
    std::vector<fs::path> files;
    // With the error_code overload a missing folder gives an empty range and sets `error` instead
    // of throwing. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(framesDir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    if (error || files.empty()) {
        std::fprintf(stderr, "svg_atlas: no .svg frames in %s\n", framesDir.string().c_str());
        return 1;
    }
    // Sorted so the sheet is the same on every machine.
    std::sort(files.begin(), files.end());

    // `files`, `svgs`, `sizes` and later `placed` share one index per frame. The drawing loop
    // relies on this, so none of them may be reordered or filtered alone.
    std::vector<std::unique_ptr<SvgRaster>> svgs;
    std::vector<AtlasPacker::Placement> sizes;
    for (const fs::path& file : files) {
        auto svg = std::make_unique<SvgRaster>();
        if (!svg->load(file.string())) {
            return 1;
        }
        // The packer reads only width and height, so the position is left at zero.
        sizes.push_back({0, 0, svg->intrinsicWidth(), svg->intrinsicHeight()});
        svgs.push_back(std::move(svg));
    }

    std::vector<AtlasPacker::Placement> placed;
    int width = 0;
    int height = 0;
    if (!AtlasPacker(padding).pack(sizes, placed, width, height)) {
        std::fprintf(stderr, "svg_atlas: the frames of %s do not fit one texture\n",
                     framesDir.string().c_str());
        return 1;
    }

    // A new cairo image surface starts fully transparent, so the padding between frames needs no
    // clearing.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    std::vector<PlistWriter::Frame> frames;
    for (size_t i = 0; i < svgs.size() && ok; ++i) {
        const auto& p = placed[i];
        ok = svgs[i]->draw(cr, p.x, p.y, p.w, p.h);
        // The stem drops the .svg suffix: run_01.svg is listed as run_01.png.
        frames.push_back({files[i].stem().string() + ".png", p.x, p.y, p.w, p.h});
    }
    // The context goes first, as drawing is finished; the surface lives on through its own
    // reference until the image is saved.
    cairo_destroy(cr);
    // The 100 is the JPEG quality and has no effect on a .png path. A failed draw skips the
    // writing.
    ok = ok && writeImage(surface, pngPath, 100);
    cairo_surface_destroy(surface);
    // The descriptor is written only after the image was saved, so a failed run does not produce a
    // new list for a sheet that was not written.
    ok =
        ok && PlistWriter::write(plistPath, PlistWriter::build(frames, textureName, width, height));
    return ok ? 0 : 1;
}
