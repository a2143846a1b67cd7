// The code of the stb libraries the renderer uses (PNG reading and writing), compiled once here
// from Debian's headers rather than linked as one more shared library.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
