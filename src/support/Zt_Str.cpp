/*
 * Replaces the held lines by copy; passing the object's own list changes nothing.
 */
#include "support/Zt_Str.h"

TZtStr::TZtStr(QObject* owner) : QObject(owner) {}

void TZtStr::SetStrings(const std::vector<std::string>& lines)
{
    if (&lines != &FStrings)
        FStrings = lines;
}
