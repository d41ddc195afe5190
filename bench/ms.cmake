# Mass spectrometry on top of the isotope pattern: profiles at a resolving power, and an ion's
# pattern beside the neutral molecule's, in one run.
add_executable(ms_bench ${CMAKE_CURRENT_LIST_DIR}/ms_bench.cpp
                        ${CMAKE_CURRENT_LIST_DIR}/shipped_table.cpp)
target_link_libraries(ms_bench PRIVATE zelmora_isotope benchmark::benchmark)
