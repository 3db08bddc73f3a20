# Sounds: every recipe assets/sounds/<Name>.json is synthesised to a WAV at the common loudness
# and encoded to res/music/<Name>.mp3. Each MP3 is rebuilt only when its recipe or the
# synthesiser changes.
find_program(LAME_EXECUTABLE lame REQUIRED)

file(GLOB SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.json)
set(SOUND_WAV_DIR ${CMAKE_BINARY_DIR}/sounds-wav)
set(SOUND_OUTPUTS)
foreach(recipe IN LISTS SOUND_RECIPES)
  get_filename_component(name "${recipe}" NAME_WE)
  set(wav "${SOUND_WAV_DIR}/${name}.wav")
  set(mp3 "${BUBBLE_RES_DIR}/music/${name}.mp3")
  add_custom_command(OUTPUT "${mp3}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${SOUND_WAV_DIR}" "${BUBBLE_RES_DIR}/music"
    COMMAND $<TARGET_FILE:sound_synth> "${recipe}" "${wav}"
    COMMAND ${LAME_EXECUTABLE} --quiet --noreplaygain -b 128 "${wav}" "${mp3}"
    DEPENDS "${recipe}" sound_synth
    COMMENT "Synthesising music/${name}.mp3"
    VERBATIM)
  list(APPEND SOUND_OUTPUTS "${mp3}")
endforeach()

add_custom_target(res_sounds DEPENDS ${SOUND_OUTPUTS})
add_dependencies(resources res_sounds)
