// The OpenGL 3.2 core entry points the renderer fetches through SDL, and the operations that
// compile and link its shader programs and configure its textures. Included by the renderer's
// own files only (it brings SDL's OpenGL declarations).
#pragma once

#include <SDL_opengl.h>

#include <cstdint>

constexpr int kSdlGlFunctionCount = 43;

// The table, in the order the entry points are fetched (kSdlGlFunctionNames).
struct SdlGlFunctions {
  void(APIENTRY* ActiveTexture)(GLenum);
  void(APIENTRY* AttachShader)(GLuint, GLuint);
  void(APIENTRY* BindAttribLocation)(GLuint, GLuint, const GLchar*);
  void(APIENTRY* BindBuffer)(GLenum, GLuint);
  void(APIENTRY* BindTexture)(GLenum, GLuint);
  void(APIENTRY* BindVertexArray)(GLuint);
  void(APIENTRY* BlendFunc)(GLenum, GLenum);
  void(APIENTRY* BufferData)(GLenum, GLsizeiptr, const void*, GLenum);
  void(APIENTRY* Clear)(GLbitfield);
  void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
  void(APIENTRY* CompileShader)(GLuint);
  GLuint(APIENTRY* CreateProgram)();
  GLuint(APIENTRY* CreateShader)(GLenum);
  void(APIENTRY* DeleteBuffers)(GLsizei, const GLuint*);
  void(APIENTRY* DeleteProgram)(GLuint);
  void(APIENTRY* DeleteShader)(GLuint);
  void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
  void(APIENTRY* DeleteVertexArrays)(GLsizei, const GLuint*);
  void(APIENTRY* Disable)(GLenum);
  void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
  void(APIENTRY* Enable)(GLenum);
  void(APIENTRY* EnableVertexAttribArray)(GLuint);
  void(APIENTRY* GenBuffers)(GLsizei, GLuint*);
  void(APIENTRY* GenTextures)(GLsizei, GLuint*);
  void(APIENTRY* GenVertexArrays)(GLsizei, GLuint*);
  void(APIENTRY* GetIntegerv)(GLenum, GLint*);
  void(APIENTRY* GetProgramInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*);
  void(APIENTRY* GetProgramiv)(GLuint, GLenum, GLint*);
  void(APIENTRY* GetShaderInfoLog)(GLuint, GLsizei, GLsizei*, GLchar*);
  void(APIENTRY* GetShaderiv)(GLuint, GLenum, GLint*);
  GLint(APIENTRY* GetUniformLocation)(GLuint, const GLchar*);
  void(APIENTRY* LinkProgram)(GLuint);
  void(APIENTRY* PixelStorei)(GLenum, GLint);
  void(APIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  void(APIENTRY* ShaderSource)(GLuint, GLsizei, const GLchar* const*, const GLint*);
  void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                             const void*);
  void(APIENTRY* TexImage3D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum,
                             GLenum, const void*);
  void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
  void(APIENTRY* TexSubImage3D)(GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei,
                                GLenum, GLenum, const void*);
  void(APIENTRY* Uniform1i)(GLint, GLint);
  void(APIENTRY* UseProgram)(GLuint);
  void(APIENTRY* VertexAttribPointer)(GLuint, GLint, GLenum, GLboolean, GLsizei, const void*);
  void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
};
static_assert(sizeof(SdlGlFunctions) == kSdlGlFunctionCount * sizeof(void*),
              "one pointer per entry point, in the fetch order");

extern SdlGlFunctions g_gl;  // null pointers until SdlLoadGlFunctions succeeds
extern const char* const kSdlGlFunctionNames[kSdlGlFunctionCount];

// The vertex layout of every program: 14 floats (56 bytes) at attribute locations 0..4.
constexpr int kGlVertexFloats = 14;
constexpr int kGlVertexBytes = kGlVertexFloats * 4;
constexpr int kGlAttributeCount = 5;
extern const char* const kGlAttributeNames[kGlAttributeCount];
// The texture unit of each sampler (u_frame 0 ... u_layer 4).
constexpr int kGlFrameUnit = 0;
constexpr int kGlPaletteUnit = 1;
constexpr int kGlViewMaskUnit = 2;
constexpr int kGlAtlasUnit = 3;
constexpr int kGlLayerUnit = 4;

// The GLSL sources the renderer links at its start (variables, so that a test can hand it a
// broken one).
extern const char* g_pszGlVertexShaderSource;
extern const char* g_pszGlBaseFragmentSource;
extern const char* g_pszGlSpriteFragmentSource;
extern const char* g_pszGlOverlayFragmentSource;

// Fetches the 43 entry points with the context current: 1, or 0 after naming the first one
// missing on standard error (the table is then cleared).
int SdlLoadGlFunctions();
void SdlForgetGlFunctions();
// 1 when the whole table is loaded.
int SdlGlFunctionsLoaded();
// Compiles and links the two shaders, binding attribute i to names[i]: the program, or 0 after
// the compiler's or linker's log on standard error.
GLuint SdlLinkGlProgram(const char* vertexSource, const char* fragmentSource,
                        const char* const* attributeNames, int count);
// Binds the texture with nearest filtering and edge clamping.
void SdlConfigureGlTexture(GLenum target, GLuint texture);
// The shared vertex shader with the fragment shader, the five attributes bound and the five
// sampler units set: the program or 0.
GLuint LinkRendererProgram(const char* fragmentSource);
