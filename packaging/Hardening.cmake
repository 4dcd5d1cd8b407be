# The hardening flags Debian builds its packages with, as dpkg-buildflags gives them for every hardening
# feature: stack protector, fortified calls, format checks, read-only relocations bound at start. The
# optimisation stays the build type's, and the build names its own folders in -ffile-prefix-map.
find_program(TOLVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TOLVANE_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags is missing: run `sudo apt-get install dpkg-dev` first, or configure with "
    "-DTOLVANE_HARDENING=OFF")
endif()

# tolvane_buildflags(VAR FLAGS): VAR is the list dpkg-buildflags gives for FLAGS (CXXFLAGS, LDFLAGS, ...).
function(tolvane_buildflags var flags)
  execute_process(
    COMMAND env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath" "DEB_${flags}_MAINT_STRIP=-g -O2"
      ${TOLVANE_DPKG_BUILDFLAGS} --get ${flags}
    OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(out UNIX_COMMAND "${out}")
  set(${var} ${out} PARENT_SCOPE)
endfunction()

tolvane_buildflags(tolvane_cflags CFLAGS)
tolvane_buildflags(tolvane_cxxflags CXXFLAGS)
tolvane_buildflags(tolvane_cppflags CPPFLAGS)
tolvane_buildflags(tolvane_ldflags LDFLAGS)
add_compile_options("$<$<COMPILE_LANGUAGE:C>:${tolvane_cflags}>" "$<$<COMPILE_LANGUAGE:CXX>:${tolvane_cxxflags}>")
# Fortified calls need the optimiser; without it glibc warns, and warnings are errors here.
add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${tolvane_cppflags}>")
add_link_options(${tolvane_ldflags})
string(JOIN " " tolvane_flags ${tolvane_cxxflags} ${tolvane_cppflags} ${tolvane_ldflags})
message(STATUS "Hardening (dpkg-buildflags): ${tolvane_flags}")
