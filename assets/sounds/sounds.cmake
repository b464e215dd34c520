# The sound bank: soundgen renders every source here (*.snd) into sounds.pack.
if(TARGET soundgen)
  file(GLOB NEST_SOUND_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.snd)
  add_custom_command(
    OUTPUT ${NEST_ASSET_DIR}/sounds.pack
    COMMAND soundgen --out ${NEST_ASSET_DIR}/sounds.pack --work ${CMAKE_CURRENT_BINARY_DIR}/sounds
            ${NEST_SOUND_SOURCES}
    DEPENDS soundgen ${NEST_SOUND_SOURCES}
    COMMENT "Synthesising the sound bank"
    VERBATIM)
  add_custom_target(nest_sounds DEPENDS ${NEST_ASSET_DIR}/sounds.pack)
  add_dependencies(nest_pack nest_sounds)
endif()
