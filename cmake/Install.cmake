# The program folder: both executables side by side with "Config.ini", "Firmware" and "file".
set(PROGRAM_DIR .)
install(TARGETS editor updater RUNTIME DESTINATION ${PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/resources/Config.ini DESTINATION ${PROGRAM_DIR})
install(DIRECTORY DESTINATION ${PROGRAM_DIR}/Firmware)
install(DIRECTORY DESTINATION ${PROGRAM_DIR}/file)
install(FILES ${CMAKE_SOURCE_DIR}/resources/font/SourceHanSansCN-Regular_0.otf
              ${CMAKE_SOURCE_DIR}/resources/font/SourceHanSansCN-Regular_0.LICENSE
        DESTINATION ${PROGRAM_DIR}/font)
