# The remake's music: the General MIDI SoundFont that the program finds beside itself as
# "nrv-music.sf2", a link made by the build to Debian's packaged one (timgm6mb-soundfont) or to
# the file ZV_NRV_SOUNDFONT names. Without either the build goes on and the remake plays silent.

find_file(ZV_NRV_SOUNDFONT NAMES TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH
  DOC "The General MIDI SoundFont 2 file that the build links beside the program as nrv-music.sf2")

if(ZV_NRV_SOUNDFONT)
  # Made on every build, so that a link removed by hand comes back; a file of the user's own in
  # its place is never touched.
  add_custom_target(zv_nrv_soundfont ALL
    COMMAND "${CMAKE_COMMAND}" "-DSOUNDFONT=${ZV_NRV_SOUNDFONT}"
            "-DLINK=$<TARGET_FILE_DIR:zerovane>/nrv-music.sf2"
            -P "${CMAKE_CURRENT_LIST_DIR}/link_nrv_soundfont.cmake"
    VERBATIM)
  add_dependencies(zerovane zv_nrv_soundfont)
else()
  message(STATUS "No General MIDI SoundFont found (install timgm6mb-soundfont, or configure with "
                 "-DZV_NRV_SOUNDFONT=<file.sf2>): the remake will play without music")
endif()
