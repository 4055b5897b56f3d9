# The Windows program file: a GUI program (no console window) that carries
# the icon resources ClientIcon, OpenIcon and ClosedIcon, its version
# resource and wx's manifest. The .ico files are drawn from resources/*.svg at
# build time, with sizes for 100% to 200% scaling (and 256 px for Explorer's
# large views).
find_program(QUENLO_RSVG rsvg-convert REQUIRED)
find_program(QUENLO_MAGICK NAMES convert magick REQUIRED)

set(ico_dir ${CMAKE_BINARY_DIR}/icons)
set(icons "")
# name: the sizes the .ico holds (the first is the one the program loads).
foreach(entry "ClientIcon:32,16,24,48,64,256" "OpenIcon:16,24,32" "ClosedIcon:16,24,32")
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 sizes)
  string(REPLACE "," ";" sizes ${sizes})
  set(svg ${CMAKE_SOURCE_DIR}/resources/${name}.svg)
  set(ico ${ico_dir}/${name}.ico)
  set(pngs "")
  set(commands "")
  foreach(size ${sizes})
    set(png ${ico_dir}/${name}-${size}.png)
    list(APPEND pngs ${png})
    list(APPEND commands COMMAND ${QUENLO_RSVG} -w ${size} -h ${size} -o ${png} ${svg})
  endforeach()
  add_custom_command(
    OUTPUT ${ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ico_dir}
    ${commands}
    COMMAND ${QUENLO_MAGICK} ${pngs} ${ico}
    DEPENDS ${svg}
    COMMENT "Drawing ${name}.ico"
    VERBATIM)
  list(APPEND icons ${ico})
endforeach()

# The version resource (Properties > Details, the task manager's name): the
# numbers of the version and the commit count as the fourth, and the texts.
string(REPLACE "." "," version_numbers ${QUENLO_VERSION})
set(build_number ${QUENLO_COMMIT_COUNT})
if(build_number GREATER 65535)
  set(build_number 65535)
endif()
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/version.rc.in ${ico_dir}/quenlo-version.rc @ONLY)
# The installer's and the zip's names carry the version too
# (tools/windows/build.sh reads it here).
file(WRITE ${CMAKE_BINARY_DIR}/quenlo-version.txt "${QUENLO_FULL_VERSION}\n")

# windres needs wx's resource folder for wx/msw/wx.rc and the manifests.
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --prefix
                OUTPUT_VARIABLE wx_prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB wx_include_dir LIST_DIRECTORIES true ${wx_prefix}/include/wx-3.*)
set(rc ${CMAKE_SOURCE_DIR}/resources/windows/quenlo.rc)
set_source_files_properties(${rc} PROPERTIES
  OBJECT_DEPENDS "${icons};${ico_dir}/quenlo-version.rc"
  INCLUDE_DIRECTORIES "${ico_dir};${wx_include_dir}")
target_sources(quenlo PRIVATE ${rc})
set_target_properties(quenlo PROPERTIES WIN32_EXECUTABLE ON)
