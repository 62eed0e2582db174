# ostrel_artwork(TARGET SVG_DIR OUT_DIR [EDGES share]): renders every SVG of
# SVG_DIR with rsvg-convert and converts it with picture-convert into
# OUT_DIR/<name>.bmp, as a target built with everything else. Sources named
# *_mask.svg become masks (alpha in the low five bits); the others become
# pictures whose soft edges are premultiplied for the blend share EDGES
# (none, quarter, half or three-quarter; default half). See docs/artwork.md.

find_program(OSTREL_RSVG_CONVERT rsvg-convert)

function(ostrel_artwork target svg_dir out_dir)
    cmake_parse_arguments(ARG "" "EDGES" "" ${ARGN})
    if(NOT ARG_EDGES)
        set(ARG_EDGES half)
    endif()
    if(NOT OSTREL_RSVG_CONVERT)
        message(FATAL_ERROR "rsvg-convert (librsvg2-bin) is needed to build the artwork")
    endif()
    file(GLOB svgs CONFIGURE_DEPENDS ${svg_dir}/*.svg)
    set(outputs)
    foreach(svg ${svgs})
        get_filename_component(name ${svg} NAME_WE)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/${target}_png/${name}.png)
        set(bmp ${out_dir}/${name}.bmp)
        if(name MATCHES "_mask$")
            set(mode --mask)
        else()
            set(mode --edges ${ARG_EDGES})
        endif()
        add_custom_command(OUTPUT ${bmp}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}_png
                    ${out_dir}
            COMMAND ${OSTREL_RSVG_CONVERT} -o ${png} ${svg}
            COMMAND picture-convert ${mode} ${png} ${bmp}
            DEPENDS ${svg} picture-convert
            COMMENT "Artwork ${name}.bmp"
            VERBATIM)
        list(APPEND outputs ${bmp})
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
