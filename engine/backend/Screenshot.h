#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

// Draws the director's running scene and its overlay node with SDL's software renderer into a
// new RGBA surface. Needs no display (works with SDL_VIDEODRIVER=dummy), so headless runs and
// tests can look at what a player would see.
// width/height are the surface size in pixels; 0 picks the visible size in design points, a
// height alone keeps the visible aspect. The caller frees
// the surface with SDL_FreeSurface. Null (logged) when nothing is running or SDL fails.
SDL_Surface* renderRunningScene(int width = 0, int height = 0);

// renderRunningScene() saved as a PNG file; false (logged) on failure.
bool saveRunningScene(const std::string& png);

}  // namespace engine
