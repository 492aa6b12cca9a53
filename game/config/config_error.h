// ConfigError: why a read of a configuration document stopped. It names the document by the address
// it came from, the element and the attribute at fault, and what was wrong with them, so that one
// log line is enough to fix the file on the server.
#pragma once

#include <string>

namespace kickramp {

struct ConfigError {
  std::string file;       // the document's address (URL)
  std::string element;    // element name; empty when the document as a whole is at fault
  std::string attribute;  // attribute name; empty when the element is at fault
  std::string message;    // "is missing", "\"2_x\" is not a list of integers joined by \"_\""

  // `file: element "E" attribute "A": message` (the parts that are set).
  std::string Describe() const;
};

}  // namespace kickramp
