/*
 * Looks up one child element once, in the constructor, and serves typed reads of its attributes. A
 * required read fetches the text through Text, parses it and records a ConfigError on failure; an
 * optional read first checks Has and then uses the required read. A later successful read does not
 * clear the stored error, so Error should be consulted only after a read has returned false.
 */
#include "game/config/element_reader.h"

#include "game/config/config_value.h"

namespace kickramp {

namespace {
std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }
}  // namespace

ElementReader::ElementReader(const std::string& file, pugi::xml_node parent, const char* element)
    : file_(file), element_(element), node_(parent ? parent.child(element) : pugi::xml_node()) {}

// A missing element counts as a missing attribute, which is what lets optional reads succeed on an
// absent element.
bool ElementReader::Has(const char* attribute) const {
  return node_ && static_cast<bool>(node_.attribute(attribute));
}

// Returns false in every case, so a read can record the error and report failure in one statement.
bool ElementReader::Fail(const char* attribute, std::string message) {
  error_ = ConfigError{file_, element_, attribute ? attribute : "", std::move(message)};
  return false;
}

// The returned pointer belongs to the XML document and must not outlive it or a change to the
// attribute.
const char* ElementReader::Text(const char* attribute, bool required) {
  if (!node_) {
    // The attribute name stays empty, so the message blames the element and not the attribute that
    // was asked for.
    if (required) error_ = ConfigError{file_, element_, "", "is missing"};
    return nullptr;
  }
  const pugi::xml_attribute a = node_.attribute(attribute);
  if (!a) {
    if (required) Fail(attribute, "is missing");
    return nullptr;
  }
  return a.value();
}

bool ElementReader::Int(const char* attribute, int& out) {
  const char* t = Text(attribute, true);
  if (!t) return false;
  if (!ParseConfigInt(t, out)) return Fail(attribute, Quoted(t) + " is not an integer");
  return true;
}

bool ElementReader::Decimal(const char* attribute, float& out) {
  const char* t = Text(attribute, true);
  if (!t) return false;
  if (!ParseConfigDecimal(t, out)) return Fail(attribute, Quoted(t) + " is not a decimal number");
  return true;
}

bool ElementReader::List(const char* attribute, std::vector<int>& out) {
  const char* t = Text(attribute, true);
  if (!t) return false;
  if (!ParseConfigList(t, out)) return Fail(attribute, Quoted(t) + " is not a list of integers joined by \"_\"");
  return true;
}

bool ElementReader::String(const char* attribute, std::string& out) {
  const char* t = Text(attribute, true);
  if (!t) return false;
  out = t;
  return true;
}

// When the attribute is present the required read takes over, so a bad value still fails; when it
// is absent `out` keeps the caller's default.
bool ElementReader::OptionalInt(const char* attribute, int& out) { return !Has(attribute) || Int(attribute, out); }
bool ElementReader::OptionalDecimal(const char* attribute, float& out) {
  return !Has(attribute) || Decimal(attribute, out);
}
bool ElementReader::OptionalList(const char* attribute, std::vector<int>& out) {
  return !Has(attribute) || List(attribute, out);
}
bool ElementReader::OptionalString(const char* attribute, std::string& out) {
  return !Has(attribute) || String(attribute, out);
}

}  // namespace kickramp
