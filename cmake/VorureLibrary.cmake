# Each subsystem folder is one static library. Code includes headers by folder
# ("settings/appearance.h"), so the project's root is every library's include root. PUBLIC names
# what the library's headers need, PRIVATE what only its sources do.
function(vorure_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} vorure_warnings)
endfunction()
