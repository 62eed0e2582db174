# Shared build settings: warnings, sanitizers, ccache and the helpers that
# declare libraries and tests.

find_program(OSTREL_CCACHE ccache)
if(OSTREL_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${OSTREL_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${OSTREL_CCACHE})
endif()

add_library(ostrel_options INTERFACE)
target_compile_options(ostrel_options INTERFACE -Wall -Wextra)
if(OSTREL_SANITIZE)
    target_compile_options(ostrel_options INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(ostrel_options INTERFACE -fsanitize=address,undefined)
endif()
if(OSTREL_FUZZ)
    # The fuzz targets steer by the coverage of the libraries they link; the
    # tests and programs of a build that holds both stay uninstrumented.
    # In a Debug build the libraries still compile at -O1: the fuzz targets
    # run as many inputs in their short time as an optimised build's, and
    # the tests, which spend their time in the libraries, run at twice the
    # speed, for less than that in compile time.
    set(library $<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>)
    target_compile_options(ostrel_options INTERFACE -fsanitize=address,undefined
        $<${library}:-fsanitize=fuzzer-no-link> $<$<AND:${library},$<CONFIG:Debug>>:-O1>)
    target_link_options(ostrel_options INTERFACE -fsanitize=address,undefined)
endif()

# ostrel_unity_by_folder(TARGET): the target's sources of one folder compile
# as one unit. They share their headers, whose parsing and inline code are
# most of a file's build time. Sources whose file-local names clash with a
# neighbour's carry SKIP_UNITY_BUILD_INCLUSION in their folder's CMakeLists.
function(ostrel_unity_by_folder target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
        get_filename_component(source ${source} ABSOLUTE)
        get_filename_component(folder ${source} DIRECTORY)
        file(RELATIVE_PATH group ${PROJECT_SOURCE_DIR} ${folder})
        string(MAKE_C_IDENTIFIER "${group}" group)
        set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group})
    endforeach()
endfunction()

# ostrel_library(NAME [SUBDIRS ...] [DEPS ...] [PRIVATE_DEPS ...]): one static
# library per module, built from every source file of its folder and of the
# subfolders named.
function(ostrel_library name)
    cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;PRIVATE_DEPS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(subdir ${ARG_SUBDIRS})
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${subdir}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ostrel_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    ostrel_unity_by_folder(${name})
endfunction()

# ostrel_tests(NAME DEPS ... [SERIAL FILTER]): one GoogleTest executable built
# from every *_test.cpp of the current folder and its subfolders, registered
# with CTest. Tests matching the GoogleTest FILTER after SERIAL run alone:
# flows of several programs whose steps race a busy machine.
function(ostrel_tests name)
    cmake_parse_arguments(ARG "" "SERIAL" "" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    add_executable(${name} ${sources})
    # The helpers in the anonymous namespaces of one folder's tests need
    # distinct names.
    ostrel_unity_by_folder(${name})
    # GCC warns of a fixture in an anonymous namespace once it comes from an
    # included file, as every test does in a unit.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} ostrel_test_support
        GTest::gtest_main GTest::gmock)
    if(ARG_SERIAL)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${ARG_SERIAL}"
            PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_FILTER "${ARG_SERIAL}"
            PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" RUN_SERIAL TRUE)
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
endfunction()
