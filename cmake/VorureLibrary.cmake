# The program's own code is compiled for size in a release build: it runs for a tiny share of
# a start's instructions (the rest is Qt, fontconfig and the X server's replies), while every
# page of it that a start touches stays mapped all day. The benchmark page has the figures.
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
