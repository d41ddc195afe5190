# The isotope pattern on real formulas, in one run (ratios from the same machine state): the
# whole command, the pattern alone, IsoSpec's threshold mode as the library a user would pick
# instead, and a plain nucleon-bin convolution as the floor, with the peak heap of each.
# IsoSpec (libisospec++-dev), which the engine uses for the fine structure, is called here
# directly as the baseline.
find_library(ZELMORA_ISOSPEC_LIBRARY IsoSpec++ REQUIRED)
find_path(ZELMORA_ISOSPEC_INCLUDE IsoSpec++/isoSpec++.h REQUIRED)
add_executable(isotope_bench ${CMAKE_CURRENT_LIST_DIR}/isotope_bench.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/heap_counter.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/shipped_table.cpp)
target_include_directories(isotope_bench PRIVATE ${ZELMORA_ISOSPEC_INCLUDE})
target_link_libraries(isotope_bench PRIVATE zelmora_isotope ${ZELMORA_ISOSPEC_LIBRARY}
                      benchmark::benchmark)
