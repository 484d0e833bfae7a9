# Later rounds: the round built by matching, and the matcher.
add_library(vandrel_rounds STATIC
    ${CMAKE_CURRENT_LIST_DIR}/rounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/matching.cpp
    ${CMAKE_CURRENT_LIST_DIR}/lookahead.cpp
)
target_include_directories(vandrel_rounds PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vandrel_rounds PUBLIC vandrel_engine)
