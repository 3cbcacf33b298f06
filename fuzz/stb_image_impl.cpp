// stb_image's decoder, compiled here from Debian's header so the PNG fuzz
// target instruments it too (the game links Debian's libstb).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
