#version 300 es
precision highp float;
in vec3 vWorld;
in float vAcross;
uniform vec4 uColour;
uniform vec3 uEye;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uExposure;
out vec4 fragColour;
#include "present.glsl"

void main() {
    float across = clamp(vAcross, -1.0, 1.0);
    float round = sqrt(1.0 - across * across);
    vec3 colour = uColour.rgb * (0.35 + 0.65 * round);
    float keep = clamp((uFogRange.y - length(vWorld - uEye)) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    fragColour = vec4(present(mix(uFogColour, colour, keep)), uColour.a);
}
