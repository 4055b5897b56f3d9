# The program's version, from one place: the project version (the numbers
# players and packages compare) and, for a build from a git checkout, the
# commits since the first one and the commit itself, as in
# 0.2.0+210.g1a2b3c4. Debian orders such versions upward commit by commit, so
# a newer build's package replaces an older one. The release date is the
# commit's date, so that the same commit always gives the same files.
#
# Sets QUENLO_VERSION (0.2.0), QUENLO_FULL_VERSION, QUENLO_COMMIT_COUNT (0
# without git), QUENLO_RELEASE_DATE (YYYY-MM-DD), QUENLO_RELEASE_TIME_RFC2822
# (for the package's changelog) and QUENLO_COPYRIGHT.
# A new commit or a checkout configures the build again.
set(QUENLO_VERSION ${PROJECT_VERSION})
set(QUENLO_FULL_VERSION ${PROJECT_VERSION})
set(QUENLO_COMMIT_COUNT 0)
set(QUENLO_COPYRIGHT "Copyright (c) 2026-2027 The Quenlo developers")
# Without git (a source tarball) the date comes from SOURCE_DATE_EPOCH when
# it is set, otherwise from the clock.
string(TIMESTAMP QUENLO_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP QUENLO_RELEASE_TIME_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE count RESULT_VARIABLE count_rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                          ${GIT_EXECUTABLE} log -1 --format=%h%n%cs%n%cd --abbrev=7
                          "--date=format:%a, %d %b %Y %H:%M:%S %z" HEAD
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE head RESULT_VARIABLE head_rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(count_rc EQUAL 0 AND head_rc EQUAL 0 AND count MATCHES "^[0-9]+$")
    string(REPLACE "\n" ";" head "${head}")
    list(GET head 0 hash)
    list(GET head 1 date)
    list(GET head 2 QUENLO_RELEASE_TIME_RFC2822)
    set(QUENLO_COMMIT_COUNT ${count})
    set(QUENLO_FULL_VERSION "${PROJECT_VERSION}+${count}.g${hash}")
    set(QUENLO_RELEASE_DATE ${date})
    # Configure again when HEAD moves: the files that name HEAD and its branch.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path HEAD
                            --git-path packed-refs
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE watch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(ref)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${ref}
                      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                      OUTPUT_VARIABLE ref_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      string(APPEND watch "\n${ref_file}")
    endif()
    string(REPLACE "\n" ";" watch "${watch}")
    foreach(file ${watch})
      if(EXISTS ${file})
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      endif()
    endforeach()
  endif()
endif()
message(STATUS "Quenlo ${QUENLO_FULL_VERSION} (${QUENLO_RELEASE_DATE})")
