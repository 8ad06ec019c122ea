// A stand-in desktop client for the tests that start one: writes how many arguments it got and
// then each on a line to the file that ZEMBRIX_ARGS_PROBE_OUT names, whole or not at all (the
// test polls for the file). A compiled program rather than a script, so that Windows starts it
// too and its C runtime splits the command line as a real client's would.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("ZEMBRIX_ARGS_PROBE_OUT");
  if (out == nullptr || *out == '\0') return 2;
  const std::string temporary = std::string(out) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary);
    file << (argc - 1) << '\n';
    for (int i = 1; i < argc; ++i) file << argv[i] << '\n';
    if (!file) return 1;
  }
  return std::rename(temporary.c_str(), out) == 0 ? 0 : 1;
}
