#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
}
