# quenlo_area(NAME [UI_DEPS libs...]) builds the two libraries of an area:
#   NAME_core: toolkit-free sources listed in core-sources.txt,
#   NAME_ui:   the wx windows and socket glue listed in ui-sources.txt.
# Sources that only build on one system are listed in core-sources-<system>.txt
# and ui-sources-<system>.txt beside them (<system> is linux or windows).
# Either list may be missing; an area without sources of a kind gets an interface library instead, so
# that others can link it all the same.
function(quenlo_area name)
  cmake_parse_arguments(ARG "" "" "UI_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(core "")
  set(ui "")
  if(WIN32)
    set(system windows)
  else()
    set(system linux)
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

  if(core)
    add_library(${name}_core STATIC ${core})
    target_include_directories(${name}_core PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_core PUBLIC app_core)
  else()
    add_library(${name}_core INTERFACE)
    target_include_directories(${name}_core INTERFACE ${CMAKE_SOURCE_DIR})
  endif()

  if(ui)
    add_library(${name}_ui STATIC ${ui})
    target_include_directories(${name}_ui PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name}_ui PUBLIC ${name}_core app_core ${wxWidgets_LIBRARIES} ${ARG_UI_DEPS})
  else()
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name}_core ${ARG_UI_DEPS})
  endif()
endfunction()
