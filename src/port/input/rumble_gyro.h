// Rumble and gyro aiming of game controllers.
#pragma once

union SDL_Event;

// A controller's sensor update.
void SdlHandleGyroEvent(const SDL_Event* event);
