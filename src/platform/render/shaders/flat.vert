#version 300 es
// Line ribbons: the vertex's place in its segment's two triangles says which edge it is on, and
// the fragment shades across the width like a lit tube.
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
out vec3 vWorld;
out float vAcross;
void main() {
    int corner = gl_VertexID % 6;
    vAcross = (corner == 0 || corner == 3 || corner == 5) ? -1.0 : 1.0;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
