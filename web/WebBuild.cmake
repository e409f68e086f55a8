# The browser build's toolchain glue, included by the top-level CMakeLists under
# emscripten before any library is defined. Debian's emscripten sees only its own
# sysroot, so this hands it what the desktop build finds on the system:
# - the header-only libraries (GLM, toml++, CLI11, stb) through a folder of links, since
#   adding /usr/include itself would mix glibc's headers into the browser's libc;
# - pkg-config files that stand for the browser's own GL (WebGL 2) and OpenAL, so the
#   engine's CMakeLists find "glesv2", "openal" and "stb" unchanged;
# - Bullet, compiled here from Debian's source package (scripts/web-setup.sh unpacks it
#   into the build folder), behind a FindBullet module of its own.
# No emscripten "port" is used: ports download their sources at build time.

set(TETHER_WEB_DIR ${CMAKE_SOURCE_DIR}/web)

# emcc runs parts of itself on Node.js; Debian keeps Node's modules (acorn among them)
# in /usr/share/nodejs, where a Node.js from elsewhere does not look by itself.
set(TETHER_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Debian's Node.js modules live (emcc needs acorn)")
set(ENV{NODE_PATH} "${TETHER_NODE_PATH}")
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TETHER_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TETHER_NODE_PATH})

# The header-only libraries, by link.
set(_host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${_host_include})
foreach(_dir glm toml++ CLI stb)
  if(NOT EXISTS /usr/include/${_dir})
    message(FATAL_ERROR "/usr/include/${_dir} is missing: run scripts/web-setup.sh")
  endif()
  if(NOT EXISTS ${_host_include}/${_dir})
    file(CREATE_LINK /usr/include/${_dir} ${_host_include}/${_dir} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${_host_include})

# pkg-config answers from this folder only.
set(_pc ${CMAKE_BINARY_DIR}/pkgconfig)
file(MAKE_DIRECTORY ${_pc})
file(WRITE ${_pc}/glesv2.pc "Name: glesv2\nDescription: OpenGL ES 3.0 as the browser's WebGL 2\nVersion: 3.0\nLibs:\nCflags:\n")
file(WRITE ${_pc}/openal.pc "Name: openal\nDescription: emscripten's OpenAL over Web Audio\nVersion: 1.1\nLibs: -lopenal\nCflags:\n")
file(WRITE ${_pc}/stb.pc "Name: stb\nDescription: Debian's stb headers\nVersion: 0\nLibs:\nCflags: -I${_host_include}/stb\n")
set(ENV{PKG_CONFIG_LIBDIR} ${_pc})
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Debian's stb package ships its implementations as a library for the desktop; here the
# one the engine uses (PNG writing, for screenshots) is compiled from the header.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb/stb_image_write.c
     CONTENT "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(web_stb STATIC ${CMAKE_BINARY_DIR}/stb/stb_image_write.c)
target_include_directories(web_stb SYSTEM PRIVATE ${_host_include}/stb)
target_compile_options(web_stb PRIVATE -w)

# Bullet from Debian's source package. Its own "all in one" files list the sources of
# each library; compiling them one by one keeps the build parallel.
set(TETHER_BULLET_SOURCE "" CACHE PATH "Bullet's unpacked source (default: the newest bullet-* under <build>/bullet-src)")
if(NOT TETHER_BULLET_SOURCE)
  file(GLOB _bullet_roots LIST_DIRECTORIES true ${CMAKE_BINARY_DIR}/bullet-src/bullet-*)
  list(FILTER _bullet_roots INCLUDE REGEX "/bullet-[^/]*$")
  foreach(_root ${_bullet_roots})
    if(IS_DIRECTORY ${_root}/src/LinearMath)
      set(TETHER_BULLET_SOURCE ${_root})
    endif()
  endforeach()
endif()
if(NOT TETHER_BULLET_SOURCE OR NOT IS_DIRECTORY ${TETHER_BULLET_SOURCE}/src/LinearMath)
  message(FATAL_ERROR "Bullet's source is missing: run scripts/web-setup.sh ${CMAKE_BINARY_DIR}")
endif()
set(TETHER_BULLET_INCLUDE ${TETHER_BULLET_SOURCE}/src)

function(tether_bullet_library name unity)
  file(STRINGS ${TETHER_BULLET_INCLUDE}/${unity} _lines REGEX "^#include \"")
  set(_src)
  foreach(_line ${_lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" _file "${_line}")
    list(APPEND _src ${TETHER_BULLET_INCLUDE}/${_file})
  endforeach()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} SYSTEM PUBLIC ${TETHER_BULLET_INCLUDE})
  # Bullet is not ours to clean up: its warnings would bury the game's.
  target_compile_options(${name} PRIVATE -w)
endfunction()
tether_bullet_library(LinearMath btLinearMathAll.cpp)
tether_bullet_library(BulletCollision btBulletCollisionAll.cpp)
tether_bullet_library(BulletDynamics btBulletDynamicsAll.cpp)
target_link_libraries(BulletCollision PUBLIC LinearMath)
target_link_libraries(BulletDynamics PUBLIC BulletCollision)
list(PREPEND CMAKE_MODULE_PATH ${TETHER_WEB_DIR}/cmake)

# Flags every target shares. libc++ 13 has only <experimental/coroutine>, which clang 14
# accepts with a deprecation note that engine/core/Coroutine.h has already answered.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Level files are read without exceptions (a page has no exception catching by default).
add_compile_definitions(TOML_EXCEPTIONS=0)

# A phone downloads every byte of the page: the browser build is optimised for size, and
# its link optimises across every library (Bullet included) and drops what nothing calls.
foreach(_lang C CXX)
  set(CMAKE_${_lang}_FLAGS_RELEASE "-Oz -DNDEBUG")
endforeach()
add_compile_options(-flto)
add_link_options(-flto -Oz)
