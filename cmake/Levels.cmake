# The levels and what keeps them apart. Each level is a library of its own
# that links only the level below it:
# tarvelin_toolkit <- tarvelin_document <- tarvelin_export <- tarvelin_ui.
# A lower level cannot come to depend on a higher one: including a higher
# level's header fails to compile, and calling into a higher level fails to
# link.

# tarvelin_level(<target> <folder>): the library <target> holds the level in
# <folder>. Headers are named by their level's folder ("document/MyItem.h").
# The level's include root in the build folder, levels/<folder>/, holds only
# <folder>, a link to the level's sources, and is PUBLIC: a target sees the
# headers of the levels it links, and no others, so the compiler finds no file
# for an include of a higher level's header and says so.
#
# A quoted include is looked up beside the including file before any include
# root, where "ui/Unit1.h" finds nothing but "../ui/Unit1.h" would reach every
# level, as would an absolute path: the build fails on either, naming the line.
function(tarvelin_level target folder)
    set(root ${PROJECT_BINARY_DIR}/levels/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PRIVATE tarvelin_warnings)

    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
                                        ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/level_includes.sh ${sources}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${PROJECT_SOURCE_DIR}/cmake/level_includes.sh ${sources}
        COMMENT "Checking the includes of ${folder}/"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
endfunction()

# tarvelin_level_link_check(<target>): links every object of a level below the
# top with what the level itself links, and nothing above it, into a program
# that is never run. The tests link only the objects they use; this links
# them all, so a call into a higher level fails the build wherever it is.
function(tarvelin_level_link_check target)
    add_executable(${target}_links ${PROJECT_SOURCE_DIR}/cmake/level_links.cpp)
    set_target_properties(${target}_links PROPERTIES AUTOMOC OFF)
    target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>"
                                                  tarvelin_warnings)
endfunction()
