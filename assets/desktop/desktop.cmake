# What `make install` puts beside the program, by the freedesktop conventions: the asset
# pack under share/nestmum2 (where the installed program looks for it), the menu entry, the
# icon in the hicolor theme at every size menus ask for, and the software-centre description.
set(NEST_APP_ID games.nestmum2.WelcomeBaby)
set(NEST_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/art/icon/nestmum2.svg)
set(NEST_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
find_program(NEST_RSVG rsvg-convert REQUIRED)

set(nest_icon_files)
foreach(size 48 64 128 256 512)
  set(png ${NEST_ICON_DIR}/${size}x${size}/${NEST_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NEST_ICON_DIR}/${size}x${size}
    COMMAND ${NEST_RSVG} --width ${size} --height ${size} --output ${png} ${NEST_ICON_SVG}
    DEPENDS ${NEST_ICON_SVG} VERBATIM)
  list(APPEND nest_icon_files ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(nest_icons ALL DEPENDS ${nest_icon_files})
install(FILES ${NEST_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME ${NEST_APP_ID}.svg)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${NEST_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${NEST_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${NEST_ASSET_DIR}/ DESTINATION share/nestmum2
  FILES_MATCHING PATTERN "*.pack" PATTERN "*.png" PATTERN "*.webp"
  PATTERN "CMakeFiles" EXCLUDE)
