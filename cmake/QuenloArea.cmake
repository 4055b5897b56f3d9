# quenlo_area(NAME [UI_DEPS libs...]) builds the two libraries of an area:
#   NAME_core: toolkit-free sources listed in core-sources.txt,
#   NAME_ui:   the wx windows and socket glue listed in ui-sources.txt.
# Sources that only build on one system are listed in core-sources-<system>.txt
# and ui-sources-<system>.txt beside them (<system> is linux or windows).
# Either list may be missing; an area without sources of a kind gets an interface library instead, so
# that others can link it all the same. Only NAME_ui sees wx (through quenlo_wx).
#
# Every header of the area is toolkit-free unless it belongs to a ui source (Foo.h beside a listed
# Foo.cpp) or is itself listed in ui-sources.txt (a header-only window helper). The toolkit-free headers
# are each compiled on their own, without wx's include paths, as part of the build (NAME_core_headers):
# a wx include in one of them fails the build just as it does in a core source.
function(quenlo_area name)
  cmake_parse_arguments(ARG "" "" "UI_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(core "")
  set(ui "")
  if(WIN32)
    set(system windows)
    set(other linux)
  else()
    set(system linux)
    set(other windows)
  endif()
  foreach(kind core ui)
    foreach(list ${dir}/${kind}-sources.txt ${dir}/${kind}-sources-${system}.txt)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
      if(EXISTS ${list})
        file(STRINGS ${list} entries REGEX "^[^#].*")
        list(APPEND ${kind} ${entries})
      endif()
    endforeach()
  endforeach()
  # The other system's sources are not built here, nor are their headers checked.
  set(elsewhere "")
  foreach(kind core ui)
    set(list ${dir}/${kind}-sources-${other}.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    if(EXISTS ${list})
      file(STRINGS ${list} entries REGEX "^[^#].*")
      list(APPEND elsewhere ${entries})
    endif()
  endforeach()

  # base/ is the ground floor every other area stands on: its core (bytes,
  # settings records, time, endpoints, files) under every core, its wx helpers
  # under every window library.
  set(base base_core)
  set(base_windows base_ui)
  if(name STREQUAL "base")
    set(base "")
    set(base_windows "")
  endif()

  if(core)
    add_library(${name}_core STATIC ${core})
    target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_core PUBLIC ${base})
  else()
    add_library(${name}_core INTERFACE)
    target_include_directories(${name}_core INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_core INTERFACE ${base})
  endif()

  set(ui_compiled ${ui})
  list(FILTER ui_compiled INCLUDE REGEX "\\.cpp$")
  if(ui_compiled)
    add_library(${name}_ui STATIC ${ui})
    target_include_directories(${name}_ui PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_ui PUBLIC ${name}_core ${base_windows} quenlo_wx ${ARG_UI_DEPS})
  elseif(ui)
    # Only header-only window helpers: nothing to compile, but whoever links
    # the library gets wx with them.
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name}_core ${base_windows} quenlo_wx ${ARG_UI_DEPS})
  else()
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name}_core ${ARG_UI_DEPS})
  endif()

  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.h)
  set(checks "")
  foreach(header ${headers})
    string(REGEX REPLACE "\\.h$" ".cpp" pair ${header})
    if(pair IN_LIST ui OR header IN_LIST ui OR pair IN_LIST elsewhere OR header IN_LIST elsewhere)
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir}/${header})
    set(check ${CMAKE_BINARY_DIR}/core-headers/${rel}.cpp)
    set(text "// ${rel} is toolkit-free: it must compile on its own without wx.\n"
             "// A header that needs wx belongs to a window source or is listed in ui-sources.txt.\n"
             "#include \"${rel}\"\n")
    string(CONCAT text ${text})
    if(EXISTS ${check})
      file(READ ${check} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${check} "${text}")
    endif()
    list(APPEND checks ${check})
  endforeach()
  if(checks)
    add_library(${name}_core_headers OBJECT ${checks})
    target_include_directories(${name}_core_headers PRIVATE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()
