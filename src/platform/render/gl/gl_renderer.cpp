// GL submission. Meshes live in one vertex array each, as a row of copies of
// themselves (mesh_copies.h); all instances of a frame go into one streamed
// uniform buffer, and each batch binds its slice of it to the vertex stage's
// instance block before one draw of as many copies as it has instances (a
// batch larger than its mesh's copies takes a draw for each of them).
//
// Programs: one per look (two: for smooth and for faceted meshes, and two
// more with the look's marking for instances that show marks), one per
// picture shape for flat pictures in the scene (and one with a mark) and one
// per shape for the interface. Each is built when first drawn, so the first
// frame waits only for its own; the looks left over are built at the second
// frame (so a look that does not compile is named at once). The marking
// programs are built when marks are first shown.
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "platform/core/world.h"
#include "platform/render/gl/font_atlas.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/gl/shader_sources.h"
#include "platform/render/gl/ui_painter.h"
#include "platform/render/look_registry.h"
#include "platform/render/mesh_copies.h"
#include "platform/render/mesh_library.h"
#include "platform/render/picture_shape.h"
#include "platform/render/scene_collector.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_system.h"

namespace gs {

struct GlRenderer::Impl {
  Impl(World& world, bool gles)
      : meshes(world.System<MeshLibrary>()), looks(world.System<LookRegistry>()), log(world.GetLog()), gles(gles) {}

  MeshLibrary& meshes;
  LookRegistry& looks;
  Log& log;
  bool gles;
  FontAtlas font;
  std::vector<std::vector<uint8_t>> fontMips;  // its levels below the first, kept for a context made anew
  SceneCollector collector{meshes, looks};
  UiPainter painter{font};
  // A scene program and its uniforms; `frame` is the last frame they were set in.
  struct SceneProgram {
    std::unique_ptr<GlProgram> program;
    GLint uViewProj = -1, uCamPos = -1, uLightDir = -1, uLightColor = -1, uAmbient = -1, uSkyTop = -1, uSkyBottom = -1,
          uViewport = -1, uFog = -1;
    uint64_t frame = 0;
    bool tried = false;
  };
  struct UiProgram {
    std::unique_ptr<GlProgram> program;
    GLint uScale = -1, uAtlas = -1, uTex = -1;
    bool tried = false;
  };
  struct LookPrograms {
    SceneProgram smooth, faceted;              // for MeshData::faceted or not
    SceneProgram smoothMarked, facetedMarked;  // the same with the look's marking
    bool named = false;                        // said in the log not to compile
    SceneProgram& Of(bool isFaceted, bool marked = false) {
      if (marked) return isFaceted ? facetedMarked : smoothMarked;
      return isFaceted ? faceted : smooth;
    }
  };
  struct FlatPrograms {
    SceneProgram plain, marked;
  };
  std::vector<LookPrograms> lookPrograms;  // by look; one that does not compile draws as look 0
  std::vector<FlatPrograms> flatPrograms;  // by picture shape
  std::vector<UiProgram> uiPrograms;       // by picture shape
  uint64_t frameNumber = 0;

  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;  // of one copy
    size_t vertexCount = 0;  // of one copy
    int copies = 0;          // on the GPU; none before the mesh is first drawn
    bool faceted = false;
  };
  std::vector<GpuMesh> gpuMeshes;
  GLuint instanceBuffer = 0;  // the frame's instances, for the uniform block
  size_t instanceCapacity = 0;
  size_t uniformAlignment = 256;  // of a range bound to a block, as the context says
  std::vector<uint8_t> instanceBytes;
  std::vector<CopyDraw> copyDraws;
  std::vector<size_t> batchSizes;
  std::vector<int> batchCopies;

  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  size_t uiQuadCapacity = 0;
  GLuint atlasTexture = 0;
  GLuint whiteTexture = 0;
  bool gpuReady = false;  // the objects above exist in the current context

  // The depth buffer is cleared one frame in kDepthSlices on a desktop GL
  // context: each frame draws into a slice of the depth range nearer than
  // every slice drawn since the clear, so what earlier frames left behind is
  // always farther and never hides anything. A software rasteriser (Mesa's
  // llvmpipe) pays a full frame of memory writes for each clear; four slices
  // of 24 bits still part depths a fraction of a millimetre apart at the
  // column. GLES and WebGL keep the clear every frame: a tiling GPU would
  // otherwise load the old depth into each tile, and a browser clears its
  // canvas anyway.
  static constexpr int kDepthSlices = 4;
  static constexpr GLuint kInstanceBlock = 0;  // the uniform block binding of the instances
  static constexpr size_t kInstanceBlockBytes = kMaxCopies * sizeof(Instance);
  int depthSlice = 0;       // this frame's slice; 0 clears
  glm::ivec2 depthSize{0};  // the framebuffer size the slices began at

  struct GpuTexture {
    GLuint id = 0;
    uint32_t version = ~0u;
    int width = 0, height = 0;
    bool seen = false;
    std::weak_ptr<Texture> owner;  // a texture at a reused address is a new one
  };
  std::unordered_map<const Texture*, GpuTexture> textures;

  ~Impl();
  bool Init(PreparedFont prepared);
  bool CreateGpu();
  void ReleaseGpu();
  bool BuildSceneProgram(SceneProgram& p, const std::string& name, const std::string& fragment);
  bool BuildLook(int kind, bool faceted, bool marked = false);
  void BuildAllLooks();
  SceneProgram& ProgramFor(const Batch& b, bool faceted);
  void UseScene(SceneProgram& p, int width, int height);
  UiProgram* UiProgramFor(int shape);
  void Refresh();
  // Gives mesh `index` enough copies on the GPU to draw `instances` at once (as far as its size allows).
  void FitCopies(int index, size_t instances);
  void DrawScene(int width, int height, RenderStats& stats);
  // Sets this frame's slice of the depth range; true when the depth buffer is to be cleared.
  bool NextDepthSlice(int width, int height);
  void DrawUi(UiSystem& ui, RenderStats& stats);  // what the painter painted last
  GLuint TextureFor(const std::shared_ptr<Texture>& texture);
};

GlRenderer::Impl::~Impl() { ReleaseGpu(); }

// Every GL object the renderer holds, in one place: the destructor and a
// lost context both come here. What they were made from (meshes, looks, the
// font atlas, textures) stays, and CreateGpu makes them again from it.
void GlRenderer::Impl::ReleaseGpu() {
  for (GpuMesh& m : gpuMeshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  gpuMeshes.clear();
  glDeleteBuffers(1, &instanceBuffer);
  instanceBuffer = 0;
  instanceCapacity = 0;
  glDeleteVertexArrays(1, &uiVao);
  glDeleteBuffers(1, &uiVbo);
  glDeleteBuffers(1, &uiIbo);
  uiVao = uiVbo = uiIbo = 0;
  uiQuadCapacity = 0;
  glDeleteTextures(1, &atlasTexture);
  glDeleteTextures(1, &whiteTexture);
  atlasTexture = whiteTexture = 0;
  for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
  textures.clear();
  lookPrograms.clear();  // their GlPrograms delete themselves
  flatPrograms.clear();
  uiPrograms.clear();
  gpuReady = false;
  depthSlice = 0;  // a new context's depth buffer holds nothing to trust
}

bool GlRenderer::Impl::BuildSceneProgram(SceneProgram& p, const std::string& name, const std::string& fragment) {
  auto program = std::make_unique<GlProgram>();
  if (!program->Build(name, shaders::kMeshVertex, fragment, gles, log)) return false;
  p.program = std::move(program);
  p.uViewProj = p.program->Uniform("uViewProj");
  p.uCamPos = p.program->Uniform("uCamPos");
  p.uLightDir = p.program->Uniform("uLightDir");
  p.uLightColor = p.program->Uniform("uLightColor");
  p.uAmbient = p.program->Uniform("uAmbient");
  p.uSkyTop = p.program->Uniform("uSkyTop");
  p.uSkyBottom = p.program->Uniform("uSkyBottom");
  p.uViewport = p.program->Uniform("uViewport");
  p.uFog = p.program->Uniform("uFog");
  const GLuint block = glGetUniformBlockIndex(p.program->Id(), "Instances");
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(p.program->Id(), block, kInstanceBlock);
  p.frame = 0;
  return true;
}

// Builds a look's program for smooth or faceted meshes, with or without its
// marking, the first time it is asked for. A look that does not compile is
// named in the log (once) and draws as look 0; a marking that does not
// compile is named too, and its look draws without marks.
bool GlRenderer::Impl::BuildLook(int kind, bool faceted, bool marked) {
  if (static_cast<int>(lookPrograms.size()) < looks.Count()) lookPrograms.resize(static_cast<size_t>(looks.Count()));
  LookPrograms& l = lookPrograms[static_cast<size_t>(kind)];
  SceneProgram& p = l.Of(faceted, marked);
  if (p.tried) return p.program != nullptr;
  p.tried = true;
  const Look& look = looks.Get(kind);
  if (BuildSceneProgram(p, "look " + look.name, shaders::LookFragment(look, faceted, marked))) return true;
  if (marked) {
    log.Write("Renderer: the marking of the look \"" + look.name + "\" does not compile; its marks are not drawn");
    l.smoothMarked.tried = l.facetedMarked.tried = true;  // said once
    return false;
  }
  if (!l.named)
    log.Write("Renderer: the looks \"" + look.name + "\" do not compile; they draw as \"" + looks.Get(0).name + "\"");
  l.named = true;
  return false;
}

// Builds every look not built yet (for smooth meshes; a faceted look is built
// when first drawn): a later frame's first object of a new look then costs
// no compile, and a look that does not compile is named soon after it was
// registered.
void GlRenderer::Impl::BuildAllLooks() {
  for (int kind = 0; kind < looks.Count(); ++kind) BuildLook(kind, false);
}

GlRenderer::Impl::SceneProgram& GlRenderer::Impl::ProgramFor(const Batch& b, bool faceted) {
  if (b.kind != LookRegistry::kFlat) {
    // A marking that does not compile leaves the marks off, not the look.
    if (b.marked && BuildLook(b.kind, faceted, true))
      return lookPrograms[static_cast<size_t>(b.kind)].Of(faceted, true);
    if (BuildLook(b.kind, faceted)) return lookPrograms[static_cast<size_t>(b.kind)].Of(faceted);
    if (BuildLook(0, faceted)) return lookPrograms[0].Of(faceted);
    return lookPrograms[0].smooth;
  }
  const auto shape = static_cast<size_t>(std::max(b.shape, 0));
  if (shape >= flatPrograms.size()) flatPrograms.resize(shape + 1);
  FlatPrograms& flat = flatPrograms[shape];
  for (const bool marked : {b.marked, false}) {
    SceneProgram& p = marked ? flat.marked : flat.plain;
    if (!p.tried) {
      p.tried = true;
      BuildSceneProgram(p, std::string(marked ? "marked picture " : "picture ") + std::to_string(shape),
                        shaders::FlatFragment(b.shape, marked));
    }
    if (p.program) return p;
  }
  return lookPrograms[0].smooth;
}

GlRenderer::Impl::UiProgram* GlRenderer::Impl::UiProgramFor(int shape) {
  const auto index = static_cast<size_t>(std::max(shape, 0));
  if (index >= uiPrograms.size()) uiPrograms.resize(index + 1);
  UiProgram& p = uiPrograms[index];
  if (!p.tried) {
    p.tried = true;
    auto program = std::make_unique<GlProgram>();
    if (program->Build("interface " + std::to_string(shape), shaders::kUiVertex, shaders::UiFragment(shape), gles,
                       log)) {
      p.program = std::move(program);
      p.uScale = p.program->Uniform("uScale");
      p.uAtlas = p.program->Uniform("uAtlas");
      p.uTex = p.program->Uniform("uTex");
    }
  }
  return p.program ? &p : nullptr;
}

// Only what a frame draws is built before it: the first frame builds the
// programs it needs, the second all the others.
void GlRenderer::Impl::Refresh() {
  if (static_cast<int>(gpuMeshes.size()) < meshes.Count()) gpuMeshes.resize(static_cast<size_t>(meshes.Count()));
  if (static_cast<int>(lookPrograms.size()) < looks.Count()) lookPrograms.resize(static_cast<size_t>(looks.Count()));
  if (frameNumber > 0) BuildAllLooks();
}

bool GlRenderer::Impl::Init(PreparedFont prepared) {
  font = std::move(prepared.atlas);
  fontMips = std::move(prepared.mips);
  if (!prepared.problem.empty()) log.Write(prepared.problem);
  return CreateGpu();
}

// The GL objects, from the renderer's own data: at start, and again in a
// context that replaced a lost one. Programs are built as frames ask for them.
bool GlRenderer::Impl::CreateGpu() {
  if (!BuildLook(0, false)) return false;  // what every other look falls back to
  glGenBuffers(1, &instanceBuffer);
  GLint alignment = 0;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  uniformAlignment = alignment > 0 ? static_cast<size_t>(alignment) : 256;
  gpuMeshes.resize(static_cast<size_t>(meshes.Count()));  // each is uploaded when first drawn (FitCopies)

  // The interface: one streamed vertex buffer, a fixed quad index pattern.
  glGenVertexArrays(1, &uiVao);
  glGenBuffers(1, &uiVbo);
  glGenBuffers(1, &uiIbo);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, params)));
  glBindVertexArray(0);

  // The font atlas, mipmapped so small labels stay smooth.
  glGenTextures(1, &atlasTexture);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!font.Pixels().empty()) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
    int w = FontAtlas::kWidth, h = FontAtlas::kHeight, level = 0;
    for (const std::vector<uint8_t>& pixels : fontMips) {
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    }
  } else {
    const uint8_t zero = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gpuReady = true;
  return true;
}

void GlRenderer::Impl::FitCopies(int index, size_t instances) {
  GpuMesh& m = gpuMeshes[static_cast<size_t>(index)];
  const MeshData& data = meshes.Get(index);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  m.vertexCount = data.vertices.size();
  m.faceted = data.faceted;
  const int copies = CopiesFor(m.vertexCount, instances);
  if (copies <= m.copies) return;
  m.copies = copies;
  std::vector<CopyVertex> vertices;
  std::vector<uint32_t> indices;
  RepeatMesh(data, m.copies, vertices, indices);
  const bool made = m.vao != 0;
  if (!made) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  if (!made) {  // the same buffers keep the same layout
    const auto stride = static_cast<GLsizei>(sizeof(CopyVertex));
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(CopyVertex, vertex.position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(CopyVertex, vertex.normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(CopyVertex, vertex.shade)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(CopyVertex, copy)));
  }
  glBindVertexArray(0);
}

GLuint GlRenderer::Impl::TextureFor(const std::shared_ptr<Texture>& texture) {
  const Texture& t = *texture;
  GpuTexture& g = textures[&t];
  g.seen = true;
  if (g.id && g.owner.lock() == texture && g.version == t.version && g.width == t.width && g.height == t.height)
    return g.id;
  g.owner = texture;
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (t.width > 0 && t.height > 0 && t.pixels.size() >= static_cast<size_t>(t.width * t.height)) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
  } else {
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  }
  const GLint filter = t.bilinear ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = t.clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = t.version;
  g.width = t.width;
  g.height = t.height;
  return g.id;
}

void GlRenderer::Impl::DrawScene(int width, int height, RenderStats& stats) {
  const SceneFrame& frame = collector.Frame();
  if (!frame.hasCamera) return;
  const auto& ordered = collector.Ordered();
  size_t total = 0;
  for (const Batch* b : ordered) total += b->instances.size();
  stats.meshInstances = static_cast<int>(total);
  if (total == 0) return;

  // One upload for every instance of the frame, each draw's at an offset a
  // uniform block can be bound at.
  batchSizes.clear();
  batchCopies.clear();
  for (const Batch* b : ordered) {
    FitCopies(b->mesh, b->instances.size());
    batchSizes.push_back(b->instances.size());
    batchCopies.push_back(gpuMeshes[static_cast<size_t>(b->mesh)].copies);
  }
  const size_t bytes =
      PlanCopyDraws(batchSizes, batchCopies, sizeof(Instance), uniformAlignment, kInstanceBlockBytes, copyDraws);
  instanceBytes.assign(bytes, 0);
  for (const CopyDraw& d : copyDraws)
    std::copy_n(reinterpret_cast<const uint8_t*>(ordered[d.batch]->instances.data() + d.first),
                static_cast<size_t>(d.count) * sizeof(Instance), instanceBytes.data() + d.offset);
  glBindBuffer(GL_UNIFORM_BUFFER, instanceBuffer);
  if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
  glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceBytes.data());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // left-handed world seen through a left-handed projection
  const GlProgram* current = nullptr;
  const Batch* previous = nullptr;
  for (const CopyDraw& d : copyDraws) {
    const Batch* b = ordered[d.batch];
    const GpuMesh& m = gpuMeshes[static_cast<size_t>(b->mesh)];
    glBindBufferRange(GL_UNIFORM_BUFFER, kInstanceBlock, instanceBuffer, static_cast<GLintptr>(d.offset),
                      static_cast<GLsizeiptr>(kInstanceBlockBytes));
    if (b == previous) {  // the rest of the batch: all else is set
      glDrawElements(GL_TRIANGLES, m.indexCount * d.count, GL_UNSIGNED_INT, nullptr);
      ++stats.drawCalls;
      continue;
    }
    previous = b;
    const bool flat = b->kind == LookRegistry::kFlat;
    if (b->blend == Blend::Opaque) {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    } else {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      if (b->blend == Blend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (flat)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    SceneProgram& program = ProgramFor(*b, m.faceted);
    if (program.program.get() != current) {
      current = program.program.get();
      UseScene(program, width, height);
    }
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount * d.count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += m.indexCount / 3 * static_cast<int>(b->instances.size());
    if (b->marked) stats.markedInstances += static_cast<int>(b->instances.size());
  }
  glBindVertexArray(0);
  glBindBufferBase(GL_UNIFORM_BUFFER, kInstanceBlock, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

bool GlRenderer::Impl::NextDepthSlice(int width, int height) {
  if (gles) return true;                                       // the full range, cleared every frame
  if (depthSize != glm::ivec2(width, height)) depthSlice = 0;  // a resized buffer starts anew
  depthSize = {width, height};
  const int slice = depthSlice;
  depthSlice = (depthSlice + 1) % kDepthSlices;
  // Slice 0 is the farthest quarter of the range, and each later one nearer.
  const double n = kDepthSlices;
#if !defined(__EMSCRIPTEN__)
  glDepthRange(1.0 - (slice + 1) / n, 1.0 - slice / n);
#endif
  return slice == 0;
}

// Makes `p` current, with this frame's camera, light and background.
void GlRenderer::Impl::UseScene(SceneProgram& p, int width, int height) {
  p.program->Use();
  if (p.frame == frameNumber) return;
  p.frame = frameNumber;
  const SceneFrame& frame = collector.Frame();
  const glm::mat4 viewProj = frame.projection * frame.view;
  glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(p.uCamPos, 1, &frame.cameraPosition[0]);
  glUniform3fv(p.uLightDir, 1, &frame.lightDirection[0]);
  glUniform3fv(p.uLightColor, 1, &frame.lightColor[0]);
  glUniform3fv(p.uAmbient, 1, &frame.ambient[0]);
  glUniform3fv(p.uSkyTop, 1, &frame.skyTop[0]);
  glUniform3fv(p.uSkyBottom, 1, &frame.skyBottom[0]);
  glUniform2f(p.uViewport, static_cast<float>(width), static_cast<float>(height));
  glUniform3f(p.uFog, 7.f, 30.f, 0.65f);
}

void GlRenderer::Impl::DrawUi(UiSystem& ui, RenderStats& stats) {
  const int quads = painter.QuadCount();
  stats.uiQuads += quads;
  if (quads == 0) return;
  glBindVertexArray(uiVao);
  if (static_cast<size_t>(quads) > uiQuadCapacity) {
    uiQuadCapacity = std::max(static_cast<size_t>(quads), uiQuadCapacity * 2);
    std::vector<uint32_t> indices;
    indices.reserve(uiQuadCapacity * 6);
    for (uint32_t q = 0; q < uiQuadCapacity; ++q)
      indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  // Fresh storage for each pass's vertices: the frame's earlier pass may still
  // be drawing from the old (a software rasteriser would otherwise finish all
  // the frame's work so far before the second upload, halfway through it).
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiQuadCapacity * 4 * sizeof(UiVertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(painter.Vertices().size() * sizeof(UiVertex)),
                  painter.Vertices().data());

  const float scale = ui.CanvasScale();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const UiProgram* current = nullptr;
  for (const UiRun& run : painter.Runs()) {
    const UiProgram* program = UiProgramFor(run.shape);
    if (!program) continue;
    if (program != current) {
      current = program;
      program->program->Use();
      glUniform2f(program->uScale, 2.f * scale / static_cast<float>(ui.ScreenWidth()),
                  2.f * scale / static_cast<float>(ui.ScreenHeight()));
      glUniform1i(program->uAtlas, 0);
      glUniform1i(program->uTex, 1);
    }
    if (run.shape == shapes::kTexture) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, run.texture ? TextureFor(run.texture) : whiteTexture);
    }
    if (run.opaque)
      glDisable(GL_BLEND);
    else
      glEnable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, run.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(run.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

void GlRenderer::Release() { impl_->ReleaseGpu(); }

std::unique_ptr<GlRenderer> GlRenderer::Create(World& world, bool gles) { return Create(world, gles, PrepareFont()); }

std::unique_ptr<GlRenderer> GlRenderer::Create(World& world, bool gles, PreparedFont font) {
  auto impl = std::make_unique<Impl>(world, gles);
  if (!impl->Init(std::move(font))) return nullptr;
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

void GlRenderer::Draw(World& world, int width, int height) {
  stats_ = {};
  UiSystem& ui = world.System<UiSystem>();
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  if (!impl_->gpuReady && !impl_->CreateGpu()) return;  // a context that cannot build look 0 draws nothing
  impl_->Refresh();
  ++impl_->frameNumber;
  impl_->collector.Collect(world, aspect, static_cast<float>(height));
  const glm::vec3 clear = impl_->collector.Frame().clearColor;

  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.f);
  // Behind a full-screen opaque background the colour clear would only be
  // painted over: a software rasteriser (llvmpipe, SwiftShader) pays a whole
  // frame's writes for it. A tiling GPU is told the old pixels need no loading.
  impl_->painter.Paint(world, ui, true);
  const bool clearDepth = impl_->NextDepthSlice(width, height);
  if (impl_->painter.CoversScreen()) {
    if (impl_->gles) {
      const GLenum colour = GL_COLOR;
      glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
    }
    if (clearDepth) glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_COLOR_BUFFER_BIT | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
  }
  for (auto& [key, t] : impl_->textures) t.seen = false;
  impl_->DrawUi(ui, stats_);
  impl_->DrawScene(width, height, stats_);
  impl_->painter.Paint(world, ui, false);
  impl_->DrawUi(ui, stats_);
  // Textures no longer shown (a reloaded scene's gradient) are let go.
  for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
    if (!it->second.seen) {
      glDeleteTextures(1, &it->second.id);
      it = impl_->textures.erase(it);
    } else {
      ++it;
    }
  }
  for (const Batch* b : impl_->collector.Ordered())
    if (b->kind == LookRegistry::kFlat) stats_.particles += static_cast<int>(b->instances.size());
}

bool GlRenderer::SaveFrame(const std::string& path, int width, int height, std::string& error) {
  std::vector<uint8_t> pixels;
  ReadPixels(width, height, pixels);
  return WritePng(path, width, height, pixels, error);
}

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgbaTopDown) {
  rgbaTopDown.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  std::vector<uint8_t> bottomUp(rgbaTopDown.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + static_cast<size_t>(height - 1 - y) * row, row,
                rgbaTopDown.data() + static_cast<size_t>(y) * row);
}

}  // namespace gs
