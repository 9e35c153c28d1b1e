/*
 * Loads a file under a byte cap and turns JSON text into a document, reporting bad input through a
 * status or bool plus an error string. Parsing checks the text size first, then scans the brackets
 * for depth, and only then runs the real parser, whose byte offset becomes a line and column in
 * the message. The functions keep no state between calls.
 */
#include "engine/json/JsonText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

FileReadStatus ReadFileCapped(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT) {
            error = "file not found";
            return FileReadStatus::Missing;
        }
        error = std::string("cannot open: ") + std::strerror(e);
        return FileReadStatus::IoError;
    }
    // The one way out once the file is open. The caller builds `why` before the descriptor is
    // closed, so close() cannot spoil a message taken from errno, and a partly read `out` is
    // emptied on failure.
    auto finish = [&](FileReadStatus status, std::string why) {
        ::close(fd);
        error = std::move(why);
        if (status != FileReadStatus::Ok) out.clear();
        return status;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return finish(FileReadStatus::IoError, std::string("cannot stat: ") + std::strerror(errno));
    // Opening a folder read-only succeeds, so it has to be turned away here.
    if (!S_ISREG(st.st_mode)) return finish(FileReadStatus::IoError, "not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return finish(FileReadStatus::TooLarge, tooLarge);
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return finish(FileReadStatus::IoError, std::string("read failed: ") + std::strerror(errno));
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (out.size() > maxBytes) return finish(FileReadStatus::TooLarge, tooLarge);
    }
    return finish(FileReadStatus::Ok, {});
}

int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // In the string "a\"[" the backslash sets `escaped`, so the quote after it does not
            // end the string and the bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Stray closers can push this below zero and hide later nesting, but the parser stops
            // at the first stray closer and never descends that far.
            --depth;
        }
    }
    return deepest;
}

TextPosition PositionOf(std::string_view text, size_t offset) {
    TextPosition p;
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits) {
    // Every failure leaves `out` null, never the caller's earlier value.
    out = nlohmann::json();
    if (text.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    if (JsonNestingDepth(text) > limits.maxDepth) {
        error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is 1-based and points just past the offending character.
        const TextPosition at = PositionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        // Keep the parser's own description without its numbered prefix and position.
        std::string what = e.what();
        if (const size_t column = what.find("column "); column != std::string::npos) {
            if (const size_t colon = what.find(": ", column); colon != std::string::npos) what = what.substr(colon + 2);
        } else if (const size_t bracket = what.find("] "); bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        error = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " + what;
        out = nlohmann::json();
        return false;
    } catch (const nlohmann::json::exception& e) {
        // Errors other than syntax, such as a number too large for a double, carry no byte offset,
        // so the message has no position.
        error = e.what();
        out = nlohmann::json();
        return false;
    }
    return true;
}

}  // namespace engine
