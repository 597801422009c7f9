// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "windows/chosen_files.h"
#include "windows/command_line_texts.h"
#include "windows/desktop/qt_translation.h"

namespace windows::command_line {

namespace {

const char* const kProgram = "zurario";

/// The parser of both steps, with the program's options. Qt's own options are single-dash words
/// (`-platform`, `-reverse`), so a single dash starts a long option: read as a cluster of short
/// ones, `-reverse` would hold `-v`.
struct Parser {
    Parser() {
        parser.setApplicationDescription(QString::fromUtf8(texts().description));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        // The usage line joins the two syntaxes with a space: "[FOLDER | FILE...]".
        parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                     QString::fromUtf8(texts().folderHelp),
                                     QStringLiteral("[FOLDER |"));
        parser.addPositionalArgument(QStringLiteral("FILE..."),
                                     QString::fromUtf8(texts().filesHelp),
                                     QStringLiteral("FILE...]"));
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QString::fromUtf8(texts().helpHelp)};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QString::fromUtf8(texts().versionHelp)};
};

/// Qt's words in the help and the errors (使い方, オプション, ...) where messages are to be in
/// Japanese. Needs the application object.
void useQtsJapaneseWhereAsked() {
    if (japaneseLocale()) {
        installQtJapaneseTranslation();
    }
}

// Qt's own options that take a value in the next argument (QGuiApplication's, QApplication's
// and the X11 platform's), with one dash or two.
bool isQtOptionWithValue(std::string_view argument) {
    if (argument.starts_with("--")) {
        argument.remove_prefix(1);
    }
    for (const std::string_view option :
         {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
          "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-icon", "-session", "-display",
          "-name", "-visual", "-style", "-stylesheet"}) {
        if (argument == option) {
            return true;
        }
    }
    return false;
}

QStringList decoded(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

void reportUsageError(const QString& text) {
    std::fprintf(stderr, "%s: %s\n%s\n", kProgram, qPrintable(text),
                 qPrintable(QString::fromUtf8(texts().tryHelp).arg(QLatin1String(kProgram))));
}

/// The arguments, as their bytes, that the parser took as `positional`, in order. Every option
/// is a flag, so the next argument that decodes to a positional's text is that one itself.
std::vector<std::string> rawArguments(int argc, char* argv[], const QStringList& positional) {
    std::vector<std::string> raw;
    int next = 1;
    for (const QString& wanted : positional) {
        int i = next;
        while (i < argc && QString::fromLocal8Bit(argv[i]) != wanted) {
            ++i;
        }
        if (i < argc) {
            raw.emplace_back(argv[i]);
            next = i + 1;
        } else {
            raw.push_back(QFile::encodeName(wanted).toStdString());
        }
    }
    return raw;
}

/// The folder the program was started in; when that folder has been removed meanwhile, the
/// user's home folder, so the window still opens on something that exists.
std::string currentFolder() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        return QFile::encodeName(QDir::homePath()).toStdString();
    }
    return current.string();
}

/// The folder `given` names, made absolute as the window opens it; nothing, after a message on
/// standard error, when it does not exist or is not a folder.
std::optional<std::string> checkedFolder(const std::string& given) {
    std::filesystem::path folder(given);
    if (folder.is_relative()) {
        std::error_code error;
        folder = std::filesystem::current_path(error) / folder;
        if (error) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, given.c_str(),
                         qPrintable(folderErrorText(error.value())));
            return std::nullopt;
        }
    }
    // What is checked is what the window opens: the path with its "." and ".." resolved by name.
    folder = folder.lexically_normal();
    std::string path = folder.string();
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat status = {};
    const int error = ::stat(path.c_str(), &status) != 0 ? errno
                      : !S_ISDIR(status.st_mode)         ? ENOTDIR
                                                         : 0;
    if (error != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, given.c_str(),
                     qPrintable(folderErrorText(error)));
        return std::nullopt;
    }
    return path;
}

bool isFolder(const std::string& path) {
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool existsAsOtherThanFolder(const std::string& path) {
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 && !isFolder(path);
}

Language messageLanguage() {
    return japaneseLocale() ? Language::Japanese : Language::English;
}

/// What the positional arguments `given` ask for; nothing, after a message on standard error,
/// when the program is to end with kUsageError. `logRefusals` also writes the refusals it
/// returns to standard error.
std::optional<StartRequest> readPositional(const std::vector<std::string>& given,
                                           bool logRefusals) {
    if (given.empty()) {
        return StartRequest{currentFolder(), {}, {}};
    }
    // One argument that is not a file is a FOLDER, with the messages a FOLDER always had.
    if (given.size() == 1 && !existsAsOtherThanFolder(given.front())) {
        auto folder = checkedFolder(given.front());
        if (!folder) {
            return std::nullopt;
        }
        return StartRequest{*folder, {}, {}};
    }
    if (std::all_of(given.begin(), given.end(), isFolder)) {
        reportUsageError(QString::fromUtf8(texts().oneFolderAtMost).arg(given.size()));
        return std::nullopt;
    }
    const ChosenFiles chosen = sortChosenFiles(given, currentFolder());
    const bool refuse = !chosen.refused.empty() && startedFromTerminal();
    if (refuse || logRefusals) {
        for (const Refusal& refusal : chosen.refused) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, refusal.given.c_str(),
                         qPrintable(refusalReasonText(refusal, chosen.folder, messageLanguage())));
        }
    }
    if (refuse) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString::fromUtf8(texts().tryHelp).arg(QLatin1String(kProgram))));
        return std::nullopt;
    }
    return StartRequest{chosen.folder, chosen.names, refusalsText(chosen, messageLanguage())};
}

}  // namespace

bool startedFromTerminal() {
    return ::isatty(STDIN_FILENO) == 1 || ::isatty(STDERR_FILENO) == 1;
}

std::optional<int> answerInformationRequest(int argc, char* argv[]) {
    Parser options;
    // Errors wait for the second step: an option unknown here may be one of Qt's.
    options.parser.parse(decoded(argc, argv));
    const bool help = options.parser.isSet(options.help);
    if (!help && !options.parser.isSet(options.version)) {
        return std::nullopt;
    }
    // The help's usage line names the program as it was called, which Qt reads from the
    // application object; one without a window system is enough.
    const QCoreApplication application(argc, argv);
    if (help) {
        useQtsJapaneseWhereAsked();
        std::fputs(qPrintable(options.parser.helpText()), stdout);
    } else {
        std::printf("%s\n",
                    qPrintable(QString::fromUtf8(texts().versionLine)
                                   .arg(QLatin1String(kProgram), QLatin1String(ZURARIO_VERSION))));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<int> refuseUnusableStart(int argc, char* argv[]) {
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && isQtOptionWithValue(argv[i])) {
            ++i;  // and its value
            continue;
        }
        arguments.push_back(argv[i]);
    }
    const int count = static_cast<int>(arguments.size());
    Parser options;
    // Any other error waits for the second step: an option unknown here may be one of Qt's.
    options.parser.parse(decoded(count, arguments.data()));
    const std::vector<std::string> given =
        rawArguments(count, arguments.data(), options.parser.positionalArguments());
    if (readPositional(given, false)) {
        return std::nullopt;
    }
    return kUsageError;
}

std::optional<StartRequest> startRequest(int argc, char* argv[]) {
    useQtsJapaneseWhereAsked();
    Parser options;
    if (!options.parser.parse(decoded(argc, argv))) {
        reportUsageError(options.parser.errorText());
        return std::nullopt;
    }
    return readPositional(rawArguments(argc, argv, options.parser.positionalArguments()), true);
}

}  // namespace windows::command_line
