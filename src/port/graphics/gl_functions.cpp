// The OpenGL function table fetched through SDL, linking the renderer's shader programs and the
// texture set-up they share, and the name of the rasteriser behind a context.
#include "port/graphics/gl_functions.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <iterator>

#include "port/graphics/video.h"

// Fetches OpenGL's entry points into one shared table, through which the renderer's files make
// their calls, and builds shader programs and texture settings on top of it. Loading needs a
// current context and must succeed before anything here that compiles, links or configures.
// Attribute locations and texture units are fixed by the order of the name arrays, so every
// program linked by LinkRendererProgram accepts the same vertices and bindings.
SdlGlFunctions g_gl = {};

// Must follow the member order of SdlGlFunctions exactly. The size assertion catches a missing
// entry but not two swapped ones, which would call the wrong function.
const char* const kSdlGlFunctionNames[kSdlGlFunctionCount] = {
    "glActiveTexture",     "glAttachShader",       "glBindAttribLocation",
    "glBindBuffer",        "glBindTexture",        "glBindVertexArray",
    "glBlendFunc",         "glBufferData",         "glClear",
    "glClearColor",        "glCompileShader",      "glCreateProgram",
    "glCreateShader",      "glDeleteBuffers",      "glDeleteProgram",
    "glDeleteShader",      "glDeleteTextures",     "glDeleteVertexArrays",
    "glDisable",           "glDrawArrays",         "glEnable",
    "glEnableVertexAttribArray", "glGenBuffers",   "glGenTextures",
    "glGenVertexArrays",   "glGetIntegerv",        "glGetProgramInfoLog",
    "glGetProgramiv",      "glGetShaderInfoLog",   "glGetShaderiv",
    "glGetUniformLocation", "glLinkProgram",       "glPixelStorei",
    "glReadPixels",        "glShaderSource",       "glTexImage2D",
    "glTexImage3D",        "glTexParameteri",      "glTexSubImage3D",
    "glUniform1i",         "glUseProgram",         "glVertexAttribPointer",
    "glViewport"};

// The index is the attribute location. The sizes are 2, 2, 4, 4 and 2 floats, the order in which
// SpriteVertices writes them.
const char* const kGlAttributeNames[kGlAttributeCount] = {"a_position", "a_texCoord", "a_atlasRect",
                                                          "a_clip", "a_spriteInfo"};

namespace {

constexpr GLsizei kInfoLogBytes = 1024;  // 1,023 characters and the terminator

// The index is the texture unit, so the order must match the kGl...Unit constants.
const char* const kSamplerNames[] = {"u_frame", "u_palette", "u_viewMask", "u_atlas", "u_layer"};

// Prints the object's info log (at most 1,023 characters) after the message.
template <typename GetLog>
void PrintInfoLog(const char* message, GLuint object, GetLog getLog) {
  // Zeroed so that an empty string is printed if the driver writes no log.
  char log[kInfoLogBytes] = {};
  getLog(object, kInfoLogBytes - 1, nullptr, log);
  // The message is the format string and must hold exactly one %s.
  std::fprintf(stderr, message, log);
}

GLuint CompileShader(GLenum kind, const char* source) {
  const GLuint shader = g_gl.CreateShader(kind);
  if (shader == 0) return 0;
  g_gl.ShaderSource(shader, 1, &source, nullptr);
  g_gl.CompileShader(shader);
  GLint compiled = GL_FALSE;
  g_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_FALSE) {
    PrintInfoLog("OpenGL shader compilation failed: %s\n", shader, g_gl.GetShaderInfoLog);
    g_gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

int SdlLoadGlFunctions() {
  // Collected locally first, so g_gl never holds a partly fetched table.
  void* loaded[kSdlGlFunctionCount];
  for (int i = 0; i < kSdlGlFunctionCount; ++i) {
    loaded[i] = SDL_GL_GetProcAddress(kSdlGlFunctionNames[i]);
    if (loaded[i] == nullptr) {
      std::fprintf(stderr, "OpenGL function %s is unavailable.\n", kSdlGlFunctionNames[i]);
      // Also drops the pointers of an earlier successful load.
      SdlForgetGlFunctions();
      return 0;
    }
  }
  // Every member is a function pointer of the size of a data pointer, in the names' order.
  std::memcpy(&g_gl, loaded, sizeof g_gl);
  return 1;
}

void SdlForgetGlFunctions() { g_gl = SdlGlFunctions{}; }

// Not one of the renderer's entry points: SDL's own 2-D renderer asks it too, with its context.
const char* SdlCurrentGlRenderer() {
  if (SDL_GL_GetCurrentContext() == nullptr) return nullptr;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  // Fetched directly rather than through g_gl, so it works even when the table is not loaded.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return nullptr;
  return reinterpret_cast<const char*>(getString(GL_RENDERER));
}

int SdlGlFunctionsLoaded() {
  void* loaded[kSdlGlFunctionCount];
  // The reverse of the copy in SdlLoadGlFunctions; a single null pointer makes the table count as
  // not loaded.
  std::memcpy(loaded, &g_gl, sizeof g_gl);
  for (void* entry : loaded) {
    if (entry == nullptr) return 0;
  }
  return 1;
}

GLuint SdlLinkGlProgram(const char* vertexSource, const char* fragmentSource,
                        const char* const* attributeNames, int count) {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
  if (vertex == 0) return 0;
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (fragment == 0) {
    g_gl.DeleteShader(vertex);
    return 0;
  }
  GLuint program = g_gl.CreateProgram();
  if (program != 0) {
    g_gl.AttachShader(program, vertex);
    g_gl.AttachShader(program, fragment);
    // Locations take effect only at the next link, so they must be bound before LinkProgram.
    for (int i = 0; i < count; ++i) {
      g_gl.BindAttribLocation(program, static_cast<GLuint>(i), attributeNames[i]);
    }
    g_gl.LinkProgram(program);
    GLint linked = GL_FALSE;
    g_gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
      PrintInfoLog("OpenGL shader link failed: %s\n", program, g_gl.GetProgramInfoLog);
      g_gl.DeleteProgram(program);
      program = 0;
    }
  }
  // OpenGL keeps a deleted shader alive while it is attached, so a linked program is unaffected
  // and frees both when it is deleted itself. These lines also clean up when no program could be
  // created.
  g_gl.DeleteShader(vertex);
  g_gl.DeleteShader(fragment);
  return program;
}

void SdlConfigureGlTexture(GLenum target, GLuint texture) {
  g_gl.BindTexture(target, texture);
  // Palette indexes must not be blended: halfway between 10 and 20 lies 15, an unrelated colour.
  // The default minifying filter would also require mipmaps, without which the texture is
  // incomplete.
  g_gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g_gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  g_gl.TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g_gl.TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint LinkRendererProgram(const char* fragmentSource) {
  const GLuint program = SdlLinkGlProgram(g_pszGlVertexShaderSource, fragmentSource,
                                          kGlAttributeNames, kGlAttributeCount);
  if (program == 0) return 0;
  // Uniform1i writes to the program in use, so this one must be current while its samplers are
  // set. The units stay stored in the program, so drawing need not set them again.
  g_gl.UseProgram(program);
  // A sampler the program lacks has location -1, which OpenGL ignores.
  for (int unit = 0; unit < static_cast<int>(std::size(kSamplerNames)); ++unit) {
    g_gl.Uniform1i(g_gl.GetUniformLocation(program, kSamplerNames[unit]), unit);
  }
  g_gl.UseProgram(0);
  return program;
}
