#pragma once

#include <string>

// A one-colour GIF89a picture of the given size, built byte by byte, for tests
// that need real pictures of exact sizes.
std::string MakeGif(int width, int height);
