# ostrel_language_files(TARGET SRC_DIR OUT_DIR): compiles every UTF-8
# language source SRC_DIR/<name>.lng.txt with language-compile into the
# UTF-16LE file OUT_DIR/<name>.lng the programs load, as a target built with
# everything else. See docs/languages.md.

function(ostrel_language_files target src_dir out_dir)
    file(GLOB sources CONFIGURE_DEPENDS ${src_dir}/*.lng.txt)
    set(outputs)
    foreach(source ${sources})
        get_filename_component(file_name ${source} NAME)
        string(REGEX REPLACE "\\.lng\\.txt$" "" name "${file_name}")
        set(output ${out_dir}/${name}.lng)
        add_custom_command(OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND language-compile ${source} ${output}
            DEPENDS ${source} language-compile
            COMMENT "Language ${name}.lng"
            VERBATIM)
        list(APPEND outputs ${output})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
