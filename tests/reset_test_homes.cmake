# Makes the home folders of the test binaries afresh before a run of the tests: HOMES/<binary>
# for each of the comma-separated BINARIES, empty, with its data, settings and cache folders and
# a runtime folder that only the user may enter, as programs expect of XDG_RUNTIME_DIR.
file(REMOVE_RECURSE "${HOMES}")
string(REPLACE "," ";" binaries "${BINARIES}")
foreach(binary IN LISTS binaries)
  foreach(folder data config cache runtime)
    file(MAKE_DIRECTORY "${HOMES}/${binary}/${folder}")
  endforeach()
  file(CHMOD "${HOMES}/${binary}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
