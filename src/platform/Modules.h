#pragma once

#include <string>

// The sound and HTTP code live in modules of their own (brinmor_sound,
// brinmor_http) that the program loads when it first needs them: SDL2_mixer and
// libcurl bring some seventy shared libraries (audio back-ends, codecs, TLS,
// Kerberos, LDAP) that the idle screen never uses, and loading them at start
// would cost time before the first paint and memory for the whole run.
//
// A module is looked for beside the executable (the build folder) and then in
// the folder the install puts it in, relative to the executable.
namespace platform {

// The address of `symbol` in the module `name` (e.g. "brinmor_sound"), loading the
// module on first use; nullptr when it cannot be loaded, and then `error` says
// why. Thread-safe; a module stays loaded for the rest of the run.
void* ModuleSymbol(const char* name, const char* symbol, std::string* error = nullptr);

}  // namespace platform
