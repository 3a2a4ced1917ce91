#pragma once

namespace engine {

// Installs the SDL2 pictures, fonts and off-screen targets as the graphics backend (see
// GraphicsBackend); once is enough, again is harmless. Main thread only.
void useSdlGraphics();

}  // namespace engine
