# One INTERFACE target carries the language level, warnings and hardening flags; every target
# of the project links it.
add_library(kelmora_common INTERFACE)
target_compile_features(kelmora_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)

target_include_directories(kelmora_common INTERFACE ${PROJECT_SOURCE_DIR}/src)

if(MSVC)
  target_compile_options(kelmora_common INTERFACE /W4 /utf-8 /permissive-)
  if(KELMORA_WERROR)
    target_compile_options(kelmora_common INTERFACE /WX)
  endif()
else()
  target_compile_options(kelmora_common INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    -Wimplicit-fallthrough -fstack-protector-strong)
  if(KELMORA_WERROR)
    target_compile_options(kelmora_common INTERFACE -Werror)
    # GCC 12 reports -Wrestrict inside libstdc++ where an optimised build (Release) inlines a
    # std::string concatenation (operator+), although no overlap can happen there: GCC bugs
    # 105329 and 105651. The warning still shows; it only does not fail the build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(kelmora_common INTERFACE -Wno-error=restrict)
    endif()
  endif()
  target_compile_definitions(kelmora_common INTERFACE _GLIBCXX_ASSERTIONS
    $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  # mingw-w64 keeps the stack protector's and the fortified calls' checks in libssp, which the
  # compiler links when the link step too is told of the protector.
  if(MINGW)
    target_link_options(kelmora_common INTERFACE -fstack-protector-strong)
  endif()
endif()

# The Windows headers as the platform layer uses them, with either compiler: no min/max macros,
# no winsock.h inside windows.h (winsock2.h is the one used), Windows 10's API as of 1703 (the
# TCP acknowledgement query; entrega_tcp_win32.cpp falls back where the system lacks it).
if(WIN32)
  target_compile_definitions(kelmora_common INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN
                                                       _WIN32_WINNT=0x0A00 NTDDI_VERSION=0x0A000003)
endif()

if(KELMORA_SANITIZE)
  target_compile_options(kelmora_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kelmora_common INTERFACE -fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(kelmora_common INTERFACE
      -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizer_ignorelist.txt)
  endif()
endif()

if(WIN32)
  set(KELMORA_PLATFORM_SUFFIX win32)
else()
  set(KELMORA_PLATFORM_SUFFIX posix)
endif()

# kelmora_library(name SOURCES ... DEPENDS ...): one static library per layer of src/. A layer
# names only the layers below it in DEPENDS, so an upward use fails at link time.
function(kelmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kelmora_common ${ARG_DEPENDS} PRIVATE ${ARG_SYSTEM_LIBS})
endfunction()
