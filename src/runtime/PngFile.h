// PNG files of images: writing screenshots and reading expected pictures in tests.
#pragma once
#include <string>

#include "runtime/Image.h"

namespace rt {

bool writePng(const Image& image, const std::string& file);
bool readPng(const std::string& file, Image& out);

}  // namespace rt
