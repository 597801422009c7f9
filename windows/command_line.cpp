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
#include <system_error>

namespace windows::command_line {

namespace {

const char* const kProgram = "zurario";

/// The parser of both steps, with the program's options. Qt's own options are single-dash words
/// (`-platform`, `-reverse`), so a single dash starts a long option: read as a cluster of short
/// ones, `-reverse` would hold `-v`.
struct Parser {
    Parser() {
        parser.setApplicationDescription(QStringLiteral(
            "Give the files picked in one folder new names that carry a running number.\n"
            "The window opens on FOLDER, or on the current folder when none is given."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                     QStringLiteral("The folder whose files to number."),
                                     QStringLiteral("[FOLDER]"));
    }

    QCommandLineParser parser;
    const QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit.")};
    const QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit.")};
};

QStringList decoded(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

void reportUsageError(const QString& text) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 qPrintable(text), kProgram);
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
        std::fputs(qPrintable(options.parser.helpText()), stdout);
    } else {
        std::printf("%s %s\n", kProgram, ZURARIO_VERSION);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<std::string> startFolder(int argc, char* argv[]) {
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
        reportUsageError(QStringLiteral("one folder at most, not %1").arg(positional.size()));
        return std::nullopt;
    }

    const std::string given = rawArgument(argc, argv, positional.front());
    std::filesystem::path folder(given);
    if (folder.is_relative()) {
        std::error_code error;
        folder = std::filesystem::current_path(error) / folder;
        if (error) {
            std::fprintf(stderr, "%s: %s: %s\n", kProgram, given.c_str(), error.message().c_str());
            return std::nullopt;
        }
    }
    // What is checked is what the window opens: the path with its "." and ".." resolved by name.
    folder = folder.lexically_normal();
    std::string path = folder.string();
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat status {};
    const int error = ::stat(path.c_str(), &status) != 0 ? errno
                      : !S_ISDIR(status.st_mode)         ? ENOTDIR
                                                         : 0;
    if (error != 0) {
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, given.c_str(), std::strerror(error));
        return std::nullopt;
    }
    return path;
}

}  // namespace windows::command_line
