#pragma once
// zelmora-cli chn FORMULA [-C TEXT] [-H TEXT] [-N TEXT] [--table FILE]
//                 [--solvents NAMES] [--add NAME=FORMULA]...
int RunChnCommand(int argc, char** argv);
extern const char* const kChnUsage;
