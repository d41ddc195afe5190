# Calculate Mass on real formulas, fast and plain in one run (ratios from the same machine
# state), with the peak heap of each benchmark.
add_executable(isotope_bench ${CMAKE_CURRENT_LIST_DIR}/isotope_bench.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/heap_counter.cpp)
target_link_libraries(isotope_bench PRIVATE zelmora_isotope zelmora_isotope_reference
                      benchmark::benchmark)
