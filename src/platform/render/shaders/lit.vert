// Lighting per pixel in linear colour: the sun (with its shadow map), sky and ground ambient by a
// face's facing, up to eight point and spot lights, a little specular, the material's own glow,
// distance fog, then the tone curve. Texture coordinates are box-mapped from the mesh's space
// times the object's scale, choosing per pixel the two axes a face spans.
// The software rasteriser works both sides of every per-pixel branch, so what a draw does not
// need is compiled out instead: each lit program is one variant of this source, with TEXTURED,
// LAMPS, SHADOWS, SPECULAR, FLAT, SPOTS and SUNLESS defined or not (see litVariant), and each
// leaves out exactly terms that would add nothing to that draw (SPOTS: a cone for lamps that are
// spots, where a point light's would be 1 everywhere; SUNLESS: no sun for meshes that the level's
// blocks keep wholly in shadow).
// FLAT is for meshes of flat faces whose corners share the face's normal (the cube, plane and
// quad): across such a face the normal, the side the eye sees, the ambient and the sun's angle
// are one value, and the texture and shadow-map coordinates change evenly, so the corners work
// them out and each pixel only reads them.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aInstanceColour;
layout(location = 11) in vec4 aEmission;
layout(location = 12) in vec3 aBoxScale;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform mat4 uShadowMatrix;
uniform vec2 uShadowTexel;
out vec3 vWorld;
flat out vec4 vEmission;
out vec3 vShadow;
#ifdef FLAT
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
flat out vec3 vNormal;
flat out vec4 vColour;
flat out vec3 vAmbient;
flat out vec3 vSun; // the sun's light on the face, shadow aside; none when the face looks away
out vec2 vUv;
#ifdef LAMPS
uniform highp int uLightCount;
uniform vec4 uLightPos[8];
flat out int vLampCount;
#endif
#else
out vec3 vNormal;
out vec4 vColour;
out vec3 vBoxPos;
out vec3 vBoxNormal;
#endif
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(aNormalMatrix * aNormal);
#ifndef FLAT
    vNormal = n;
#endif
    // Faces are drawn from both sides where nothing is culled, so the side that is seen is the
    // side that is lit.
    if (dot(n, uEye - world.xyz) < 0.0) n = -n;
#ifdef FLAT
    vNormal = n;
#endif
    vColour = aInstanceColour * aColour;
    vEmission = aEmission;
    // Pushed off the surface along its normal so a lit face does not shadow itself in stripes.
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowTexel.x * 1.5, 1.0)).xyz;
#ifdef FLAT
    vAmbient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vSun = uSunColour * max(dot(n, -uSunDir), 0.0);
    vec3 a = abs(aNormal);
    vec3 box = aPosition * aBoxScale;
    vUv = a.x >= a.y && a.x >= a.z ? vec2(box.z, -box.y) : a.y >= a.z ? box.xz : vec2(box.x, -box.y);
#ifdef LAMPS
    // Every pixel of a flat face lies on its plane, so a lamp behind the plane, or farther from it
    // than the lamp's range, adds nothing anywhere on the face: the face's pixels loop over the
    // draw's lamps only as far as the last one that can light it.
    int lamps = 0;
    for (int i = 0; i < uLightCount; ++i) {
        float ahead = dot(n, uLightPos[i].xyz - world.xyz);
        if (ahead > 0.0 && ahead * uLightPos[i].w < 1.0) lamps = i + 1;
    }
    vLampCount = lamps;
#endif
#else
    vBoxPos = aPosition * aBoxScale;
    vBoxNormal = aNormal;
#endif
    gl_Position = uViewProj * world;
}
