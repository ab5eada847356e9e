# The program's own code is compiled for size in a release build. It runs for well under 1 % of
# the instructions of a start (callgrind: 0.14 million of 87 million, the rest is Qt, fontconfig
# and the X server's replies) and for a few thousand a minute after it, while every part of it a
# start touches stays mapped all day, 64 KB at a time: at -O3 that was the whole of its 400 KB,
# compiled for size it is 190 KB.
add_library(vorure_compact INTERFACE)
target_compile_options(vorure_compact INTERFACE $<$<CONFIG:Release>:-Os>)

# Each subsystem folder is one static library. Code includes headers by folder
# ("settings/appearance.h"), so the project's root is every library's include root. PUBLIC names
# what the library's headers need, PRIVATE what only its sources do.
function(vorure_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}
        PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} vorure_warnings vorure_compact)
endfunction()
