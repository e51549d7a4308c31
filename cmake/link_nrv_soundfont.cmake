# Run by the build (cmake -P): LINK becomes a symbolic link to SOUNDFONT, unless something other
# than a link already stands there (a SoundFont the user put beside the program stays).

if(IS_SYMLINK "${LINK}")
  file(READ_SYMLINK "${LINK}" current)
  if(current STREQUAL SOUNDFONT)
    return()
  endif()
  file(REMOVE "${LINK}")
elseif(EXISTS "${LINK}")
  return()
endif()
file(CREATE_LINK "${SOUNDFONT}" "${LINK}" RESULT failed SYMBOLIC)
if(failed)
  message(WARNING "Cannot link ${LINK} to ${SOUNDFONT}: ${failed}; the remake will play without music")
endif()
