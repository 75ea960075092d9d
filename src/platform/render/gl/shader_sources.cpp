// Shader bodies. The picture shapes are signed distance functions evaluated
// per pixel, so rounded buttons, rings and icons stay sharp at any window
// size without a texture; fwidth() gives a one-pixel soft edge.
//
// Every look and every shape gets a program of its own rather than one
// program with a branch for each: a GPU that runs pixels in lockstep (and
// Mesa's llvmpipe, which runs every branch under a mask) would otherwise pay
// for all of them at every pixel.
#include "platform/render/gl/shader_sources.h"

#include "platform/render/look_registry.h"
#include "platform/render/mesh_copies.h"
#include "platform/render/picture_shape.h"
#include "platform/render/scene_collector.h"

namespace gs::shaders {

// The vertex stage's uniform block holds kMaxCopies instances of six vec4.
static_assert(sizeof(Instance) == 6 * sizeof(glm::vec4) && kMaxCopies * 6 == 768);

// Distances are negative inside and zero on the outline, so Edge gives 0.5 on the outline and full
// coverage about half a pixel in; its 1e-4 floor stops a division by zero where d does not change.
// RoundBox at the centre of h = (2, 1) with r = 0.5 gives -1, the way to the nearest side. Shapes
// built from n or rn treat the half size as 1, and multiplying by m brings them back to the units
// of p. Shade is set before the first return so that every path leaves it defined. A number with
// no branch ends as a rounded box.
#define GS_SHAPES                                                                                                      \
  "float Edge(float d) { float w = max(fwidth(d), 1e-4); return clamp(0.5 - d / w, 0.0, 1.0); }\n"                     \
  "float RoundBox(vec2 p, vec2 h, float r) { vec2 q = abs(p) - h + vec2(r);\n"                                         \
  "  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r; }\n"                                                    \
  "float Seg(vec2 p, vec2 a, vec2 b) { vec2 pa = p - a, ba = b - a;\n"                                                 \
  "  float t = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0); return length(pa - ba * t); }\n"                            \
  "// Coverage of a shape at local point p (units, centred) in a rect of half size h;\n"                               \
  "// `shade` multiplies the colour for shapes with their own shading.\n"                                              \
  "float ShapeMask(int shape, vec2 p, vec2 h, float radius, out vec3 shade) {\n"                                       \
  "  shade = vec3(1.0);\n"                                                                                             \
  "  float m = min(h.x, h.y);\n"                                                                                       \
  "  vec2 n = p / max(h, vec2(1e-4));\n"                                                                               \
  "  float rn = length(n);\n"                                                                                          \
  "  if (shape == 0) return 1.0;\n"                                                                                    \
  "  if (shape == 1) return Edge(RoundBox(p, h, min(radius, m)));\n"                                                   \
  "  if (shape == 2) return Edge(RoundBox(p, h, m));\n"                                                                \
  "  if (shape == 3) return Edge((rn - 1.0) * m);\n"                                                                   \
  "  if (shape == 4) return Edge(abs((rn - 0.88) * m) - 0.12 * m);\n"                                                  \
  "  if (shape == 5) { float g = clamp(1.0 - rn, 0.0, 1.0); return g * g; }\n"                                         \
  "  if (shape == 6) {\n"                                                                                              \
  "    float rim = smoothstep(0.70, 0.74, rn) * (1.0 - smoothstep(0.80, 0.84, rn));\n"                                 \
  "    float light = 0.85 + 0.3 * clamp(-n.x * 0.5 + n.y * 0.7, -1.0, 1.0);\n"                                         \
  "    shade = vec3(light * (1.0 - 0.25 * rim)) + vec3(0.25) * smoothstep(0.2, 0.0, length(n - vec2(-0.35, 0.4)));\n"  \
  "    return Edge((rn - 1.0) * m);\n"                                                                                 \
  "  }\n"                                                                                                              \
  "  if (shape == 7) {\n"                                                                                              \
  "    float disc = Edge((rn - 0.5) * m);\n"                                                                           \
  "    float ring = Edge(abs((rn - 0.86) * m) - 0.1 * m) * 0.7;\n"                                                     \
  "    return max(disc * 0.9, ring);\n"                                                                                \
  "  }\n"                                                                                                              \
  "  if (shape == 8) {\n"                                                                                              \
  "    float ring = Edge(abs((rn - 0.8) * m) - 0.07 * m);\n"                                                           \
  "    float dot_ = Edge((rn - 0.14) * m);\n"                                                                          \
  "    float cross_ = Edge(min(Seg(n, vec2(-0.6, 0.0), vec2(-0.35, 0.0)), min(Seg(n, vec2(0.35, 0.0), vec2(0.6, "      \
  "0.0)),\n"                                                                                                           \
  "      min(Seg(n, vec2(0.0, -0.6), vec2(0.0, -0.35)), Seg(n, vec2(0.0, 0.35), vec2(0.0, 0.6))))) * m - 0.05 * m);\n" \
  "    return max(max(ring, dot_), cross_);\n"                                                                         \
  "  }\n"                                                                                                              \
  "  if (shape == 9) {\n"                                                                                              \
  "    float shaft = RoundBox(n - vec2(0.0, -0.35), vec2(0.18, 0.55), 0.06);\n"                                        \
  "    vec2 q = vec2(abs(n.x), n.y - 0.15);\n"                                                                         \
  "    float head = max(q.y - 0.8 + q.x * 1.1, -q.y);\n"                                                               \
  "    return Edge(min(shaft, head) * m);\n"                                                                           \
  "  }\n"                                                                                                              \
  "  if (shape == 10) {\n"                                                                                             \
  "    vec2 q = vec2(abs(n.x) - 0.32, n.y);\n"                                                                         \
  "    return Edge(RoundBox(q, vec2(0.16, 0.62), 0.08) * m);\n"                                                        \
  "  }\n"                                                                                                              \
  "  if (shape == 11) {\n"                                                                                             \
  "    float a = atan(n.y, n.x);\n"                                                                                    \
  "    float teeth = 0.72 + 0.16 * smoothstep(-0.2, 0.2, cos(a * 8.0));\n"                                             \
  "    float body = rn - teeth;\n"                                                                                     \
  "    float hole = 0.28 - rn;\n"                                                                                      \
  "    return Edge(max(body, hole) * m);\n"                                                                            \
  "  }\n"                                                                                                              \
  "  if (shape == 12) {\n"                                                                                             \
  "    float v = abs(n.y);\n"                                                                                          \
  "    float glow = pow(clamp(1.0 - v, 0.0, 1.0), 2.0) * 0.55;\n"                                                      \
  "    float core = smoothstep(0.3, 0.1, v);\n"                                                                        \
  "    shade = vec3(1.0) + vec3(1.5) * core;\n"                                                                        \
  "    return clamp(glow + core, 0.0, 1.0);\n"                                                                         \
  "  }\n"                                                                                                              \
  "  if (shape == 16) {\n"                                                                                             \
  "    float y = p.y / max(h.y, 1e-4);\n"                                                                              \
  "    float lip = 1.0 - smoothstep(-0.95, -0.45, y);\n"                                                               \
  "    float gloss = Edge(RoundBox(p - vec2(0.0, h.y * 0.42), vec2(h.x - m * 0.22, h.y * 0.4), m * 0.4));\n"           \
  "    shade = vec3(1.0 + 0.1 * y - 0.22 * lip + 0.14 * gloss);\n"                                                     \
  "    return Edge(RoundBox(p, h, min(radius, m)));\n"                                                                 \
  "  }\n"                                                                                                              \
  "  if (shape == 15) {\n"                                                                                             \
  "    float g = clamp(1.0 - rn, 0.0, 1.0);\n"                                                                         \
  "    shade = vec3(1.0) + vec3(0.8) * smoothstep(0.5, 1.0, g);\n"                                                     \
  "    return g * sqrt(g);\n"                                                                                          \
  "  }\n"                                                                                                              \
  "  return Edge(RoundBox(p, h, min(radius, m)));\n"                                                                   \
  "}\n"

// Each vertex finds its instance through aCopy, so one draw can hold many copies of a mesh: copy 2
// reads entries 12 to 17, the first four being its matrix, and the last copy that fits is 127,
// ending at entry 767. Adding 0.5 before the cut to int keeps a float just under a whole number
// from picking the neighbour. Flat outputs come from a triangle's last vertex, GL's default, so
// the vertex order of a faceted triangle decides its normal, shade and hash. vLocal and vObject
// stay in the mesh's own space, before the matrix.
const std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aShade;
layout(location = 3) in float aCopy;  // the copy of the mesh, and so the instance, this vertex is of
// Each instance as six vec4: its matrix's columns, its colour, its parameters.
layout(std140) uniform Instances {
  vec4 uInstances[768];
};
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
flat out vec4 vColor;  // per instance: the same at every vertex
out float vSmoothShade;
flat out vec4 vFacet;  // normal and shade of a faceted mesh's triangle, from its last vertex
out vec2 vLocal;
out vec3 vObject;
flat out vec4 vParams;
flat out float vFacetHash;  // a faceted triangle's random number, from its normal
// A random number in 0..1 that a normal's direction picks (the same for every
// pixel of a facet, and for facets facing alike).
float FacetHash(vec3 n) {
  return fract(sin(dot(floor(normalize(n) * 7.0 + 0.5), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
void main() {
  int i = int(aCopy + 0.5) * 6;
  mat4 m = mat4(uInstances[i], uInstances[i + 1], uInstances[i + 2], uInstances[i + 3]);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vColor = uInstances[i + 4];
  vSmoothShade = aShade;
  vFacet = vec4(normalize(vNormal), aShade);  // once a triangle, not at every pixel
  vFacetHash = FacetHash(vNormal);
  vLocal = aPos.xy;
  vObject = aPos;
  vParams = uInstances[i + 5];
  gl_Position = uViewProj * w;
}
)";

namespace {

// Inputs, uniforms and the background and fog every program of the scene shares.
constexpr std::string_view kMeshFragmentHead = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
in float vSmoothShade;
flat in vec4 vFacet;
in vec2 vLocal;
in vec3 vObject;
flat in vec4 vParams;
flat in float vFacetHash;
uniform vec3 uCamPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec2 uViewport;
uniform vec3 uFog;
layout(location = 0) out vec4 fragColor;

vec3 Background() {
  float t = clamp((gl_FragCoord.y / uViewport.y - 0.25) * 2.0, 0.0, 1.0);
  return mix(uSkyBottom, uSkyTop, t);
}
// Whole powers by squaring: x^n as a few multiplications, where pow() costs an
// exp2 and a log2 at every pixel (llvmpipe and SwiftShader pay for both in
// full, and so do many phone GPUs). Pow16(x) is x^16, and so on; a look builds
// other exponents from their products (x^60 = Pow32 * Pow16 * Pow8 * Pow4).
float Pow2(float x) { return x * x; }
float Pow4(float x) { x *= x; return x * x; }
float Pow8(float x) { x *= x; x *= x; return x * x; }
float Pow16(float x) { x *= x; x *= x; x *= x; return x * x; }
vec3 Fog(vec3 c, float amount) {
  float d = length(vWorld - uCamPos);
  float f = clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) * uFog.z * amount;
  return mix(c, Background(), f);
}

)";

// The engraved marks (marks.h), numbered as marks::Mark: signed distances to
// their outlines, each filling the circle of radius 0.9. Exact distances (after
// Inigo Quilez's 2D shapes), so one pixel's softening is the same for all six.
constexpr std::string_view kMarks = R"(
float MarkTriangle(vec2 p, float r) {  // equilateral, pointing up, r half its side
  const float k = 1.7320508;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) * 0.5;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}
float MarkStar(vec2 p, float r, float inner) {  // five points, r their reach
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float MarkCross(vec2 p, vec2 arm) {  // a plus: arms reaching arm.x, arm.y wide on each side
  p = abs(p);
  p = (p.y > p.x) ? p.yx : p.xy;
  vec2 q = p - arm;
  float k = max(q.y, q.x);
  vec2 w = (k > 0.0) ? q : vec2(arm.y - p.x, -k);
  return sign(k) * length(max(w, 0.0));
}
float MarkDistance(int mark, vec2 p) {
  if (mark == 1) return length(p) - 0.66;
  if (mark == 2) return MarkTriangle(p - vec2(0.0, -0.08), 0.8);
  if (mark == 3) { vec2 q = abs(p) - vec2(0.56); return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0); }
  if (mark == 4) return MarkCross(p, vec2(0.86, 0.24));
  if (mark == 5) return abs(length(p) - 0.62) - 0.22;
  return MarkStar(p, 0.92, 0.5);
}
)";

// The per-pixel terms every look reads, before its own shading. What a look
// does not read, the compiler leaves out.
constexpr std::string_view kMeshFragmentTerms = R"(
  if (!gl_FrontFacing) N = -N;
  vec3 V = normalize(uCamPos - vWorld);
  vec3 L = -uLightDir;
  vec3 H = normalize(L + V);
  float ndl = max(dot(N, L), 0.0);
  float ndv = max(dot(N, V), 0.0);
  float ndh = max(dot(N, H), 0.0);
  vec3 base = vColor.rgb * vShade;
  vec3 R = reflect(-V, N);
  vec3 sky = mix(uSkyBottom, uSkyTop, clamp(R.y * 0.5 + 0.5, 0.0, 1.0));
  float window = smoothstep(0.45, 0.7, R.y) * smoothstep(0.0, 0.6, 1.0 - abs(R.x));
  float fres = (1.0 - ndv) * (1.0 - ndv) * (1.0 - ndv);
  vec3 c;
  float alpha = vColor.a;
)";

// The shape as a constant: the compiler keeps only that shape's code.
std::string ShapeConstant(int shape) { return "const int kShape = " + std::to_string(shape) + ";\n"; }

}  // namespace

// Builds one fragment program as text, and the order of the pieces matters: shared inputs and
// helpers, the mark functions if wanted, then a main that sets N, vShade and facet, derives the
// common terms from them, runs the look's shading, runs its marking, and writes the pixel. The
// look's text works directly on main's variables, so renaming one in the shared pieces breaks
// looks that read it. The result has no #version line and no default float precision; whoever
// compiles it has to put those in front, as GLES requires both.
std::string LookFragment(const Look& look, bool faceted, bool marked) {
  // Marks are drawn only when the caller asks and the look has marking text. A look without any
  // gets the plain program even if marked is true, so vParams.y is then not read as a mark number.
  marked = marked && !look.marking.empty();
  std::string s(kMeshFragmentHead);
  // The mark functions go in before main opens, because GLSL has no nested functions and needs a
  // function declared before it is called.
  if (marked) s += kMarks;
  s += "void main() {\n";
  // A faceted mesh's triangle has one normal and shade (MeshData::faceted);
  // the varyings a program does not read are left out of every triangle's setup.
  // A facet's random number is the vertex stage's, once a triangle; a smooth
  // mesh's comes from each pixel's normal, as the same hash.
  s += faceted ? "  vec3 N = vFacet.xyz;\n  float vShade = vFacet.w;\n  float facet = vFacetHash;\n"
               : "  vec3 N = normalize(vNormal);\n  float vShade = vSmoothShade;\n"
                 "  float facet = fract(sin(dot(floor(N * 7.0 + 0.5), vec3(12.9898, 78.233, 37.719))) * 43758.5453);\n";
  // These terms come after N and vShade because they read both. They turn N toward the viewer on
  // back faces, so a surface seen from behind is lit as if it faced the camera; facet was worked
  // out before that turn and is the same from both sides. The dot products are cut at zero, which
  // keeps fres within 0 to 1: facing the camera gives 0, ndv = 0.5 gives 0.125, and a grazing edge
  // gives 1. The terms declare c without a value, so the look's shading has to assign it, while
  // alpha starts as the instance's own.
  s += kMeshFragmentTerms;
  // The braces give the shading a scope of its own: its local names cannot clash with main's or
  // with those of the marking, while what it assigns to c, alpha or N lasts. If its last line is a
  // // comment, the text must end with a newline, or the closing brace becomes part of that
  // comment.
  s += "  {";
  s += look.shading;
  s += "  }\n";
  if (marked) {
    // The mark number travels as a float, so it is rounded to the nearest whole: 2.9999 becomes 3.
    // MarkDistance tests for 1 to 5 and draws the star for anything else, 0 included. The marking
    // runs after the shading, so it can change the finished c, and before the fog, so marks fade
    // with the surface they are on. The name mark is taken in this scope, and the look's text must
    // not declare it again there.
    s += "  {\n  int mark = int(vParams.y + 0.5);\n";
    s += look.marking;
    s += "  }\n";
  }
  // Fog mixes the colour toward the background at this pixel's height on screen and leaves alpha
  // alone. With uFog = (10, 30, 0.8), a point 20 away is halfway through the range, and so 0.4 of
  // its colour is background; nearer than 10 none is, and beyond 30 the share stays at 0.8. A look
  // without fog writes c as it stands.
  s += look.fog ? "  fragColor = vec4(Fog(c, 1.0), alpha);\n}\n" : "  fragColor = vec4(c, alpha);\n}\n";
  return s;
}

// Builds the program for pictures that stand in the scene: no lighting, just the instance's
// colour, the shape's own shade and its mask. The shape is fixed in the text as kShape, so each
// shape and each choice of marked needs its own compiled program. The shape code comes before the
// shared head because it reads none of the head's inputs, but both must come before main, which
// uses them together.
std::string FlatFragment(int shape, bool marked) {
  // No discard: a see-through pixel blends to what was there, and a shader
  // without one keeps the early depth test (pictures behind the column cost
  // nothing).
  std::string s = ShapeConstant(shape) + GS_SHAPES + std::string(kMeshFragmentHead);
  // For the marked step below, the local position is scaled by 2 / 0.55, so the circle of radius 1
  // in mark units spans 55% of the picture: a local offset of 0.275 becomes 1. Edge(d - 0.3)
  // covers the mark grown by 0.3, which is 0.0825 in local units, and the picture is removed
  // there. Taking the max with Edge(d) then puts the mark itself back, leaving a clear band around
  // it.
  if (marked) s += kMarks;
  // The half size of 0.5 means the mesh's x and y are taken to run from -0.5 to 0.5, whatever size
  // the instance's matrix gives it. The corner radius of 0.15 is in the same units, so corners
  // grow with the picture and stretch with it when the matrix scales x and y differently. Edge
  // measures its width from the screen, and its softening stays about a pixel wide all the same.
  s += R"(void main() {
  vec3 shade;
  float mask = ShapeMask(kShape, vLocal, vec2(0.5), 0.15, shade);
)";
  // A mark fills the middle of the picture, the picture cleared around it so
  // the mark's outline stands free of the picture's own details.
  if (marked)
    s += R"(  float d = MarkDistance(int(vParams.y + 0.5), vLocal * 2.0 / 0.55);
  mask = max(mask * (1.0 - Edge(d - 0.3)), Edge(d));
)";
  // The mask goes into alpha only, so a pixel outside the shape keeps its colour and relies on
  // blending to vanish. Pictures take half the fog of a look: where a mesh would be 0.4
  // background, a picture is 0.2. Shade is applied before the fog and may exceed 1, as the cores
  // of shapes 12 and 15 do, which brightens the colour beyond the instance's own.
  s += R"(  fragColor = vec4(Fog(vColor.rgb * shade, 0.5), vColor.a * mask);
}
)";
  return s;
}

// Positions are only scaled, never shifted, so (0, 0) has to be the middle of the screen: with
// uScale.x = 1/400, an x of 400 lands on the right edge and -400 on the left. Depth is a constant
// 0, so what covers what cannot come from z and rests on drawing order. The outputs are
// interpolated, not flat; different colours at the corners make a gradient, while aParams must be
// equal at every corner of a quad for its size and radius to hold steady across it.
const std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vParams = aParams;
  gl_Position = vec4(aPos * uScale, 0.0, 1.0);
}
)";

// Builds the interface program for one shape. The shape is part of the text and not of the
// vertices, so quads of different shapes cannot share a draw. Text, texture and solid have endings
// of their own, and any other number goes through ShapeMask.
std::string UiFragment(int shape) {
  std::string s = ShapeConstant(shape) + GS_SHAPES + R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
)";
  if (shape == shapes::kText) {
    // The glyph's coverage is the atlas's red channel, and it scales alpha while the colour comes
    // from the vertex: coverage 0.5 with a vertex alpha of 0.8 gives 0.4.
    s += "  fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);\n}\n";
  } else if (shape == shapes::kTexture) {
    // The vertex colour is a tint on all four channels: opaque white shows the texture unchanged,
    // and lowering alpha fades the whole picture.
    s += "  fragColor = texture(uTex, vUv) * vColor;\n}\n";
  } else if (shape == shapes::kSolid) {
    s += "  fragColor = vColor;\n}\n";  // flat colour, or a gradient in the vertex colours
  } else {
    // Here vParams.zw is the half size of the rect and vParams.y its corner radius, in the same
    // units as vLocal; x is not read. ShapeMask limits the radius to the shorter half side, so a
    // rounded box of half size 100 x 40 with radius 60 is drawn with 40, which makes its short
    // ends half circles. The interface has no fog, so the shaded colour is written directly.
    s += R"(  vec3 shade;
  float mask = ShapeMask(kShape, vLocal, vParams.zw, vParams.y, shade);
  fragColor = vec4(vColor.rgb * shade, vColor.a * mask);
}
)";
  }
  return s;
}

}  // namespace gs::shaders
