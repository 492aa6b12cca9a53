// ElementReader: typed access to the attributes of one child element of a configuration document,
// with the error that names the document, the element and the attribute when a value is missing
// or does not parse (config_value.h gives the syntax). Element text is never read.
//
// Required reads fail on a missing element, a missing attribute or a bad value. Optional reads
// succeed and leave `out` unchanged when the attribute (or the whole element) is absent, and fail
// only on a bad value. A failed read leaves `out` unchanged, so a value is applied whole or not at
// all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/config/config_error.h"

namespace kickramp {

class ElementReader {
 public:
  // The first child of `parent` named `element` (a null parent reads as an absent element).
  ElementReader(const std::string& file, pugi::xml_node parent, const char* element);

  bool Present() const { return static_cast<bool>(node_); }
  bool Has(const char* attribute) const;
  pugi::xml_node Node() const { return node_; }

  bool Int(const char* attribute, int& out);
  bool Decimal(const char* attribute, float& out);
  bool List(const char* attribute, std::vector<int>& out);
  bool String(const char* attribute, std::string& out);

  bool OptionalInt(const char* attribute, int& out);
  bool OptionalDecimal(const char* attribute, float& out);
  bool OptionalList(const char* attribute, std::vector<int>& out);
  bool OptionalString(const char* attribute, std::string& out);

  // The error of the last failed read. Fail() sets one for checks the caller makes itself.
  const std::optional<ConfigError>& Error() const { return error_; }
  bool Fail(const char* attribute, std::string message);

 private:
  // The attribute's text, or null with the error set when it is required and absent.
  const char* Text(const char* attribute, bool required);

  std::string file_;
  std::string element_;
  pugi::xml_node node_;
  std::optional<ConfigError> error_;
};

}  // namespace kickramp
