// The sanitizers' defaults for every fuzz target. AddressSanitizer keeps freed memory in a
// quarantine to catch its later use; at its default of 256 MB a target's memory grows to half
// the limit a campaign runs under within minutes. 32 MB still holds the last thousands of
// blocks freed, and freed pages go back to the system, so that a target runs under 200 MB.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32:allocator_release_to_os_interval_ms=1000";
}
