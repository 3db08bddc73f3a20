/*
 * Renders the running scene off screen into an SDL surface, and can save that surface as a PNG.
 * renderRunningScene settles the size, wraps the surface in a software renderer and sends one
 * frame of the director through a temporary SdlRenderer; saveRunningScene calls it with the
 * default size and frees the result.
 */
#include "engine/backend/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/backend/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace engine {

SDL_Surface* renderRunningScene(int width, int height) {
    Director* director = Director::getInstance();
    if (!director->getRunningScene()) {
        log("SCREENSHOT: no scene is running");
        return nullptr;
    }
    const Size visible = director->getVisibleSize();
    if (visible.width <= 0 || visible.height <= 0) {
        log("SCREENSHOT: the visible size is empty");
        return nullptr;
    }
    // Zero or negative sizes are filled in, height first, since the width below is derived from
    // it. With a visible size of 640 x 1136, a width of 320 gives a height of 568, and a height of
    // 568 alone gives a width of 320.
    if (height <= 0) {
        height = width > 0 ? static_cast<int>(std::lround(width * visible.height / visible.width))
                           : static_cast<int>(std::lround(visible.height));
    }
    if (width <= 0) {
        width = static_cast<int>(std::lround(height * visible.width / visible.height));
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("SCREENSHOT: no %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        log("SCREENSHOT: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The inner block ends this wrapper, and the textures it keeps, before the SDL renderer
        // they belong to is destroyed.
        SdlRenderer renderer(software, surface->format->format, SdlRenderer::Output::Picture);
        renderer.setOutput(width, height, director->getVisibleOrigin(), visible.height);
        renderer.beginDrawing();
        director->drawScene(renderer);
        renderer.endDrawing();
    }
    // The surface outlives the software renderer that drew into it and passes to the caller.
    SDL_DestroyRenderer(software);
    return surface;
}

bool saveRunningScene(const std::string& png) {
    SDL_Surface* surface = renderRunningScene();
    if (!surface)
        return false;
    const bool saved = IMG_SavePNG(surface, png.c_str()) == 0;
    if (!saved)
        log("SCREENSHOT: cannot write \"%s\": %s", png.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
