# What `cmake --install` puts in place: each program that this tree builds, with its manual page,
# and the README. The demo folder installs the demo set itself.
foreach(program IN LISTS PAGEWALK_PROGRAMS)
  if(NOT TARGET ${program})
    continue()
  endif()
  # A program on a user's PATH without a page would be a program nobody can look up.
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/man/${program}.1.in)
    message(FATAL_ERROR "${program} is installed, but man/${program}.1.in is missing")
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
