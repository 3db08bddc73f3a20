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

// How SDL's software renderer turns a blended copy of a picture of a size smoothly by an angle
// (degrees clockwise about its centre): the sine and cosine in 16.16 fixed point and the box the
// turn fills, from the copy's top left. The turned texels depend on nothing else but the
// picture, so that copies turned by angles a hair apart (aim dots along one line) share a turn.
// Not valid for a whole number of quarter turns, which SDL turns another way.
struct SmoothTurn {
    int isin = 0, icos = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool valid = false;
    bool operator==(const SmoothTurn&) const = default;
};
SmoothTurn planSmoothTurn(int width, int height, double angle);

// `flat` (32 bits with alpha, at the size it is drawn, of the size planned) turned as planned,
// mirrored first as above: the very texels SDL turns a blended copy into, in the box SDL turns it
// into (untrimmed), without the surfaces SDL makes for every copy.
TurnedPicture turnSmoothly(SDL_Surface* flat, const SmoothTurn& turn, bool mirrored);

}  // namespace engine
