// The renderer's GLSL: one vertex shader shared by the base pass (the indexed frame through the
// palette), the sprite pass (atlas sprites over the view's background) and the HUD overlay.
#include "port/graphics/gl_functions.h"

// Logical 320x200 coordinates with pixel centres at whole numbers, row 0 at the top.
const char* g_pszGlVertexShaderSource = R"(#version 150
in vec2 a_position;
in vec2 a_texCoord;
in vec4 a_atlasRect;
in vec4 a_clip;
in vec2 a_spriteInfo;
out vec2 v_texCoord;
out vec2 v_screen;
flat out vec4 v_atlasRect;
flat out vec4 v_clip;
flat out vec2 v_spriteInfo;
void main() {
  v_texCoord = a_texCoord;
  v_screen = a_position;
  v_atlasRect = a_atlasRect;
  v_clip = a_clip;
  v_spriteInfo = a_spriteInfo;
  gl_Position = vec4((a_position.x + 0.5) / 320.0 * 2.0 - 1.0,
                     1.0 - (a_position.y + 0.5) / 200.0 * 2.0, 0.0, 1.0);
}
)";

const char* g_pszGlBaseFragmentSource = R"(#version 150
in vec2 v_texCoord;
uniform sampler2D u_frame;
uniform sampler2D u_palette;
out vec4 fragColour;
void main() {
  int index = int(texture(u_frame, v_texCoord).r * 255.0 + 0.5);
  fragColour = texelFetch(u_palette, ivec2(index, 0), 0);
}
)";

// Sprites show only inside the view mask and where the game's own drawing left the view's
// background colour. Between texels the blend is squeezed into one output pixel when the
// sprite is magnified, so edges stay sharp without stair-steps. The output is premultiplied.
const char* g_pszGlSpriteFragmentSource = R"(#version 150
in vec2 v_texCoord;
in vec2 v_screen;
flat in vec4 v_atlasRect;
flat in vec4 v_clip;
flat in vec2 v_spriteInfo;
uniform sampler2D u_frame;
uniform sampler2D u_palette;
uniform sampler2D u_viewMask;
uniform sampler2DArray u_atlas;
uniform int u_clearIndex;
out vec4 fragColour;
vec4 Texel(ivec2 p) {
  if (p.x < 0 || p.y < 0 || p.x >= int(v_atlasRect.z) || p.y >= int(v_atlasRect.w)) {
    return vec4(0.0);
  }
  ivec3 at = ivec3(int(v_atlasRect.x) + p.x, int(v_atlasRect.y) + p.y, int(v_spriteInfo.y));
  int index = int(texelFetch(u_atlas, at, 0).r * 255.0 + 0.5);
  if (index == 255) return vec4(0.0);
  return vec4(texelFetch(u_palette, ivec2(index, 0), 0).rgb, 1.0);
}
void main() {
  if (v_screen.x < v_clip.x || v_screen.y < v_clip.y || v_screen.x > v_clip.z ||
      v_screen.y > v_clip.w) {
    discard;
  }
  ivec2 pixel = ivec2(floor(v_screen + 0.5));
  if (pixel.x < 0 || pixel.y < 0 || pixel.x >= 320 || pixel.y >= 200) discard;
  if (texelFetch(u_viewMask, pixel, 0).r < 0.5) discard;
  if (int(texelFetch(u_frame, pixel, 0).r * 255.0 + 0.5) != u_clearIndex) discard;
  vec2 source = v_texCoord * v_atlasRect.zw - 0.5;
  vec2 first = floor(source);
  vec2 fraction = source - first;
  float band = min(1.0, 1.0 / max(v_spriteInfo.x, 0.0001));
  fraction = clamp((fraction - 0.5) / band + 0.5, 0.0, 1.0);
  ivec2 f = ivec2(first);
  vec4 top = mix(Texel(f), Texel(f + ivec2(1, 0)), fraction.x);
  vec4 bottom = mix(Texel(f + ivec2(0, 1)), Texel(f + ivec2(1, 1)), fraction.x);
  vec4 colour = mix(top, bottom, fraction.y);
  if (colour.a <= 0.0) discard;
  fragColour = colour;
}
)";

// The HUD layer: palette index and coverage per texel.
const char* g_pszGlOverlayFragmentSource = R"(#version 150
in vec2 v_texCoord;
uniform sampler2D u_palette;
uniform sampler2D u_layer;
out vec4 fragColour;
void main() {
  vec2 texel = texture(u_layer, v_texCoord).rg;
  if (texel.g < 0.5) discard;
  fragColour = texelFetch(u_palette, ivec2(int(texel.r * 255.0 + 0.5), 0), 0);
}
)";
