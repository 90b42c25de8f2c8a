#pragma once

#include <string>

// Information box captioned "Информация" with one OK button. Returns the button (always OK = 1).
int InfoBox(const std::string& text);
