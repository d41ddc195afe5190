#pragma once
// zelmora-cli mass FORMULA [--threshold TEXT] [--no-combine] [--csv] [--table FILE]
int RunMassCommand(int argc, char** argv);
extern const char* const kMassUsage;
