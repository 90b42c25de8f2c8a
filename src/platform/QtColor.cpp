/*
 * Turns a TColor into a QColor: without the system bit it is read as plain RGB, with it the low
 * byte selects a role of the application palette.
 */
#include "platform/QtColor.h"

#include <QGuiApplication>
#include <QPalette>

QColor ResolveColor(TColor c)
{
    if ((c & clSystemColor) == 0)
        return PlainColor(c);
    const QPalette pal = QGuiApplication::palette();
    switch (c & 0xFF) {
    case 9: return pal.color(QPalette::Active, QPalette::HighlightedText);   // caption text
    case 15: return pal.color(QPalette::Active, QPalette::Button);          // button face
    case 16: return pal.color(QPalette::Active, QPalette::Dark);            // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::ButtonText);    // grey text
    case 20: return pal.color(QPalette::Active, QPalette::Light);           // button highlight
    // Indexes not listed above fall back to the window background.
    default: return pal.color(QPalette::Active, QPalette::Window);
    }
}
