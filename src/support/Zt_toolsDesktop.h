#pragma once

#include "platform/TColor.h"

#include <string>

// The routines of Zt_tools that need the desktop (Zt_tools.h holds the rest).
// Texts are Windows-1251.

void CopyFileTo(const std::string& source, const std::string& dest);
void ShowMsgWindow(const std::string& caption, const std::string& text, TColor windowColor, TColor textColor);
void CloseMsgWindow();
void ShellOpen(const std::string& target);
