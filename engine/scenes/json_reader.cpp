/*
 * Parses JSON under size and nesting limits chosen by kind, and describes failure as a
 * ContentError with a place and a short reason. read_json_file fetches the bytes and hands them to
 * parse_json_text, which feeds the parser's events to BoundedBuilder. The builder grows the
 * document and remembers the path it is on; after a failure the text is scanned again to find line
 * and column. The excerpt functions shorten arbitrary values and text so they fit in a one-line
 * message.
 */
#include "engine/scenes/json_reader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace corvane {

namespace {

using nlohmann::json;

constexpr size_t kMiB = size_t{1} << 20;

std::string mib(size_t bytes) {
  return std::to_string(bytes / kMiB) + " MiB";
}

// Builds the document from parser events, refusing nesting beyond the cap and keeping the path
// reached, so an error can say where it happened.
class BoundedBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // The cap counts open containers: with 1, "[]" is accepted and "[[]]" refused. A handler that
  // returns false makes the parser stop.
  explicit BoundedBuilder(int max_depth) : max_depth_(max_depth) {}

  bool null() { return put(json(nullptr)); }
  bool boolean(bool v) { return put(json(v)); }
  bool number_integer(number_integer_t v) { return put(json(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(json(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(json(v)); }
  bool string(string_t& v) { return put(json(std::move(v))); }
  bool binary(binary_t& v) { return put(json::binary(std::move(v))); }

  bool start_object(size_t) { return open(json::object()); }
  bool key(string_t& k) {
    Level& top = stack_.back();
    top.key = k;
    // The slot is created as null as soon as the key is read and filled by the next value. A
    // repeated key finds the same slot, so the last value wins: {"a":1,"a":2} gives 2.
    top.pending = &(*top.value)[k];
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(size_t) { return open(json::array()); }
  bool end_array() { return close(); }

  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    reason_ = e.what();
    // The path is saved here, while the stack still shows where parsing stopped.
    pointer_ = pointer();
    return false;
  }

  json& root() { return root_; }
  bool too_deep() const { return too_deep_; }
  size_t error_position() const { return position_; }
  const std::string& reason() const { return reason_; }
  const std::string& error_pointer() const { return pointer_; }
  // The path to where the parser stopped.
  std::string pointer() const {
    // Joins the open levels from the outside in. Stopping at the value of "speed" in the second
    // element of "objects" gives "/objects/1/speed". Tilde and slash inside keys are escaped as
    // JSON Pointer requires.
    std::string out;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Level& l = stack_[i];
      const bool innermost = i + 1 == stack_.size();
      if (l.value->is_object()) {
        // An object whose first key has not been read yet adds nothing to the path.
        if (!l.pending) break;
        out += '/';
        for (char c : l.key) {
          if (c == '~')
            out += "~0";
          else if (c == '/')
            out += "~1";
          else
            out += c;
        }
      } else {
        // Inner levels hold the element being read as their last; the innermost is between
        // elements.
        const size_t index = innermost ? l.value->size() : l.value->size() - 1;
        // After two finished elements the innermost array reports index 2, the element about to be
        // read.
        out += '/' + std::to_string(index);
      }
    }
    return out;
  }

 private:
  struct Level {
    // Points into the parent container. This holds because only the top level ever gains elements:
    // an array can reallocate only once every container inside it has been closed.
    json* value;
    json* pending = nullptr;  // objects: the slot of the last key
    std::string key;
  };

  // Gives the place for the next value: the root, a new last element of the open array, or the
  // slot of the last key in the open object.
  json* slot() {
    if (stack_.empty()) return &root_;
    Level& top = stack_.back();
    if (top.value->is_array()) {
      top.value->push_back(json());
      return &top.value->back();
    }
    return top.pending;
  }
  bool put(json v) {
    *slot() = std::move(v);
    return true;
  }
  bool open(json container) {
    if (static_cast<int>(stack_.size()) >= max_depth_) {
      too_deep_ = true;
      // Taken before slot() adds an element, so the index is that of the refused container: "[1,["
      // with a cap of 1 gives "/1".
      pointer_ = pointer();
      return false;
    }
    // The slot must be found while the parent is still on top of the stack; after the push, the
    // new container would be its own parent.
    json* at = slot();
    *at = std::move(container);
    stack_.push_back(Level{at});
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  int max_depth_;
  json root_;
  std::vector<Level> stack_;
  bool too_deep_ = false;
  size_t position_ = 0;
  std::string reason_;
  std::string pointer_;
};

// Line and column (1-based) of a byte offset.
void line_column(std::string_view text, size_t at, int& line, int& column) {
  line = 1;
  column = 1;
  at = std::min(at, text.size());
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// Where the nesting first goes deeper than max_depth, skipping strings.
size_t depth_offset(std::string_view text, int max_depth) {
  // Needed because the builder's events carry no offset when it refuses a container. It counts
  // brackets by the same rule, so it lands on the one that was refused: for "[[" with a cap of 1
  // it returns 1.
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Skips the escaped character, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// The library's message without its own "[json.exception...] ... at line L, column C:" prefix.
std::string plain_reason(std::string reason) {
  if (size_t col = reason.find("column "); col != std::string::npos) {
    if (size_t colon = reason.find(": ", col); colon != std::string::npos)
      return reason.substr(colon + 2);
  }
  if (size_t close = reason.find("] "); close != std::string::npos && reason.front() == '[')
    return reason.substr(close + 2);
  return reason;
}

// Writes at most `budget` characters of a value's JSON text; false once the budget ran out.
bool write_excerpt(const json& v, std::string& out, size_t budget) {
  // Room is checked between elements, which stops the walk through a huge container early. A
  // single string or number is written whole, so the text can run past the budget and json_excerpt
  // trims it.
  auto room = [&] { return out.size() < budget; };
  if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const json& e : v) {
      if (!room()) return false;
      if (!first) out += ", ";
      first = false;
      if (!write_excerpt(e, out, budget)) return false;
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [k, e] : v.items()) {
      if (!room()) return false;
      if (!first) out += ", ";
      first = false;
      // The replace handler matters here: by default dump throws on invalid UTF-8, and this runs
      // while an error is being described.
      out += json(k).dump(-1, ' ', false, json::error_handler_t::replace);
      out += ": ";
      if (!write_excerpt(e, out, budget)) return false;
    }
    out += '}';
  } else {
    out += v.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return room();
}

}  // namespace

JsonLimits json_limits(JsonKind kind) {
  switch (kind) {
    case JsonKind::Scene:
      return {16 * kMiB, 128};
    case JsonKind::BuildOrder:
      return {1 * kMiB, 4};
    case JsonKind::ContentAsset:
      return {4 * kMiB, 128};
    case JsonKind::Script:
      // A million scripted events fit.
      return {128 * kMiB, 16};
    case JsonKind::Prefs:
      return {16 * kMiB, 8};
    case JsonKind::Language:
      return {8 * kMiB, 16};
  }
  // Reached only for a value outside the listed kinds.
  return {4 * kMiB, 64};
}

// Counts characters, not bytes: a whole UTF-8 sequence is one, and so is an escaped control byte.
// Escaping line breaks keeps a message on one line.
std::string excerpt(std::string_view text, size_t max_chars) {
  std::string out;
  size_t shown = 0;
  size_t i = 0;
  while (i < text.size() && shown < max_chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (c < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // Two hex digits, high half first: a newline, 0x0A, is shown as \x0a.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c >= 0x80 && (len == 1 || i + len > text.size())) {
      out += '?';  // a stray byte, never copied as it is
      len = 1;
    } else {
      bool whole = true;
      // Reading ahead stays in bounds because the branch above already took sequences that run
      // past the end.
      for (size_t k = 1; k < len; ++k)
        whole = whole && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      if (whole) {
        out.append(text.substr(i, len));
      } else {
        out += '?';
        // Only the bad lead byte is dropped, so what follows is still shown: 0xE2 followed by "ab"
        // gives "?ab".
        len = 1;
      }
    }
    i += len;
    ++shown;
  }
  if (i < text.size()) out += "...";
  return out;
}

std::string json_excerpt(const json& value, size_t max_chars) {
  std::string text;
  // One more than the limit, so excerpt can tell that text was cut. With a limit of 5, [1,2,3] is
  // written as "[1, 2, 3" and shown as "[1, 2...".
  write_excerpt(value, text, max_chars + 1);
  return excerpt(text, max_chars);
}

// True for a number whose size is within float range: 1e39 is refused, while a tiny value that
// would round to zero passes.
bool fits_float(const json& value) {
  if (!value.is_number()) return false;
  const double d = value.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

JsonFile parse_json_text(std::string_view text, std::string label, JsonKind kind) {
  const JsonLimits limits = json_limits(kind);
  JsonFile out;
  // Checked before parsing, so oversized text costs no parser work.
  if (text.size() > limits.max_bytes) {
    out.error = ContentError{
        std::move(label), {}, 0, 0, "larger than the " + mib(limits.max_bytes) + " limit"};
    return out;
  }
  BoundedBuilder builder(limits.max_depth);
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder);
  if (ok) {
    out.json = std::move(builder.root());
    return out;
  }
  int line = 0, column = 0;
  std::string message;
  bool number_overflow = false;
  if (builder.too_deep()) {
    line_column(text, depth_offset(text, limits.max_depth), line, column);
    message = "nested deeper than " + std::to_string(limits.max_depth) + " levels";
  } else {
    // The position is 1-based and points at the offending character (or one past the end).
    const size_t at = builder.error_position() > 0 ? builder.error_position() - 1 : 0;
    line_column(text, at, line, column);
    std::string reason = plain_reason(builder.reason());
    // The library words this as "number overflow parsing '1e999'". The text after the first quote
    // is kept and the closing quote removed below, giving "number out of range: 1e999".
    number_overflow = reason.rfind("number overflow", 0) == 0;
    if (number_overflow)
      message = "number out of range: " + excerpt(reason.substr(reason.find('\'') + 1), 40);
    else
      message = "malformed JSON: " + excerpt(reason, 160);
    if (!message.empty() && message.back() == '\'') message.pop_back();
  }
  // A syntax error has no value to point at: its line and column say where.
  std::string pointer = builder.too_deep() || number_overflow ? builder.error_pointer() : "";
  out.error = ContentError{std::move(label), std::move(pointer), line, column, std::move(message)};
  return out;
}

JsonFile read_json_file(const std::filesystem::path& file, std::string label, JsonKind kind) {
  std::string text, why;
  // The same byte limit goes to the file read. Such a failure concerns the file as a whole, so the
  // error has no line or pointer.
  if (!read_regular_file(file, json_limits(kind).max_bytes, text, why)) {
    JsonFile out;
    out.error = ContentError{std::move(label), {}, 0, 0, "cannot read the file: " + why};
    return out;
  }
  return parse_json_text(text, std::move(label), kind);
}

}  // namespace corvane
