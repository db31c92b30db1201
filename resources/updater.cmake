# The updater's resources: two sheets, its font and six pictures rendered from SVG sources.
# Everything is laid out under one build folder next to a copy of updater.qrc, then compiled.

set(upd_out ${CMAKE_CURRENT_BINARY_DIR}/updater_res)
set(upd_deps)
foreach(spec "bg.jpg 400 200" "warningbg.png 92 92" "exit.png 28 28" "open.png 64 64"
             "load.png 220 66" "ok.png 220 66")
  separate_arguments(spec)
  list(GET spec 0 pic)
  list(GET spec 1 w)
  list(GET spec 2 h)
  get_filename_component(stem ${pic} NAME_WE)
  set(svg ${CMAKE_CURRENT_SOURCE_DIR}/updater/img/${stem}.svg)
  add_custom_command(OUTPUT ${upd_out}/resource/img/${pic}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${upd_out}/resource/img
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:svg2img> ${svg} ${upd_out}/resource/img/${pic} ${w} ${h}
    DEPENDS svg2img ${svg}
    VERBATIM)
  list(APPEND upd_deps ${upd_out}/resource/img/${pic})
endforeach()

foreach(f updater/mainwindow.qss updater/mymessagebox.qss font/SourceHanSansCN-Regular_0.otf)
  get_filename_component(name ${f} NAME)
  if(f MATCHES "^font/")
    set(dest ${upd_out}/font/${name})
  else()
    set(dest ${upd_out}/${name})
  endif()
  add_custom_command(OUTPUT ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${f} ${dest}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${f}
    VERBATIM)
  list(APPEND upd_deps ${dest})
endforeach()

add_custom_command(OUTPUT ${upd_out}/qrc_updater.cpp
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/updater.qrc ${upd_out}/updater.qrc
  COMMAND Qt5::rcc --name updater -o ${upd_out}/qrc_updater.cpp ${upd_out}/updater.qrc
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/updater.qrc ${upd_deps}
  WORKING_DIRECTORY ${upd_out}
  VERBATIM)
set_source_files_properties(${upd_out}/qrc_updater.cpp PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
target_sources(updater_resources PRIVATE ${upd_out}/qrc_updater.cpp)
