// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chosen_files.h"

#include <sys/stat.h>

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/folder_path.h"

namespace windows {

namespace {

/// The folder that holds the (normalized) path, and the path's last name.
std::pair<std::string, std::string> split(const std::string& path) {
    // The path needs at least one slash. "/home/u/a.txt" gives "/home/u" and "a.txt"; for "/a.txt"
    // the slash is at 0, where substr would give an empty folder, so the root is named outright.
    const std::size_t slash = path.rfind('/');
    std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    return {std::move(folder), path.substr(slash + 1)};
}

// Device and inode together identify a folder whatever path leads to it, so one reached through a
// symbolic link equals the same folder reached directly, which comparing path strings would miss.
struct FolderIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderIdentity&) const = default;
};

// Follows symbolic links; empty when stat fails, for example because the folder does not exist.
std::optional<FolderIdentity> identityOf(const std::string& folder) {
    struct stat status = {};
    if (::stat(folder.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FolderIdentity{status.st_dev, status.st_ino};
}

QString decoded(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

}  // namespace

// Goes through the paths once, in the order given. The first file that passes the checks fixes the
// folder, and later files must lie in that same folder. Refusals keep the path as it was given,
// not the normalized one.
ChosenFiles sortChosenFiles(const std::vector<std::string>& paths, const std::string& base) {
    ChosenFiles chosen;
    std::optional<FolderIdentity> filesFolder;
    std::string firstFolderGiven;
    std::string firstPathsFolder;
    for (const std::string& given : paths) {
        const std::string path = platform::normalizeFolderPath(given, base);
        const auto [folder, name] = split(path);
        if (firstPathsFolder.empty()) {
            firstPathsFolder = folder;
        }
        struct stat status = {};
        if (::stat(path.c_str(), &status) != 0) {
            // Copied at once, since building the refusal may allocate memory and change errno.
            const int error = errno;
            chosen.refused.push_back({given,
                                      error == ENOENT || error == ENOTDIR
                                          ? RefusalReason::Missing
                                          : RefusalReason::Unreachable,
                                      error});
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            // Counts every path given, refused ones too: a folder beside a missing file is still
            // refused, not opened.
            if (paths.size() == 1) {
                chosen.folder = path;
                chosen.oneFolder = true;
                return chosen;
            }
            chosen.refused.push_back({given, RefusalReason::FolderAmongFiles});
            if (firstFolderGiven.empty()) {
                firstFolderGiven = path;
            }
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            chosen.refused.push_back({given, RefusalReason::NotAFile});
            continue;
        }
        // Tests the name in the path itself, whereas stat looked at the target: a link ".x" to an
        // ordinary file counts as hidden.
        if (name.starts_with('.')) {
            chosen.refused.push_back({given, RefusalReason::Hidden});
            continue;
        }
        if (!filesFolder) {
            filesFolder = identityOf(folder);
            chosen.folder = folder;
        } else if (identityOf(folder) != filesFolder) {
            chosen.refused.push_back({given, RefusalReason::OtherFolder});
            continue;
        }
        chosen.names.push_back(name);
    }
    // Still empty when no file was accepted. The fallbacks are, in order, the first folder
    // refused, the folder of the first path if it can be reached, and the base. A lone missing
    // "/docs/x.txt" thus gives "/docs" if that exists; no paths at all give the base.
    if (chosen.folder.empty()) {
        chosen.folder = !firstFolderGiven.empty() ? firstFolderGiven
                        : !firstPathsFolder.empty() && identityOf(firstPathsFolder)
                            ? firstPathsFolder
                            : platform::normalizeFolderPath(base);
    }
    return chosen;
}

// `folder` appears only in the OtherFolder text, and errnoValue matters only for Unreachable.
QString refusalReasonText(const Refusal& refusal, const std::string& folder, Language language) {
    const bool japanese = language == Language::Japanese;
    switch (refusal.reason) {
        case RefusalReason::Missing:
            return japanese ? QStringLiteral("そのようなファイルやフォルダーはありません")
                            : QStringLiteral("No such file or folder");
        case RefusalReason::Unreachable:
            if (japanese && refusal.errnoValue == EACCES) {
                return QStringLiteral("見る権限がありません");
            }
            // strerror answers in the locale's encoding, hence the local 8-bit conversion.
            return QString::fromLocal8Bit(std::strerror(refusal.errnoValue));
        case RefusalReason::Hidden:
            return japanese ? QStringLiteral("隠しファイルです。ファイルの一覧には出ません")
                            : QStringLiteral("a hidden file, which the file list does not show");
        case RefusalReason::NotAFile:
            return japanese ? QStringLiteral("通常のファイルではありません")
                            : QStringLiteral("not an ordinary file");
        case RefusalReason::OtherFolder:
            return (japanese ? QStringLiteral("最初のファイルとは別のフォルダーにあります (%1)。"
                                              "1 つのフォルダーのファイルを指定してください")
                             : QStringLiteral("in another folder than the first file (%1); give "
                                              "the files of one folder"))
                .arg(decoded(folder));
        case RefusalReason::FolderAmongFiles:
            return japanese
                       ? QStringLiteral("フォルダーです。フォルダーは 1 つだけで指定してください")
                       : QStringLiteral("a folder; give a folder alone, or files");
    }
    // Each case above returns, so only a value outside them gets here.
    return {};
}

// One line per refusal, in the order of the paths, with no newline at the end; empty when nothing
// was refused.
QString refusalsText(const ChosenFiles& chosen, Language language) {
    QStringList lines;
    for (const Refusal& refusal : chosen.refused) {
        lines.append(decoded(refusal.given) + QStringLiteral(": ") +
                     refusalReasonText(refusal, chosen.folder, language));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace windows
