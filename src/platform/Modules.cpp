#include "platform/Modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

#ifndef BRINMOR_MODULE_DIR
#define BRINMOR_MODULE_DIR "../lib/brinmor"
#endif

namespace platform {
namespace {

std::filesystem::path executableDir()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

struct Loaded {
    void* handle = nullptr;
    std::string error;
};

Loaded load(const std::string& name)
{
    const std::string file = name + ".so";
    const std::filesystem::path dir = executableDir();
    Loaded result;
    for (const std::filesystem::path& candidate : {dir / file, dir / BRINMOR_MODULE_DIR / file}) {
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec))
            continue;
        // RTLD_LOCAL: each module's libraries stay out of the program's symbol scope.
        result.handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (result.handle)
            return result;
        result.error = dlerror();
        return result;
    }
    result.error = file + " is neither in " + dir.string() + " nor in " + (dir / BRINMOR_MODULE_DIR).string();
    return result;
}

// The modules loaded so far. Never destroyed: a worker still loading a module
// when the program leaves (one that did not end in time, see SdlSoundPlayer)
// must find the table whole while the exit handlers run.
struct Registry {
    std::mutex lock;
    std::map<std::string, Loaded> modules;
};

Registry& registry()
{
    static Registry* const table = new Registry;
    return *table;
}

}  // namespace

void* ModuleSymbol(const char* name, const char* symbol, std::string* error)
{
    Registry& loaded = registry();
    const std::lock_guard guard(loaded.lock);
    auto it = loaded.modules.find(name);
    if (it == loaded.modules.end())
        it = loaded.modules.emplace(name, load(name)).first;
    const Loaded& module = it->second;
    void* address = module.handle ? dlsym(module.handle, symbol) : nullptr;
    if (!address && error)
        *error = module.handle ? std::string(symbol) + " is missing from " + name : module.error;
    return address;
}

}  // namespace platform
