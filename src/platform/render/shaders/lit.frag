
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
flat in vec4 vEmission;
in vec3 vShadow;
#ifdef FLAT
flat in vec3 vNormal;
flat in vec4 vColour;
flat in vec3 vAmbient;
flat in vec3 vSun;
in vec2 vUv;
#ifdef LAMPS
flat in highp int vLampCount;
#endif
#else
in vec3 vNormal;
in vec4 vColour;
in vec3 vBoxPos;
in vec3 vBoxNormal;
#endif
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uExposure;
uniform highp int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColour[8];
uniform vec4 uLightDir[8];
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
out vec4 fragColour;
#include "present.glsl"

// One filtered comparison (the sampler blends the four nearest texels' results): a soft edge a
// texel wide, which at the map's default size is about as soft as four comparisons were on a map
// twice as fine. The map fades out toward its border so the shadowed area has no hard rim.
float sunShadow() {
    vec2 edge = min(vShadow.xy, 1.0 - vShadow.xy);
    if (min(edge.x, edge.y) <= 0.0 || vShadow.z >= 1.0) return 1.0;
    float lit = texture(uShadowMap, vShadow);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}
void main() {
    vec4 albedo = vColour;
#ifdef FLAT
    vec3 n = vNormal;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
#else
    vec3 n = normalize(vNormal);
#ifdef TEXTURED
    {
        vec3 a = abs(vBoxNormal);
        vec2 uv = a.x >= a.y && a.x >= a.z ? vec2(vBoxPos.z, -vBoxPos.y)
                : a.y >= a.z              ? vBoxPos.xz
                                          : vec2(vBoxPos.x, -vBoxPos.y);
        albedo *= texture(uTexture, uv);
    }
#endif
#endif
    vec3 toEye = uEye - vWorld;
    float eyeDistance = length(toEye);
    vec3 v = toEye / max(eyeDistance, 0.0001);
#ifndef FLAT
    // A curved surface's normal turns across a triangle, so the side seen is chosen per pixel too.
    if (dot(n, v) < 0.0) n = -n;
#endif
#ifdef SPECULAR
    float shininess = mix(8.0, 96.0, vEmission.w);
    float specularScale = vEmission.w * (shininess + 8.0) / 25.0;
    vec3 specular = vec3(0.0);
#endif
#ifdef FLAT
    vec3 diffuse = vAmbient;
#else
    vec3 diffuse = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
#endif
#ifndef SUNLESS
#ifdef FLAT
    vec3 sunLight = vSun;
    if (sunLight != vec3(0.0)) {
#else
    float sunFacing = dot(n, -uSunDir);
    vec3 sunLight = uSunColour * sunFacing;
    if (sunFacing > 0.0) {
#endif
#ifdef SHADOWS
        vec3 sun = sunLight * sunShadow();
#else
        vec3 sun = sunLight;
#endif
        diffuse += sun;
#ifdef SPECULAR
        specular += sun * pow(max(dot(n, normalize(v - uSunDir)), 0.0), shininess);
#endif
    }
#endif
#ifdef LAMPS
    // The draw's lamps (those that reach the mesh), on a flat face only as far as the last that
    // can light it. The test is at the bottom: the software rasteriser runs a loop's body until
    // every pixel beside this one has stopped, and with the test on top the turn in which they
    // stop would be worked once more for nothing.
#ifdef FLAT
    int lampCount = vLampCount;
#else
    int lampCount = uLightCount;
#endif
    int i = 0;
    if (lampCount > 0) do {
        vec3 toLight = uLightPos[i].xyz - vWorld;
        float inverse = inversesqrt(max(dot(toLight, toLight), 1e-8));
        vec3 l = toLight * inverse;
        float reach = clamp(1.0 - uLightPos[i].w / inverse, 0.0, 1.0);
        float facing = max(dot(n, l), 0.0);
#ifdef SPOTS
        // A spot's cone; a point light's cone edge is set so far out that this is always 1.
        float cone = clamp((dot(-l, uLightDir[i].xyz) - uLightColour[i].w) * uLightDir[i].w, 0.0, 1.0);
        vec3 light = uLightColour[i].rgb * (reach * reach * cone * facing);
#else
        vec3 light = uLightColour[i].rgb * (reach * reach * facing);
#endif
        diffuse += light;
#ifdef SPECULAR
        specular += light * pow(max(dot(n, normalize(v + l)), 0.0), shininess);
#endif
    } while (++i < lampCount);
#endif
    vec3 colour = albedo.rgb * diffuse + vEmission.rgb;
#ifdef SPECULAR
    colour += specular * specularScale;
#endif
    float keep = clamp((uFogRange.y - eyeDistance) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    fragColour = vec4(present(mix(uFogColour, colour, keep)), albedo.a);
}
