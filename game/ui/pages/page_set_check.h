// The content check's look at every page set a player can meet: each scene of the scene list and
// each template is built (not started) and every PageSet in it is asked for its problems, so a
// transition row that does not read, or names a page or an operation that is not there, fails the
// check with the file, the object and the field.
#pragma once

#include <string>
#include <vector>

namespace kr {
class Engine;
}  // namespace kr

namespace kickramp {

// One line per problem: "file: object /A/B: PageSet field ...: what is wrong".
std::vector<std::string> CheckGamePageSets(kr::Engine& engine);

}  // namespace kickramp
