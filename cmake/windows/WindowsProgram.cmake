# The Windows program file: a GUI program (no console window) that carries
# the icon resources ClientIcon, OpenIcon and ClosedIcon and wx's manifest.
# The .ico files are drawn from resources/*.svg at build time.
find_program(QUENLO_RSVG rsvg-convert REQUIRED)
find_program(QUENLO_MAGICK NAMES convert magick REQUIRED)

set(ico_dir ${CMAKE_BINARY_DIR}/icons)
set(icons "")
# name: the sizes the .ico holds (the first is the one the program loads).
foreach(entry "ClientIcon:32,16,48" "OpenIcon:16" "ClosedIcon:16")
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

# windres needs wx's resource folder for wx/msw/wx.rc and the manifests.
execute_process(COMMAND ${wxWidgets_CONFIG_EXECUTABLE} --prefix
                OUTPUT_VARIABLE wx_prefix OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB wx_include_dir LIST_DIRECTORIES true ${wx_prefix}/include/wx-3.*)
set(rc ${CMAKE_SOURCE_DIR}/resources/windows/quenlo.rc)
set_source_files_properties(${rc} PROPERTIES
  OBJECT_DEPENDS "${icons}"
  INCLUDE_DIRECTORIES "${ico_dir};${wx_include_dir}")
target_sources(quenlo PRIVATE ${rc})
set_target_properties(quenlo PROPERTIES WIN32_EXECUTABLE ON)
