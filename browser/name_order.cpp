#include "browser/name_order.h"

#include <QByteArray>
#include <QFile>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "browser/wildcard.h"
#include "platform/folder_listing.h"

namespace browser {

namespace {

bool isAscii(const std::string& raw) {
    return std::all_of(raw.begin(), raw.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

/// Appends the key of `raw` to `keys`. ASCII names, the common case, skip the decoding.
void appendKey(const std::string& raw, std::vector<char16_t>& keys) {
    if (isAscii(raw)) {
        for (const char c : raw) {
            keys.push_back(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(c));
        }
        return;
    }
    const QString key = foldedName(decodedName(raw));
    keys.insert(keys.end(), key.utf16(), key.utf16() + key.size());
}

/// How many code units of a key are packed into its sort item: enough to tell apart most names
/// of a big folder (photo_000123.jpg, IMG_20240101_1234.JPG) without looking further.
constexpr std::uint32_t kPackedUnits = 16;

/// A name to sort: the first code units of its key packed so that comparing the integers
/// compares them, and where the whole key lies.
struct SortItem {
    std::array<std::uint64_t, kPackedUnits / 4> packed;
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t entry;
};

std::array<std::uint64_t, kPackedUnits / 4> packUnits(const char16_t* units, std::uint32_t count) {
    std::array<std::uint64_t, kPackedUnits / 4> packed{};
    for (std::uint32_t i = 0; i < kPackedUnits; ++i) {
        // Past the end counts as 0, below every character: a shorter key sorts first.
        packed[i / 4] = (packed[i / 4] << 16) | (i < count ? units[i] : 0u);
    }
    return packed;
}

}  // namespace

QString foldedName(const QString& name) {
    QString folded = name;
    const qsizetype length = folded.size();
    const QChar* source = name.constData();
    qsizetype first = 0;
    while (first < length && source[first].unicode() < 0x80 &&
           !(source[first].unicode() >= 'A' && source[first].unicode() <= 'Z')) {
        ++first;
    }
    if (first == length) {
        return folded;
    }
    QChar* data = folded.data();
    for (qsizetype i = first; i < length; ++i) {
        const char16_t unit = data[i].unicode();
        if (unit < 0x80) {
            if (unit >= 'A' && unit <= 'Z') {
                data[i] = QChar(char16_t(unit + ('a' - 'A')));
            }
        } else if (QChar::isHighSurrogate(unit) && i + 1 < length && data[i + 1].isLowSurrogate()) {
            const char32_t folded32 =
                QChar::toCaseFolded(QChar::surrogateToUcs4(unit, data[i + 1].unicode()));
            if (QChar::requiresSurrogates(folded32)) {
                data[i] = QChar(QChar::highSurrogate(folded32));
                data[i + 1] = QChar(QChar::lowSurrogate(folded32));
            }
            ++i;
        } else {
            data[i] = QChar(char16_t(QChar::toCaseFolded(char32_t(unit))));
        }
    }
    return folded;
}

QString decodedName(const std::string& raw) {
    return QFile::decodeName(QByteArray::fromRawData(raw.data(), qsizetype(raw.size())));
}

template <typename Entry>
std::vector<std::string> visibleNamesInOrder(std::vector<Entry> entries, const Wildcard* wildcard) {
    // A key has at most as many UTF-16 code units as its name has bytes, so this one buffer
    // never grows while the keys go in.
    std::size_t bytes = 0;
    for (const Entry& entry : entries) {
        bytes += entry.name.size();
    }
    std::vector<char16_t> keys;
    keys.reserve(bytes);
    std::vector<SortItem> items;
    items.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].hidden) {
            continue;
        }
        const std::size_t offset = keys.size();
        appendKey(entries[i].name, keys);
        const auto length = std::uint32_t(keys.size() - offset);
        if (wildcard != nullptr &&
            !wildcard->matches(QStringView(keys.data() + offset, qsizetype(length)))) {
            keys.resize(offset);
            continue;
        }
        const char16_t* key = keys.data() + offset;
        items.push_back(
            SortItem{packUnits(key, length), std::uint32_t(offset), length, std::uint32_t(i)});
    }

    const char16_t* const base = keys.data();
    std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
        for (std::size_t word = 0; word < a.packed.size(); ++word) {
            if (a.packed[word] != b.packed[word]) {
                return a.packed[word] < b.packed[word];
            }
        }
        if (a.length > kPackedUnits || b.length > kPackedUnits) {
            // Past the packed prefix; short and mostly ASCII, so a plain loop beats a call.
            const auto rest = [base](const SortItem& item) {
                const std::uint32_t skipped = std::min(item.length, kPackedUnits);
                return std::u16string_view(base + item.offset + skipped, item.length - skipped);
            };
            const int byKey = rest(a).compare(rest(b));
            if (byKey != 0) {
                return byKey < 0;
            }
        }
        return entries[a.entry].name < entries[b.entry].name;
    });

    std::vector<std::string> names;
    names.reserve(items.size());
    for (const SortItem& item : items) {
        names.push_back(std::move(entries[item.entry].name));
    }
    return names;
}

template std::vector<std::string> visibleNamesInOrder(std::vector<platform::FileEntry>,
                                                      const Wildcard*);
template std::vector<std::string> visibleNamesInOrder(std::vector<platform::FolderEntry>,
                                                      const Wildcard*);

}  // namespace browser
