// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pass_record.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Turns a PassRecord into text and back. formatRecord writes the body first, a line per fact
// closed by `end`, then puts in front a first line holding the format, the mark and a check value
// computed from that body. parseRecord goes the other way: checkedBody compares the first line
// with a freshly computed check value before parseLines reads a field, while the older format goes
// to parseLines unchecked. Writer and reader share the step words and rely on the same escaping
// and field order, so a change on one side needs its match on the other. folderNamedIn scans the
// lines by itself, without the check.
constexpr std::string_view kFormat = kRecordFormat;
constexpr std::string_view kFinished{kFinishedMark, sizeof kFinishedMark - 1};
constexpr std::string_view kRunning{kRunningMark, sizeof kRunningMark - 1};
// Written by the program before its records carried a check: its mark is one byte.
constexpr std::string_view kFormerFormat = "ZURARIO-PASS 1 ";
// Any other byte in the mark's place reads as a run that did not finish.
constexpr char kFormerFinished = 'F';
constexpr std::string_view kEnd = "end";

// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320): a record is small, a table is
// enough, and any change of up to 32 bits in a row is caught for certain.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            // One bit per turn, lowest first. For byte 0x80 seven shifts bring the bit down to 1
            // and the eighth turn gives 0xEDB88320, which is that byte's entry.
            value = (value & 1) != 0 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        }
        table[byte] = value;
    }
    return table;
}();

std::uint32_t crc32(std::string_view bytes) {
    // Starting from all ones makes zero bytes at the front count too. Empty input comes out as 0.
    std::uint32_t crc = ~0u;
    for (const char byte : bytes) {
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

// The check value of the lines after the first, exactly as the first line spells it: any other
// spelling (upper-case digits, leading zeros) is a changed byte.
std::string checkValue(std::string_view body) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The length is that of the body alone, the first line not included.
    std::string text = std::to_string(body.size()) + ' ';
    const std::uint32_t crc = crc32(body);
    // From the highest four bits down, so there are always eight digits: 0x00AB12CD is written
    // 00ab12cd.
    for (int shift = 28; shift >= 0; shift -= 4) {
        text += kHex[(crc >> shift) & 0xf];
    }
    return text;
}

using StepKind = PassRecord::Step::Kind;

// Read in both directions, by formatRecord and by parseLines. These words are in records already
// saved: one that is renamed here makes parseLines refuse the records that hold it.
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
        // Unsigned, because a negative char shifted right would index kHex below its start.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // For "a b" the space at index 1 first appends the "a" before it, then "%20", and `plain`
        // moves to 2; the append after the loop adds the "b". Escaping '%' itself keeps a name
        // that really contains "%20" apart from one with a space.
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
    // Room for any 64-bit value: at most 20 characters, sign included. No terminator is written,
    // so the end comes from to_chars.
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
        // Both digits must be there: "%2" at the end of a field is refused, not read as a shorter
        // number.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // from_chars stops at the first character that is no hex digit, so "%2g" ends early and is
        // refused.
        if (error != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        bytes += static_cast<char>(value);
        i += 2;
    }
    return bytes;
}

// The words are views into `line` and last only as long as its text. Two spaces in a row give an
// empty word, which is how an empty name in the middle of a step line keeps its place; a space at
// the very end adds no word.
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
    // The number must fill the whole field: an empty field, trailing characters or a value too
    // large for the type all fail.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string formatRecord(const PassRecord& record) {
    std::string text;
    text.reserve(80 + record.folder.size() + record.steps.size() * 120);
    text += record.kind == PassRecord::Kind::kPass ? "kind pass\n" : "kind undo\n";
    text += "folder ";
    appendEscaped(text, record.folder);
    text += record.keepOldFiles ? "\nmode keep\n" : "\nmode move\n";
    // An empty prefix must have no line: "hidden " would split into one word, and parseLines would
    // refuse the whole record.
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
        // Device and inode, then size and the two times: with the keyword, the kind and two names
        // that makes the nine words parseLines expects, in the order it reads them. There are two
        // loops because the first two numbers are unsigned and the others signed.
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
    // Built after the body, since the check value needs the finished text.
    std::string head;
    head.reserve(kFormat.size() + kRunning.size() + 24);
    head += kFormat;
    head += record.finished ? kFinished : kRunning;
    head += ' ';
    head += checkValue(text);
    head += '\n';
    return head + text;
}

namespace {

// The lines after the first, into `record`: false unless they are whole, down to the last.
bool parseLines(std::string_view rest, PassRecord& record) {
    // Reading stops at the `end` line. On false, `record` may be partly filled and must not be
    // used.
    bool ended = false;
    while (!rest.empty() && !ended) {
        const std::size_t newline = rest.find('\n');
        if (newline == std::string_view::npos) {
            return false;  // the last line cut short
        }
        const std::vector<std::string_view> words = fields(rest.substr(0, newline));
        rest.remove_prefix(newline + 1);
        if (words.size() == 1 && words[0] == kEnd) {
            ended = true;
        } else if (words.size() == 2 && words[0] == "kind") {
            record.kind = words[1] == "undo" ? PassRecord::Kind::kUndo : PassRecord::Kind::kPass;
        } else if (words.size() == 2 && words[0] == "folder") {
            const auto folder = unescaped(words[1]);
            if (!folder) {
                return false;
            }
            record.folder = *folder;
        } else if (words.size() == 2 && words[0] == "hidden") {
            const auto prefix = unescaped(words[1]);
            if (!prefix) {
                return false;
            }
            record.hiddenPrefix = *prefix;
        } else if (words.size() == 2 && words[0] == "mode") {
            record.keepOldFiles = words[1] == "keep";
        } else if (words.size() == 9 && words[0] == "step") {
            PassRecord::Step step{};
            // A word not in kStepWords refuses the whole record, as a step left out would misstate
            // what the run set out to do.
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
                return false;
            }
            step.from = *from;
            step.to = *to;
            record.steps.push_back(std::move(step));
        } else {
            return false;
        }
    }
    // Without the `end` line a text cut exactly between two lines would pass for whole. A record
    // with no steps is accepted, one with no folder is not.
    return ended && !record.folder.empty();
}

// The lines after the first line `"ZURARIO-PASS 2 " mark " " length " " crc`, when that line
// is whole and they are what it says, with record.finished set from the mark.
std::optional<std::string_view> checkedBody(std::string_view text, PassRecord& record) {
    const std::size_t newline = text.find('\n');
    if (!text.starts_with(kFormat) || newline == std::string_view::npos) {
        return std::nullopt;
    }
    // From "ZURARIO-PASS 2 open 57 0a1b2c3d" this leaves "open 57 0a1b2c3d": four characters of
    // mark, a space, then the text to compare with checkValue.
    std::string_view head = text.substr(kFormat.size(), newline - kFormat.size());
    const std::string_view body = text.substr(newline + 1);
    const std::string_view mark = head.substr(0, kRunning.size());
    // The size test comes before head[mark.size()], which would otherwise read past the end of a
    // line that stops after its mark.
    if ((mark != kRunning && mark != kFinished) || head.size() <= mark.size() ||
        head[mark.size()] != ' ' || head.substr(mark.size() + 1) != checkValue(body)) {
        return std::nullopt;
    }
    record.finished = mark == kFinished;
    return body;
}

}  // namespace

std::optional<PassRecord> parseRecord(const std::string& text) {
    const std::string_view whole = text;
    PassRecord record;
    std::optional<std::string_view> body;
    if (whole.starts_with(kFormerFormat) && whole.size() >= kFormerFormat.size() + 2) {
        // No check to go by: what parses is taken, as that program took it.
        record.finished = whole[kFormerFormat.size()] == kFormerFinished;
        // With no line break find gives npos, and adding 1 wraps to 0: the body is then the whole
        // text, which parseLines refuses for having no complete line.
        body = whole.substr(whole.find('\n') + 1);
    } else {
        body = checkedBody(whole, record);
    }
    // Only here does a failed read turn into no record, so a half-filled one never reaches the
    // caller. The names were copied out by then, and the result does not depend on `text`.
    if (!body || !parseLines(*body, record)) {
        return std::nullopt;
    }
    return record;
}

std::optional<std::string> folderNamedIn(const std::string& text) {
    // Only a whole line: a name cut short could be another folder's.
    std::string_view rest = text;
    for (std::size_t newline = rest.find('\n'); newline != std::string_view::npos;
         newline = rest.find('\n')) {
        const std::vector<std::string_view> words = fields(rest.substr(0, newline));
        if (words.size() == 2 && words[0] == "folder") {
            std::optional<std::string> folder = unescaped(words[1]);
            // A line whose name does not decode, or is not an absolute path, is passed over and
            // the search goes on with the next.
            if (folder && folder->starts_with('/')) {
                return folder;
            }
        }
        rest.remove_prefix(newline + 1);
    }
    return std::nullopt;
}

}  // namespace engine
