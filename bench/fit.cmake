# Calculate CHN with the solvent fit over 11, 30 and 200 solvents, the search that parses each
# composition once against the one that parses at every visit, and the solvate advisor over the
# same rows, with the peak heap of each.
add_executable(fit_bench ${CMAKE_CURRENT_LIST_DIR}/fit_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/heap_counter.cpp)
target_link_libraries(fit_bench PRIVATE zelmora_fit benchmark::benchmark)
