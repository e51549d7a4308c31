// The floor of first_picture_bench: the least an SDL program does to show a picture, a window
// with SDL's software renderer (its surface off OpenGL) cleared to one colour and presented, then
// waiting to be ended.
#include <SDL.h>

int main(int /*argc*/, char** /*argv*/) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        960, 720, 0);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (renderer == nullptr) return 1;
  SDL_SetRenderDrawColor(renderer, 40, 80, 160, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  for (SDL_Event event; SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT;) {
  }
  SDL_Quit();
  return 0;
}
