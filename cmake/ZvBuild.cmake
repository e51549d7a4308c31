# Shared build settings: warnings, sanitizers and the one-library-per-folder helper.

if(ZV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# ThreadSanitizer, for the tests of the parts that run threads of their own; it cannot be
# combined with AddressSanitizer, so it has a build folder of its own.
if(ZV_SANITIZE_THREAD)
  if(ZV_SANITIZE)
    message(FATAL_ERROR "ZV_SANITIZE_THREAD and ZV_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

function(zv_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ZV_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zv_folder_library(<name> [PRIVATE_SDL] [SUBDIRS <folder>...]): a static library of every .cpp
# file in the calling folder and in the listed subfolders (one subfolder per subsystem or half of
# one). Headers are included by their path from src/ or from the project root
# ("port/paths.h", "game/flight/vectors.h", "uq/src/sound/uq_sound.h"). Only folders that may talk
# to SDL get its headers, so a stray SDL include in the game core fails to compile.
function(zv_folder_library name)
  cmake_parse_arguments(ARG "PRIVATE_SDL" "" "SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(subdir ${ARG_SUBDIRS})
    file(GLOB subdir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp")
    list(APPEND sources ${subdir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}")
  if(ARG_PRIVATE_SDL)
    target_link_libraries(${name} PRIVATE SDL2::SDL2)
  endif()
  zv_apply_warnings(${name})
endfunction()
