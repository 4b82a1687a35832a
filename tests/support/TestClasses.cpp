// The main() of a program that holds several Qt Test classes (TestClasses.h): the first argument
// names the class to run.

#include "support/TestClasses.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, test_classes::Run>& classes()
{
    static std::map<std::string, test_classes::Run> added;
    return added;
}

} // namespace

bool test_classes::add(const char* name, Run run)
{
    classes().emplace(name, run);
    return true;
}

int main(int argc, char* argv[])
{
    const auto found = argc >= 2 ? classes().find(argv[1]) : classes().end();
    if (found == classes().end()) {
        std::fprintf(stderr, "Usage: %s TESTCLASS [Qt Test arguments...], TESTCLASS one of:\n", argv[0]);
        for (const auto& [name, run] : classes())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The class's run sees the program's name and the arguments after the class's.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
