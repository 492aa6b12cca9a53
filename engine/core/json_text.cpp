#include "engine/core/json_text.h"

#include <vector>

namespace kr {

namespace {

using json = nlohmann::json;

// Builds the document with the library's own builder and keeps the path to the value being read,
// so an error can say where it is.
class PathTrackingBuilder {
 public:
  explicit PathTrackingBuilder(json& root) : dom_(root, false) {}

  bool null() {
    Value();
    return dom_.null();
  }
  bool boolean(bool v) {
    Value();
    return dom_.boolean(v);
  }
  bool number_integer(json::number_integer_t v) {
    Value();
    return dom_.number_integer(v);
  }
  bool number_unsigned(json::number_unsigned_t v) {
    Value();
    return dom_.number_unsigned(v);
  }
  bool number_float(json::number_float_t v, const json::string_t& s) {
    Value();
    return dom_.number_float(v, s);
  }
  bool string(json::string_t& v) {
    Value();
    return dom_.string(v);
  }
  bool binary(json::binary_t& v) {
    Value();
    return dom_.binary(v);
  }
  bool start_object(std::size_t n) {
    Value();
    levels_.push_back({false, {}, -1});
    return dom_.start_object(n);
  }
  bool key(json::string_t& k) {
    levels_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    levels_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    Value();
    levels_.push_back({true, {}, -1});
    return dom_.start_array(n);
  }
  bool end_array() {
    levels_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
    failed_ = true;
    position_ = position;
    token_ = token;
    id_ = e.id;
    what_ = e.what();
    // The value that failed has not been counted yet: in the innermost array it is the next element.
    pointer_.clear();
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const Level& l = levels_[i];
      const bool innermost = i + 1 == levels_.size();
      pointer_ += "/" + (l.array ? std::to_string(innermost ? l.index + 1 : l.index) : l.key);
    }
    return false;
  }

  bool failed_ = false;
  std::size_t position_ = 0;
  std::string token_, what_, pointer_;
  int id_ = 0;

 private:
  struct Level {
    bool array;
    std::string key;
    long long index;  // of the last element read
  };
  void Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Level> levels_;
};

void LineAndColumn(std::string_view text, std::size_t position, std::size_t& line, std::size_t& column) {
  line = 1;
  column = 1;
  for (std::size_t i = 0; i < position && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

}  // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  json doc;
  PathTrackingBuilder b(doc);
  bool ok = false;
  try {
    ok = json::sax_parse(text, &b, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  } catch (const json::exception& e) {
    // The builder reports through parse_error; a throw here is the library's own fault path.
    error = std::string("not valid JSON: ") + e.what();
    return false;
  }
  if (ok && !b.failed_) {
    out = std::move(doc);
    return true;
  }
  if (b.id_ == 406) {
    // The lexer read a number that no double holds (1e400): its position is just past the token.
    std::size_t line, column;
    std::size_t start = b.position_ >= b.token_.size() ? b.position_ - b.token_.size() : 0;
    LineAndColumn(text, start, line, column);
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": number " + b.token_ +
            " is outside the range of a double, at " + (b.pointer_.empty() ? "/" : b.pointer_);
  } else {
    // Syntax errors: the library's message already names the line and column.
    error = "not valid JSON: " + b.what_ + (b.pointer_.empty() ? "" : " (in " + b.pointer_ + ")");
  }
  return false;
}

bool HasExactKeys(const nlohmann::json& entry, std::initializer_list<const char*> keys, const std::string& where,
                  std::string& error) {
  for (auto& [key, v] : entry.items()) {
    bool known = false;
    for (const char* k : keys) known = known || key == k;
    if (!known) {
      error = where + ": unknown field \"" + key + "\"";
      return false;
    }
  }
  for (const char* k : keys)
    if (!entry.contains(k)) {
      error = where + ": missing field \"" + k + "\"";
      return false;
    }
  return true;
}

}  // namespace kr
