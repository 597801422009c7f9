// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/command_line.h"

#include <sys/stat.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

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
        parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                     QString::fromUtf8(texts().folderHelp),
                                     QStringLiteral("[FOLDER]"));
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

/// The argument, as its bytes, that the parser took as `positional`. Every option is a flag,
/// so any argument that decodes to the same text is the positional one itself.
std::string rawArgument(int argc, char* argv[], const QString& positional) {
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == positional) {
            return argv[i];
        }
    }
    return QFile::encodeName(positional).toStdString();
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

}  // namespace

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

std::optional<int> refuseMissingFolder(int argc, char* argv[]) {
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
    const QStringList positional = options.parser.positionalArguments();
    if (positional.size() != 1 ||
        checkedFolder(rawArgument(count, arguments.data(), positional.front()))) {
        return std::nullopt;
    }
    return kUsageError;
}

std::optional<std::string> startFolder(int argc, char* argv[]) {
    useQtsJapaneseWhereAsked();
    Parser options;
    if (!options.parser.parse(decoded(argc, argv))) {
        reportUsageError(options.parser.errorText());
        return std::nullopt;
    }
    const QStringList positional = options.parser.positionalArguments();
    if (positional.isEmpty()) {
        return currentFolder();
    }
    if (positional.size() > 1) {
        reportUsageError(QString::fromUtf8(texts().oneFolderAtMost).arg(positional.size()));
        return std::nullopt;
    }

    return checkedFolder(rawArgument(argc, argv, positional.front()));
}

}  // namespace windows::command_line
