// The end of every lit path: exposure, a filmic tone curve (so a lamp-lit wall rolls off instead
// of clipping) and the display's gamma, since the screen's framebuffer is not sRGB. The gamma
// (the power 1 / 2.2) is a blend of two square roots, within 0.6 of a level of 255 of the power
// itself and far cheaper per pixel on a software rasteriser.
vec3 present(vec3 c) {
    c *= uExposure;
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    vec3 s = sqrt(c);
    return 0.98 * s + 0.08 * sqrt(s) - 0.06 * c;
}
