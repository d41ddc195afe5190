# The formula finder: the decomposition alone beside a brute-force enumeration, the search with
# the rules and with isotope scoring, and the whole program beside its own start-up.
add_executable(formula_bench ${CMAKE_CURRENT_LIST_DIR}/formula_bench.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/shipped_table.cpp)
target_link_libraries(formula_bench PRIVATE zelmora_formula benchmark::benchmark)
add_dependencies(formula_bench zelmora-cli)
