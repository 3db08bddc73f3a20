#pragma once

#include <SDL.h>

namespace engine {

// A picture turned and mirrored once, pixel for pixel as SDL's software renderer turns it on
// every copy, so that a turned look that holds can be copied upright instead.
struct TurnedPicture {
    SDL_Surface* surface = nullptr;  // owned by the caller; null when it could not be made
    // Where the turned picture's top left lies from the top left of the upright rectangle the
    // copy was asked for, in pixels.
    SDL_Point offset{0, 0};
};

// `flat` is the picture at the size it is drawn (32 bits with alpha); `angle` in degrees
// clockwise about its centre, `mirrored` flips it upside down before turning, `scaleMode` is the
// sampling of the turn. The result has the format of `flat`, trimmed to its visible pixels.
TurnedPicture turnAsSoftwareCopies(SDL_Surface* flat, double angle, bool mirrored,
                                   SDL_ScaleMode scaleMode);

// `flat` (32 bits with alpha, at the size it is drawn) turned smoothly by `angle` degrees
// clockwise about its centre, mirrored first as above: the very texels SDL's software renderer
// turns a blended copy of it into, in the box SDL turns it into (untrimmed), without the
// surfaces SDL makes for every copy. No surface for a whole number of quarter turns, which SDL
// turns another way.
TurnedPicture turnSmoothly(SDL_Surface* flat, double angle, bool mirrored);

}  // namespace engine
