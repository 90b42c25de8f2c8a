/*
 * Looks up entry points in the program's loadable modules by module and entry name, and expects a
 * non-null symbol for the sound and HTTP ones. Failed lookups must return null and put the missing
 * module's file name or the missing entry's name into the error text.
 */
#include "platform/HttpModule.h"
#include "platform/Modules.h"
#include "platform/SoundModule.h"

#include <gtest/gtest.h>

TEST(Modules, TheProgramsModulesLoadBesideTheExecutable)
{
    std::string error;
    EXPECT_NE(platform::ModuleSymbol(platform::kSoundModule, platform::kSoundEntry, &error), nullptr) << error;
    EXPECT_NE(platform::ModuleSymbol(platform::kHttpModule, platform::kHttpEntry, &error), nullptr) << error;
    EXPECT_NE(platform::ModuleSymbol(platform::kHttpModule, platform::kHttpInitEntry, &error), nullptr) << error;
}

TEST(Modules, AMissingModuleOrEntryIsNamed)
{
    std::string error;
    EXPECT_EQ(platform::ModuleSymbol("brinmor_nothing", "Entry", &error), nullptr);
    EXPECT_NE(error.find("brinmor_nothing.so"), std::string::npos) << error;
    EXPECT_EQ(platform::ModuleSymbol("brinmor_nothing", "Entry"), nullptr);  // asked again: still nothing

    // Emptied so that text left from the failed load cannot satisfy the next check.
    error.clear();
    EXPECT_EQ(platform::ModuleSymbol(platform::kSoundModule, "NoSuchEntry", &error), nullptr);
    EXPECT_NE(error.find("NoSuchEntry"), std::string::npos) << error;
}
