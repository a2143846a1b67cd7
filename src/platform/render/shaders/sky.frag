#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uEye;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBelow;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform float uExposure;
out vec4 fragColour;
#include "present.glsl"

void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 colour = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.55))
                               : mix(uSkyHorizon, uSkyBelow, pow(min(-dir.y * 3.0, 1.0), 0.7));
    // The sun's disc and glow, sun^400 and sun^12, by squaring instead of two powers.
    float s2 = max(dot(dir, -uSunDir), 0.0);
    s2 *= s2;
    float s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128;
    colour += uSunColour * (s256 * s128 * s16 * 3.0 + s8 * s4 * 0.12);
    fragColour = vec4(present(colour), 1.0);
}
