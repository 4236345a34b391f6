#include <string>
#include <memory>

#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer_parts.h"

namespace sg {

namespace {

// Every source is GLSL 3.30 core and GLSL ES 3.00 at once, without its #version line (LinkProgram
// puts the dialect's preamble before it): float literals where floats go, texture(), declared
// outputs, no integer varyings, nothing either dialect lacks.

// Meshes are drawn instanced: the model matrix, the normal matrix (whose columns' w carry the
// shade and the colour variation) and the colour come per instance.
//
// The light is worked out per vertex as far as it is linear: the normal's dot products with the
// key, the fill, the way to the eye (not yet divided by its length) and the up direction go to
// the fragment, which only clamps them (for the side it sees) and cubes the rim. The way to the
// eye is interpolated whole, so that the haze and the rim stay right across a large face (the
// ground) whose corners are near and far. A software rasteriser pays for every operation of the
// fragment shader, whichever branch a fragment takes, so the fragment does as little as it can.
const char* kWorldVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uKeyDir;
uniform vec3 uFillDir;
uniform vec3 uCameraPos;
out vec4 vLight;
out vec3 vEye;
out vec3 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec2 vShade;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vec3 n = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
    float len = length(n);
    n = len > 1e-8 ? n / len : vec3(0.0, 0.0, -1.0);
    vEye = uCameraPos - world.xyz;
    vLight = vec4(dot(n, -uKeyDir), dot(n, -uFillDir), dot(n, vEye), n.y);
    vLocal = aPos;
    vUv = aUv;
    vColor = iColor * aColor;
    vShade = vec2(iNormal0.w, iNormal1.w);
}
)";

// Shades: 0 lit, 1 unlit, 2 a soft round shadow blob, 3 a glow (brightest along the middle of
// its quad or strand), 4 a soft round particle.
const char* kWorldFragment = R"(in vec4 vLight;
in vec3 vEye;
in vec3 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec2 vShade;
uniform vec3 uKeyColor;
uniform vec3 uFillColor;
uniform vec3 uRimColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 frag;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    vec4 c = vColor;
    float shade = vShade.x;
    float eyeDistance = length(vEye);
    if (shade < 0.5) {
        vec4 d = gl_FrontFacing ? vLight : -vLight;
        float key = max(d.x, 0.0);
        float fill = max(d.y, 0.0);
        float edge = 1.0 - clamp(d.z / max(eyeDistance, 1e-6), 0.0, 1.0);
        float rim = edge * edge * edge;
        vec3 sky = mix(uGroundAmbient, uAmbient, clamp(d.w * 0.5 + 0.5, 0.0, 1.0));
        if (vShade.y > 0.0) {
            // Bark and foliage: blotches over the surface and streaks along its length.
            float blotch = Hash(floor(vLocal * vec3(2.0, 7.0, 7.0)));
            float streak = Hash(floor(vLocal.yzx * vec3(9.0, 9.0, 1.0)));
            c.rgb *= 1.0 + vShade.y * ((blotch - 0.5) * 0.8 + (streak - 0.5) * 0.5);
        }
        c.rgb = c.rgb * (sky + uKeyColor * key + uFillColor * fill) + uRimColor * rim * (0.35 + 0.65 * key);
    } else if (shade > 1.5) {
        // Shadow, glow and particle: one soft edge, round or across the strand.
        vec2 q = vUv * 2.0 - 1.0;
        bool glow = shade > 2.5 && shade < 3.5;
        float r = glow ? abs(q.y) : length(q);
        float inner = shade < 2.5 ? 0.2 : (glow ? 0.0 : 0.55);
        c.a *= 1.0 - smoothstep(inner, 1.0, r);
    }
    // Haze: far things take on the horizon's colour.
    c.rgb = mix(c.rgb, uFogColor, clamp((eyeDistance - uFog.x) * uFog.y, 0.0, 0.75));
    if (c.a <= 0.002) discard;
    frag = c;
}
)";

const char* kOutlineVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform float uWidthPx;
uniform vec2 uViewport;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
    vec4 n = uViewProj * vec4(normalize(uNormalMatrix * aNormal), 0.0);
    vec2 dir = n.xy;
    float len = length(dir);
    if (len > 1e-6) dir /= len;
    clip.xy += dir * uWidthPx * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* kFlatFragment = R"(uniform vec4 uColor;
out vec4 frag;
void main() { frag = uColor; }
)";

const char* kUiVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out float vKind;
void main() {
    gl_Position = vec4(aPos.xy / uViewport * 2.0 - 1.0, aPos.z, 1.0);
    vUv = aUv;
    vColor = aColor;
    vKind = aKind;
}
)";

// Sprites are premultiplied at load; every branch writes premultiplied colour.
const char* kUiFragment = R"(in vec2 vUv;
in vec4 vColor;
in float vKind;
uniform sampler2D uSprite;
uniform sampler2D uFont;
out vec4 frag;
void main() {
    if (vKind < 0.5) {
        frag = texture(uSprite, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
    } else if (vKind < 1.5) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        // Light text gets a dark rim so that it reads over any background.
        float lum = dot(vColor.rgb, vec3(0.3, 0.59, 0.11));
        float rim = lum > 0.55 ? smoothstep(0.36 - w, 0.36 + w, d) * 0.8 : 0.0;
        vec3 rimColor = vec3(0.10, 0.08, 0.09);
        float a = max(fill, rim);
        vec3 rgb = mix(rimColor * rim, vColor.rgb, fill);
        frag = vec4(rgb, a) * vColor.a;
    } else {
        frag = vec4(vColor.rgb * vColor.a, vColor.a);
    }
}
)";


const char* kBackgroundVertex = R"(out float vY;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky: the horizon's colour at the bottom turning into the zenith's above uHorizonHeight,
// with a faint glow just over the horizon.
const char* kBackgroundFragment = R"(in float vY;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform float uHorizonHeight;
out vec4 frag;
void main() {
    float t = smoothstep(uHorizonHeight, 1.0, vY);
    vec3 c = mix(uHorizon, uZenith, sqrt(t));
    c += (1.0 - t) * (1.0 - t) * 0.08 * uHorizon;
    frag = vec4(c, 1.0);
}
)";

}  // namespace

void GlRenderer::CreatePrograms() {
    auto link = [this](const char* vs, const char* fs, const char* name) {
        auto p = std::make_unique<Program>();
        p->id = LinkProgram(glsl, vs, fs, name);
        const unsigned id = p->id;
        auto at = [id](const char* u) { return glGetUniformLocation(id, u); };
        p->viewProj = at("uViewProj");
        p->model = at("uModel");
        p->normalMatrix = at("uNormalMatrix");
        p->color = at("uColor");
        p->widthPx = at("uWidthPx");
        p->viewport = at("uViewport");
        p->keyDir = at("uKeyDir");
        p->keyColor = at("uKeyColor");
        p->fillDir = at("uFillDir");
        p->fillColor = at("uFillColor");
        p->rimColor = at("uRimColor");
        p->ambient = at("uAmbient");
        p->groundAmbient = at("uGroundAmbient");
        p->cameraPos = at("uCameraPos");
        p->fogColor = at("uFogColor");
        p->fog = at("uFog");
        p->zenith = at("uZenith");
        p->horizon = at("uHorizon");
        p->horizonHeight = at("uHorizonHeight");
        glUseProgram(id);
        glUniform1i(at("uSprite"), 0);
        glUniform1i(at("uFont"), 1);
        return p;
    };
    worldProgram = link(kWorldVertex, kWorldFragment, "world");
    outlineProgram = link(kOutlineVertex, kFlatFragment, "outline");
    uiProgram = link(kUiVertex, kUiFragment, "ui");
    backgroundProgram = link(kBackgroundVertex, kBackgroundFragment, "background");
}

}  // namespace sg
