# The kinds of thing that the project delivers.

# Makes a program, library or plug-in export the version that mvwGetFileVersion reads.
function(movra_set_file_version target version)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.c)
    file(CONFIGURE OUTPUT ${source} CONTENT
         "__attribute__((visibility(\"default\"))) const char MVFILEVERSION[] = \"${version}\";\n")
    # Every module defines this name, which the address sanitizer would take for a clash.
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
    target_sources(${target} PRIVATE ${source})
endfunction()

# movra_add_program(<name> <source>...): a program that carries the project's version.
function(movra_add_program name)
    add_executable(${name} ${ARGN})
    movra_set_file_version(${name} ${PROJECT_VERSION})
    target_link_options(${name} PRIVATE LINKER:--export-dynamic-symbol=MVFILEVERSION)
    if(MOVRA_SANITIZERS)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.c)
    endif()
endfunction()

# movra_add_shared_library(<name> <source>...): a library that lies beside the program.
function(movra_add_shared_library name)
    add_library(${name} SHARED ${ARGN})
    movra_set_file_version(${name} ${PROJECT_VERSION})
endfunction()

# movra_add_plug_in(<name>.<mpi|mpm|mpf|mpd> [VERSION <a.b.c>] [FOLDER <output folder>]
#                   SOURCES <source>... [LIBRARIES <library>...])
# The target is called <name>; the file goes to bin/PlugIn unless FOLDER says otherwise.
function(movra_add_plug_in file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "VERSION;FOLDER" "SOURCES;LIBRARIES")
    cmake_path(GET file STEM name)
    cmake_path(GET file EXTENSION extension)
    if(NOT arg_FOLDER)
        set(arg_FOLDER ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/PlugIn)
        add_dependencies(movra_plug_ins ${name})
    endif()

    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX ${extension} LIBRARY_OUTPUT_DIRECTORY ${arg_FOLDER})
    target_link_libraries(${name} PRIVATE movra_plug_in_skeleton ${arg_LIBRARIES})
    if(arg_VERSION)
        movra_set_file_version(${name} ${arg_VERSION})
    endif()
endfunction()

# Every plug-in that ships; whatever loads them at run time depends on this.
add_custom_target(movra_plug_ins)
