# The editor compiles every resource set of this folder except the updater's own.
file(GLOB editor_qrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
file(GLOB editor_updater_qrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/updater*.qrc)
if(editor_updater_qrcs)
  list(REMOVE_ITEM editor_qrcs ${editor_updater_qrcs})
endif()
target_sources(editor_resources PRIVATE ${editor_qrcs})

# Pictures: each svg/<path>.svg is rasterised at build time to the resource
# ":/resource/img/<path>.png".
file(GLOB_RECURSE editor_svgs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/svg/*.svg)
set(editor_img_dir ${CMAKE_CURRENT_BINARY_DIR}/editor_img)
set(editor_img_entries "")
foreach(svg ${editor_svgs})
  file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR}/svg ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(png ${editor_img_dir}/${rel_png})
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:svg2img> ${svg} ${png}
    DEPENDS svg2img ${svg}
    COMMENT "Drawing resource/img/${rel_png}"
    VERBATIM)
  string(APPEND editor_img_entries "        <file alias=\"resource/img/${rel_png}\">${png}</file>\n")
endforeach()
set(editor_img_qrc ${CMAKE_CURRENT_BINARY_DIR}/editor_img.qrc)
file(CONFIGURE OUTPUT ${editor_img_qrc} CONTENT
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/\">\n${editor_img_entries}    </qresource>\n</RCC>\n")
qt5_add_resources(editor_img_rcc ${editor_img_qrc})
set_source_files_properties(${editor_img_rcc} PROPERTIES SKIP_AUTOGEN ON)
target_sources(editor_resources PRIVATE ${editor_img_rcc})
