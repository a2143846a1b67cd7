#version 300 es
// A triangle that covers the screen at the far plane; the direction through each pixel picks the
// sky's colour: zenith to horizon above, the ground colour below, and a glow around the sun.
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
