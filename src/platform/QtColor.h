#pragma once

#include "platform/TColor.h"

#include <QColor>

// A TColor as Qt draws it.

// Plain RGB reading: system-colour bits are ignored (gradients use this).
inline QColor PlainColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Resolves system colours through the application palette; plain colours as they are.
QColor ResolveColor(TColor c);
