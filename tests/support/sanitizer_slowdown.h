#pragma once
// How many times slower a sanitizer build runs, and how much more memory it holds: the hang
// and runaway guards of the tests scale their bounds by it, so that a loaded machine never
// fails them while a hang still does.

#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kSanitizerSlowdown = 10.0;
inline constexpr long kSanitizerRssKb = 128L * 1024L;  // shadow memory and quarantine
#else
inline constexpr double kSanitizerSlowdown = 1.0;
inline constexpr long kSanitizerRssKb = 0;
#endif
