#pragma once
// Splits a fuzz input into the texts a command takes, one per line.

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> FuzzLines(const std::uint8_t* data, std::size_t size,
                                          std::size_t maxLines) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' && lines.size() < maxLines) {
      lines.emplace_back();
    } else {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  return lines;
}
