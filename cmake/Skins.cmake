# ostrel_skins(TARGET SRC_DIR OUT_DIR [PICTURES DIR] [DEPENDS TARGETS...]):
# compiles every skin source SRC_DIR/<name>.skin.txt with skin-compile into
# OUT_DIR/<name>.skin, as a target built with everything else. Pictures
# written without their points take them from DIR/<picture>.bmp (default
# OUT_DIR, where the programs look for them); name the target that makes
# those bitmaps in DEPENDS. See docs/skin-format.md.

function(ostrel_skins target src_dir out_dir)
    cmake_parse_arguments(ARG "" "PICTURES" "DEPENDS" ${ARGN})
    if(NOT ARG_PICTURES)
        set(ARG_PICTURES ${out_dir})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${src_dir}/*.skin.txt)
    set(outputs)
    foreach(source ${sources})
        get_filename_component(file_name ${source} NAME)
        string(REGEX REPLACE "\\.skin\\.txt$" "" name "${file_name}")
        set(output ${out_dir}/${name}.skin)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND skin-compile --pictures ${ARG_PICTURES} ${source} ${output}
            DEPENDS ${source} skin-compile ${ARG_DEPENDS}
            COMMENT "Skin ${name}.skin"
            VERBATIM)
        list(APPEND outputs ${output})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
    if(ARG_DEPENDS)
        add_dependencies(${target} ${ARG_DEPENDS})
    endif()
endfunction()
