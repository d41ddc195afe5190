# Reading formulas: plain ones beside the same formulas written with charges, isotope labels
# and abbreviations, and a long formula of each kind, in one run.
add_executable(chem_bench ${CMAKE_CURRENT_LIST_DIR}/chem_bench.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/shipped_table.cpp)
target_link_libraries(chem_bench PRIVATE zelmora_chem benchmark::benchmark)
