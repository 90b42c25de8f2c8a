#include "support/Zt_Msg.h"

#include "platform/Cp1251.h"
#include "platform/Services.h"

#include <QGuiApplication>

int InfoBox(const std::string& text)
{
    // A busy cursor a caller left behind must not hang over the box.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    platform::Dialogs().messageBox(text, "Информация"_cp, platform::MsgIcon::Information);
    return 1;  // OK, the box's only button
}
