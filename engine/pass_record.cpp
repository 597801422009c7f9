// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass_record.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace engine {

namespace {

// "ZURARIO-PASS 1 " is kFinishedMarkOffset bytes long; the mark follows it.
constexpr std::string_view kHeader = "ZURARIO-PASS 1 ";
// Written until the record is finished. parseRecord compares the mark only with the finished one,
// so this or another byte reads as not finished.
constexpr char kRunning = 'R';
constexpr std::string_view kEnd = "end";

using StepKind = PassRecord::Step::Kind;

// Used both ways: formatRecord looks up the word by kind, parseRecord the kind by word. A kind
// without an entry would be written with an empty word, and the whole record would then be refused
// on reading.
constexpr std::array<std::pair<StepKind, std::string_view>, 6> kStepWords{{
    {StepKind::kCopy, "copy"},
    {StepKind::kMove, "move"},
    {StepKind::kPark, "park"},
    {StepKind::kUnpark, "unpark"},
    {StepKind::kRemoveCopy, "remove"},
    {StepKind::kMoveBack, "back"},
}};

// Every byte that could end a field or a line, or that is not plain ASCII, as %XX.
void appendEscaped(std::string& text, const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::size_t plain = 0;  // where the bytes that stand as they are begin
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Unsigned, because a negative char would index outside kHex when shifted below.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // The space is escaped because fields splits at it, and the percent sign because unescaped
        // takes it for the start of an escape. So "a b" becomes "a%20b": "a" is appended at the
        // space, then the escape, and "b" after the loop.
        if (byte <= ' ' || byte >= 0x7f || byte == '%') {
            text.append(bytes, plain, i - plain);
            text += '%';
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
            plain = i + 1;
        }
    }
    text.append(bytes, plain, bytes.size() - plain);
}

template <typename Number>
void appendNumber(std::string& text, Number number) {
    // The longest 64-bit number takes 20 characters, sign included, so to_chars does not run out
    // of room here.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must be there: "%4" has size 2 and is refused at i = 0, "%41" has size 3 and
        // goes on.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops without an error after one good digit, as in "%4G"; comparing the end
        // refuses that too. Two hex digits give at most 255, which fits the byte.
        if (error != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        bytes += static_cast<char>(value);
        i += 2;
    }
    return bytes;
}

// The words are views into `line`, so they hold only while its text does. Two spaces together give
// an empty word, which keeps the count of a step's fields when a name is empty; a space at the
// very end gives none.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        if (space == std::string_view::npos) {
            break;
        }
        line.remove_prefix(space + 1);
    }
    return words;
}

template <typename Number>
bool readNumber(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole field: "12x" is refused, and so is a value too large for its
    // type.
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string formatRecord(const PassRecord& record) {
    std::string text;
    text.reserve(80 + record.folder.size() + record.steps.size() * 120);
    text += kHeader;
    text += record.finished ? kFinishedMark[0] : kRunning;
    text += record.kind == PassRecord::Kind::kPass ? "\nkind pass\n" : "\nkind undo\n";
    text += "folder ";
    appendEscaped(text, record.folder);
    text += record.keepOldFiles ? "\nmode keep\n" : "\nmode move\n";
    // An empty prefix must leave its line out: "hidden " alone splits into one word, which
    // parseRecord refuses.
    if (!record.hiddenPrefix.empty()) {
        text += "hidden ";
        appendEscaped(text, record.hiddenPrefix);
        text += '\n';
    }
    for (const PassRecord::Step& step : record.steps) {
        text += "step ";
        for (const auto& [kind, name] : kStepWords) {
            if (kind == step.kind) {
                text += name;
            }
        }
        text += ' ';
        appendEscaped(text, step.from);
        text += ' ';
        appendEscaped(text, step.to);
        // parseRecord takes the five numbers by position, words 4 to 8, so their order here must
        // match it.
        for (const std::uint64_t number : {step.file.device, step.file.inode}) {
            text += ' ';
            appendNumber(text, number);
        }
        for (const std::int64_t number : {step.file.size, step.file.modified, step.file.changed}) {
            text += ' ';
            appendNumber(text, number);
        }
        text += '\n';
    }
    text += kEnd;
    text += '\n';
    return text;
}

std::optional<PassRecord> parseRecord(const std::string& text) {
    std::string_view rest = text;
    // Asks for the mark and at least one byte after it, so that reading the mark below stays
    // inside the text.
    if (!rest.starts_with(kHeader) || rest.size() < kHeader.size() + 2) {
        return std::nullopt;
    }
    PassRecord record;
    record.finished = rest[kHeader.size()] == kFinishedMark[0];
    // Without a line break find gives npos, and npos + 1 is 0: nothing is removed, and the loop
    // then refuses the text as a line cut short.
    rest.remove_prefix(rest.find('\n') + 1);
    bool ended = false;
    // Reading stops at the end line; what follows it is ignored.
    while (!rest.empty() && !ended) {
        const std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            return std::nullopt;  // the last line cut short
        }
        const std::vector<std::string_view> words = fields(rest.substr(0, newline));
        rest.remove_prefix(newline + 1);
        if (words.size() == 1 && words[0] == kEnd) {
            ended = true;
        } else if (words.size() == 2 && words[0] == "kind") {
            // A word other than "undo" counts as a pass, just as a mode other than "keep" counts
            // as a move.
            record.kind = words[1] == "undo" ? PassRecord::Kind::kUndo : PassRecord::Kind::kPass;
        } else if (words.size() == 2 && words[0] == "folder") {
            const auto folder = unescaped(words[1]);
            if (!folder) {
                return std::nullopt;
            }
            record.folder = *folder;
        } else if (words.size() == 2 && words[0] == "hidden") {
            const auto prefix = unescaped(words[1]);
            if (!prefix) {
                return std::nullopt;
            }
            record.hiddenPrefix = *prefix;
        } else if (words.size() == 2 && words[0] == "mode") {
            record.keepOldFiles = words[1] == "keep";
        } else if (words.size() == 9 && words[0] == "step") {
            PassRecord::Step step{};
            bool known = false;
            for (const auto& [kind, name] : kStepWords) {
                if (name == words[1]) {
                    step.kind = kind;
                    known = true;
                }
            }
            const auto from = unescaped(words[2]);
            const auto to = unescaped(words[3]);
            if (!known || !from || !to || !readNumber(words[4], step.file.device) ||
                !readNumber(words[5], step.file.inode) || !readNumber(words[6], step.file.size) ||
                !readNumber(words[7], step.file.modified) ||
                !readNumber(words[8], step.file.changed)) {
                return std::nullopt;
            }
            step.from = *from;
            step.to = *to;
            record.steps.push_back(std::move(step));
        } else {
            // An unknown line, or a known one with the wrong number of words, refuses the whole
            // record instead of being skipped.
            return std::nullopt;
        }
    }
    // Only the end line and a folder are required. The other fields keep their defaults when their
    // lines are absent, and a record without steps is accepted.
    if (!ended || record.folder.empty()) {
        return std::nullopt;
    }
    return record;
}

}  // namespace engine
