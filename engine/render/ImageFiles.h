// Picture files (PNG), read and written through stb inside the renderer's library.
#pragma once

#include <string>

namespace hw::images {

// RGBA8, top row first; free with freeImage. Null with `error` set on failure.
unsigned char* loadPng(const std::string& path, int& w, int& h, std::string& error);
void freeImage(unsigned char* p);
bool writePng(const std::string& path, int w, int h, const unsigned char* rgbaTopRowFirst);

}  // namespace hw::images
