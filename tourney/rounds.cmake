# Later rounds: the round built by matching, and the matcher.
add_library(vandrel_rounds STATIC
    ${CMAKE_CURRENT_LIST_DIR}/rounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/matching.cpp
    ${CMAKE_CURRENT_LIST_DIR}/exhaustive.cpp
)
target_include_directories(vandrel_rounds PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vandrel_rounds PUBLIC vandrel_engine)

# Its benchmark (bench/rounds_bench.cpp, bench/rounds_networkx.py): built with the others,
# never run by ctest.
if(VANDREL_BENCHMARKS AND NOT VANDREL_SANITIZE AND NOT EMSCRIPTEN AND NOT WIN32)
    add_executable(vandrel_rounds_bench ${CMAKE_CURRENT_LIST_DIR}/../bench/rounds_bench.cpp)
    target_link_libraries(vandrel_rounds_bench PRIVATE vandrel_rounds)
endif()
