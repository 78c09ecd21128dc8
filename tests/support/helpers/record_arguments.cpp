// A program for tests that start programs: it writes its arguments, one a line, to the file that
// OMBREL_RECORD_FILE names. The lines go to a file beside it first, which is then renamed, so a
// test never reads half a record.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const char* record = std::getenv("OMBREL_RECORD_FILE");
    if (!record || !*record)
        return 2;
    const std::string partial = std::string(record) + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        if (!out)
            return 1;
    }
    return std::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
