// The remake's option keys (text, sound, music and the volume dialog) as its event filter
// hands them on.
#pragma once

struct SDL_Window;
union SDL_Event;

// 1 when the event is an option key (handled or swallowed), else 0.
int SdlHandleNrvOptionKey(SDL_Window* window, SDL_Event* event);
