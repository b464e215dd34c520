# Builds the asset pack (library.pack and its atlas pages) from the symbol library and the
# SVG art with tools/assetc. Re-runs when any .lib or .svg file changes, is added or removed.
set(NEST_LIBRARY_DIR ${CMAKE_CURRENT_LIST_DIR})
set(NEST_ART_DIR ${CMAKE_SOURCE_DIR}/assets/art)
file(GLOB_RECURSE NEST_LIBRARY_SOURCES CONFIGURE_DEPENDS
  ${NEST_LIBRARY_DIR}/*.lib ${NEST_ART_DIR}/*.svg)
add_custom_command(
  OUTPUT ${NEST_ASSET_DIR}/library.pack
  COMMAND assetc --library ${NEST_LIBRARY_DIR} --art ${NEST_ART_DIR} --out ${NEST_ASSET_DIR}
          --scale ${NEST_ATLAS_SCALE} --cache ${CMAKE_BINARY_DIR}/assetc-cache
  DEPENDS assetc ${NEST_LIBRARY_SOURCES}
  COMMENT "Compiling the symbol library and art into the asset pack"
  VERBATIM)
add_custom_target(nest_library_pack DEPENDS ${NEST_ASSET_DIR}/library.pack)
add_dependencies(nest_pack nest_library_pack)
