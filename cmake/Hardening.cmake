# The distribution's hardening for everything built here, as dpkg-buildflags
# gives it to a package that asks for every feature (hardening=+all, which
# adds binding at start-up to Debian 12's defaults): the stack protector,
# fortified C library calls, format checks, read-only relocations bound at
# start-up. Only these flags are taken from it: optimisation and debugging
# information stay the build type's. Position-independent executables are the
# compiler's default on Debian; the package test checks all of it. Without
# dpkg-buildflags, Debian 12's set.
find_program(BRINMOR_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(BRINMOR_DPKG_BUILDFLAGS)

function(brinmor_hardening_flags kind fallback out)
  set(flags "${fallback}")
  if(BRINMOR_DPKG_BUILDFLAGS)
    # The player's own choices (DEB_BUILD_MAINT_OPTIONS) come after ours and win.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}"
              ${BRINMOR_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE given OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(NOT failed)
      set(flags "${given}")
    endif()
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags INCLUDE REGEX
    "^(-[DU]_FORTIFY_SOURCE|-fstack-protector|-fstack-clash-protection|-fcf-protection|-mbranch-protection|-Wformat|-Werror=format-security|-Wl,-z,)")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

brinmor_hardening_flags(CPPFLAGS "-D_FORTIFY_SOURCE=2" brinmor_cppflags)
brinmor_hardening_flags(CXXFLAGS "-fstack-protector-strong -Wformat -Werror=format-security" brinmor_cxxflags)
brinmor_hardening_flags(LDFLAGS "-Wl,-z,relro -Wl,-z,now" brinmor_ldflags)
string(JOIN " " shown ${brinmor_cppflags} ${brinmor_cxxflags} ${brinmor_ldflags})
message(STATUS "Hardening: ${shown}")

# Fortified calls need an optimised build; without one the C library only warns.
foreach(flag IN LISTS brinmor_cppflags)
  add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
endforeach()
add_compile_options(${brinmor_cxxflags})
add_link_options(${brinmor_ldflags})
