#pragma once

// GCC 12 at -O3 warns that the copy inside "text" + std::string may overlap
// itself (-Wrestrict, with sizes near 2^63): the two buffers are distinct. It is
// GCC bug 105651, a false positive. The statement GCC names goes between these
// two, so that the warning stays on for everything else; other compilers know
// no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#define BRINMOR_GCC_BUG_105651_BEGIN _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define BRINMOR_GCC_BUG_105651_END _Pragma("GCC diagnostic pop")
#else
#define BRINMOR_GCC_BUG_105651_BEGIN
#define BRINMOR_GCC_BUG_105651_END
#endif
