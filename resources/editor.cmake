# The editor compiles every resource set of this folder except the updater's own.
file(GLOB editor_qrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
list(REMOVE_ITEM editor_qrcs ${CMAKE_CURRENT_SOURCE_DIR}/updater.qrc)
target_sources(editor_resources PRIVATE ${editor_qrcs})
