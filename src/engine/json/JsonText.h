#pragma once
/// Reading JSON text safely: a whole file with a size cap, and parsing that
/// checks the nesting depth on the raw text first (deep nesting overflows the
/// recursive parser and destructor) and reports syntax errors by line and column.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Limits every JSON reader applies unless it asks for others.
struct JsonLimits {
    size_t maxBytes = 16u << 20;
    int maxDepth = 64;
};

/// Outcome of a capped file read. Only `TooLarge` says something about the
/// contents; `Missing` and `IoError` are about the file system (permissions,
/// a folder that is not there, a failing disk) and must not be taken as damage.
enum class FileReadStatus { Ok, Missing, TooLarge, IoError };

/// Reads a whole regular file of at most `maxBytes` into `out`; on anything but
/// Ok, `error` says why ("file not found", "cannot open: Permission denied", ...).
FileReadStatus ReadFileCapped(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

/// Deepest nesting of arrays and objects in `text`, outside strings.
int JsonNestingDepth(std::string_view text);

/// 1-based line and column of the byte at `offset` (0-based) in `text`.
struct TextPosition {
    size_t line = 1, column = 1;
};
TextPosition PositionOf(std::string_view text, size_t offset);

/// Parses `text` into `out` without throwing. False with `error` set to
/// "larger than N bytes", "nested deeper than N levels" or
/// "line L, column C: syntax error while parsing ... - <what the parser saw>".
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits = {});

}  // namespace engine
