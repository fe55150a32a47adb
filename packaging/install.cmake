# Installing: the program in bin/, its device modules in lib/tempolan/ (where it looks for
# them, beside ../lib/tempolan/ of the executable), its click sounds in share/tempolan/, and
# the desktop entry, AppStream metainfo, icons and man page where the desktop finds them.
# The help texts and pictures are compiled into the program.
set(TEMPOLAN_DESKTOP_ID org.tempolan.TempolanPro)

install(TARGETS tempolan RUNTIME DESTINATION bin)
install(TARGETS tempolan_midi_module tempolan_sound_module LIBRARY DESTINATION lib/tempolan)
install(FILES ${CMAKE_BINARY_DIR}/bin/a.wav ${CMAKE_BINARY_DIR}/bin/b.wav
        DESTINATION share/tempolan)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${TEMPOLAN_DESKTOP_ID}.desktop
        DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/${TEMPOLAN_DESKTOP_ID}.metainfo.xml
        DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/icons DESTINATION share)

# The man page and the Debian changelog go in compressed, as Debian installs them.
set(man_gz ${CMAKE_BINARY_DIR}/share/man/man1/tempolan.1.gz)
set(changelog_gz ${CMAKE_BINARY_DIR}/share/doc/tempolan/changelog.Debian.gz)
add_custom_command(OUTPUT ${man_gz} ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/doc/tempolan
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/resources/tempolan.1 > ${man_gz}
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/tempolan.1 ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the man page and the changelog")
add_custom_target(compressed_docs ALL DEPENDS ${man_gz} ${changelog_gz})
install(FILES ${man_gz} DESTINATION share/man/man1)
install(FILES ${changelog_gz} ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION share/doc/tempolan)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION share/lintian/overrides RENAME tempolan)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tempolan)
set(CPACK_PACKAGE_VENDOR "The Tempolan Pro developers")
set(CPACK_PACKAGE_CONTACT "The Tempolan Pro developers <${TEMPOLAN_CONTACT}>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tempo and echo delay calculator with metronome and MIDI tools")
# The first line of the package's description is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Tempolan Pro turns a tempo into the delay time that makes an echo repeat in
time with the music, for any note value, dotted or triplet, in any time
signature, and turns a typed delay time back into a tempo, with an echo grid.

Around the calculator it offers a metronome that clicks through MIDI, sound
files or the beep; MIDI setup and routing over the ALSA sequencer or JACK;
Chord Cue, which names the chord held on a MIDI keyboard; a Virtual Guitar;
a sample calculator; tap tempo; song length; bars per minute; a stopwatch;
built-in help; and a printed chart of the current figures.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/without_ldconfig.cmake)
include(CPack)
