// velkor-convert: NetCAD road reports (and optional cross sections, terrain model and slope plan), or
// a LandXML design from another system, to a LandXML document with its GSI-16 road files, without
// the desktop program. The options come from the formats' drivers.

#include "geometry/GeometryCheck.h"
#include "text/Encoding.h"
#include "pipeline/Pipeline.h"
#include "platform/Error.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/SignalCleanup.h"
#include "platform/StagedFiles.h"
#include "platform/Version.h"
#include "platform/WorkFolder.h"

#include <CLI/CLI.hpp>

#ifdef VELKOR_PLOT
#include "views/PictureDriver.h"

#include <QGuiApplication>
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace fs = std::filesystem;
using namespace velkor;

namespace {

// Exit codes: 0 done, 1 an error (nothing written), 2 a wrong command line, 3 written but not clean
// (a stale file that stayed, or a save that could not be undone: the message says which files).
constexpr int kExitUsage = 2;
constexpr int kExitIncomplete = 3;

const Registry& registry() {
#ifdef VELKOR_PLOT
    return registryWithPictures();
#else
    return coreRegistry();
#endif
}

// What the command line asks for. File names are UTF-8 as given, made paths when the run starts: on
// Windows a path made from a narrow string would take it for the ANSI code page.
struct Arguments {
    std::vector<std::string> files;
    std::map<const InputDriver*, std::string> optionalInputs;
    std::map<std::string, std::string> settings; // the output settings given
    std::string output;
    std::string temp;
    std::vector<std::string> alignmentNames; // of a LandXML input, UTF-8
    std::vector<std::string> profiles;       // of a LandXML input: "ALIGNMENT=PROFILE", UTF-8
    bool check = false;
};

#ifdef _WIN32
// The command line as Windows holds it (UTF-16), in UTF-8: main's argv holds only what the ANSI code
// page can ("Şerit.cks" would come as "Serit.cks").
std::vector<std::string> windowsCommandLine() {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; words && i < count; ++i)
        arguments.push_back(utf8Of(fs::path(words[i])));
    ::LocalFree(words);
    return arguments;
}
#endif

// Text from input files may hold control bytes; they are shown escaped, never sent to the terminal.
std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            static const char* const kHex = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// Progress is shown on a terminal only, on one line that each step overwrites.
class CommandLineFeedback : public Feedback {
public:
    ~CommandLineFeedback() override { clearProgress(); }

    void clearProgress() {
        if (!m_shown.empty())
            std::cerr << "\r\x1b[K" << std::flush;
        m_shown.clear();
    }

protected:
    void showProgress(RunStep step, int percent) override {
        if (!m_terminal || step == RunStep::Saving)
            return;
        const char* what = step == RunStep::ReadingTerrain    ? "Okunuyor"
                           : step == RunStep::MatchingTerrain ? "Eşleştiriliyor"
                                                              : "Yazılıyor";
        const std::string text = std::string(what) + (percent < 0 ? "" : " %" + std::to_string(percent));
        if (text == m_shown)
            return;
        m_shown = text;
        std::cerr << '\r' << text << "\x1b[K" << std::flush;
    }

private:
    const bool m_terminal = isatty(STDERR_FILENO) != 0;
    std::string m_shown;
};

// A new owner-only folder below the system's temporary folder, removed when the run ends. It is
// locked while the run lives, so that a later run tells it from the folder of a run that was killed.
class PrivateFolder {
public:
    PrivateFolder() {
        const fs::path parent = systemTemporaryFolder();
        removeAbandonedFolders(parent, kPrefix);
        std::string pattern = utf8Of(parent / (std::string(kPrefix) + "XXXXXX"));
        const SignalsHeld held; // until the folder is registered for removal
        if (!createUniqueFolder(pattern))
            throw Error("Geçici klasör oluşturulamadı: " + pattern + " (" + systemErrorText(errno) + ")");
        m_path = pathFromUtf8(pattern);
        m_removeOnSignal.emplace(m_path, RemoveOnSignal::Kind::WorkFolder);
        m_lock.emplace(FileLock::forFolder(m_path));
    }
    ~PrivateFolder() {
        m_lock.reset();
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    static constexpr const char* kPrefix = "velkor-";

    static fs::path systemTemporaryFolder() {
        std::error_code error;
        const fs::path system = fs::temp_directory_path(error);
        return error ? fs::path("/tmp") : system;
    }

    fs::path m_path;
    std::optional<RemoveOnSignal> m_removeOnSignal;
    std::optional<FileLock> m_lock;
};

#ifdef VELKOR_PLOT
// Pictures are drawn without a display: on Qt's offscreen platform (Windows' own needs no display).
void startPictureApplication(std::optional<QGuiApplication>& application) {
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // Qt's note that it makes its own runtime folder is nothing the user has to act on.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            qt_message_output(type, context, message);
    });
    static int argc = 1;
    static char name[] = "velkor-convert";
    static char* argv[] = {name, nullptr};
    application.emplace(argc, argv);
}
#endif

int convert(const Arguments& arguments) {
    std::vector<fs::path> files;
    for (const std::string& file : arguments.files)
        files.push_back(pathFromUtf8(file));
    const fs::path temp = pathFromUtf8(arguments.temp);
    Request request = placeFiles(registry(), files);
    for (const auto& [driver, file] : arguments.optionalInputs)
        request.inputs.push_back({driver, pathFromUtf8(file)});
    request.alignmentNames = arguments.alignmentNames;
    const bool design = !request.inputs.empty() && request.inputs.front().driver->id() == "landxml";
    for (const std::string& choice : arguments.profiles) {
        const std::size_t equals = choice.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == choice.size())
            throw UsageError("--profile EKSEN=BOYKESİT biçiminde verilir: '" + choice + "'.");
        request.designProfiles[choice.substr(0, equals)] = choice.substr(equals + 1);
    }
    if (design && !arguments.temp.empty())
        throw UsageError("--temp bir LandXML tasarımına uygulanmaz: tasarımın çalışma dosyası yok.");

    OutputOptions options;
    options.document = arguments.output.empty() ? proposedDocument(request) : pathFromUtf8(arguments.output);
    options.settings = arguments.settings;
    options.stamp = runStamp();
    checkSettings(registry(), request, options);

    // Work files go to --temp DIR and stay there; otherwise to a private folder removed at the end.
    std::optional<PrivateFolder> privateFolder;
    std::vector<FileLock> folderLocks;
    if (!arguments.temp.empty()) {
        std::error_code error;
        fs::create_directories(temp, error);
        if (error)
            throw Error("Çalışma klasörü oluşturulamadı: " + arguments.temp + " (" + systemErrorText(error.value()) +
                        ")");
        folderLocks = lockRunFolders(registry(), options, temp);
        request.workFolder = temp;
    } else if (!design) {
        privateFolder.emplace();
        request.workFolder = privateFolder->path();
    }

#ifdef VELKOR_PLOT
    std::optional<QGuiApplication> application;
    if (drawsWithQt(options))
        startPictureApplication(application);
#endif
    CommandLineFeedback feedback;
    const Road road = read(registry(), request, feedback);
    const OutputSet written = write(registry(), road, options, feedback);
    // The result stands: a reader of the output that went away changes nothing of it.
    ignoreClosedPipes();
    feedback.clearProgress();
    for (const std::string& warning : feedback.warnings())
        std::cerr << "velkor-convert: uyarı: " << printable(warning) << "\n";
    for (const fs::path& path : written.written)
        std::cout << utf8Of(path) << '\n';
    if (arguments.check)
        for (const Alignment& alignment : road.alignments) {
            const std::string name = road.alignments.size() > 1 ? cp1254ToUtf8(alignment.name) : "";
            for (const GeometryFinding& finding : checkGeometry(alignment))
                std::cout << findingLine(finding, name) << '\n';
        }
    std::cout.flush();
    for (const FileProblem& problem : written.notRemoved)
        std::cerr << printable(utf8Of(problem.file)) << ": önceki kayıttan kalan bu dosya silinemedi ("
                  << problem.reason << "); yeni dosyalar yerinde, bu eski dosya yanlarında duruyor.\n";
    return written.notRemoved.empty() ? EXIT_SUCCESS : kExitIncomplete;
}

// The help starts with the usage line, then says what the program does.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_description(const CLI::App*) const override { return {}; }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return "Usage: velkor-convert HORIZONTAL.cks [VERTICAL.cks] [-o OUT.xml] [options]\n"
               "       velkor-convert DESIGN.xml [-o OUT.xml] [--alignment NAME]... [--layout standard]\n\n" +
               app->get_description() + "\n";
    }
};

constexpr const char* kSeeHelp = "Seçenekler için: velkor-convert --help\n";

// CLI11's messages are English; the user reads them in Turkish. Its texts begin with the option they
// concern ("--layout: 1.1 not in {exact,standard}").
std::string parseErrorText(const CLI::ParseError& error) {
    const std::string text = error.what();
    const std::size_t colon = text.find(": ");
    const std::string option = colon == std::string::npos ? std::string() : text.substr(0, colon);
    const std::string detail = colon == std::string::npos ? text : text.substr(colon + 2);
    if (dynamic_cast<const CLI::RequiredError*>(&error))
        return "Rapor verilmedi: en az eleman tablosu (yatay güzergah raporu) gerekir.";
    if (dynamic_cast<const CLI::ExtrasError*>(&error))
        return "Beklenmeyen seçenek ya da fazla argüman: " + detail;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        return option == "REPORT" ? std::string("En çok iki rapor verilir: eleman tablosu ve düşey tanım.")
                                  : option + " seçeneğinin değeri verilmedi.";
    if (dynamic_cast<const CLI::ValidationError*>(&error) || dynamic_cast<const CLI::ConversionError*>(&error)) {
        const std::size_t notIn = detail.find(" not in ");
        if (notIn != std::string::npos)
            return option + " için geçersiz değer: " + detail.substr(0, notIn) + " (olabilecekler: " +
                   detail.substr(notIn + 8) + ")";
        return option + " için geçersiz değer.";
    }
    return "Komut satırı anlaşılamadı (" + error.get_name() + ").";
}

void printError(const std::exception& error) {
    const auto* placed = dynamic_cast<const Error*>(&error);
    const std::string place = placed ? placeText(*placed) : std::string();
    std::cerr << (place.empty() ? std::string("velkor-convert") : printable(place)) << ": " << printable(error.what())
              << "\n";
}

// An output setting as an option: its choices and their help, or a free value.
void addSetting(CLI::App& app, const OutputSetting& setting, std::string& value) {
    std::string help = setting.help;
    std::vector<std::string> values;
    for (const SettingChoice& choice : setting.choices) {
        help = (values.empty() ? "" : help + ";\n") + choice.value + ": " + choice.help;
        values.push_back(choice.value);
    }
    CLI::Option* option = app.add_option("--" + setting.name, value, help)->type_name(setting.valueName);
    if (!values.empty())
        option->check(CLI::IsMember(values));
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    CLI::App app("Converts NetCAD road-design reports into a LandXML 1.0 document, the cleaned work file\n"
                 "(.gec) and the GSI-16 road files (aln_N*.gsi, prf_N*.gsi) beside it. Given a LandXML file\n"
                 "instead (recognised by its content), writes instrument GSI files (ALN00001.GSI ...) of its\n"
                 "alignments and, with --layout standard, a LandXML 1.2 document of them.",
                 "velkor-convert");
    app.formatter(std::make_shared<HelpFormatter>());
    // "/path/file.cks" is a file on Windows too, never an option written the Windows way.
    app.allow_windows_style_options(false);
    app.get_formatter()->column_width(26);
    app.add_option("REPORT", arguments.files,
                   "the horizontal report (element table) and, optionally, the vertical report, in either order")
        ->required()
        ->expected(1, 2)
        ->type_name("FILE");
    app.add_option("-o,--output", arguments.output,
                   "the LandXML document to write (default: the horizontal report's name with .xml)")
        ->type_name("FILE");
    std::map<const InputDriver*, std::string> inputOptions;
    for (const InputDriver* driver : registry().inputs())
        if (!driver->option().empty())
            app.add_option("--" + std::string(driver->option()), inputOptions[driver], driver->optionHelp())
                ->type_name("FILE");
    std::vector<std::string> fileOptions{"--output", "--temp"};
    for (const InputDriver* driver : registry().inputs())
        if (!driver->option().empty())
            fileOptions.push_back("--" + std::string(driver->option()));
    std::map<std::string, std::string> settings;
    for (const OutputDriver* driver : registry().outputs())
        for (const OutputSetting& setting : driver->settings()) {
            addSetting(app, setting, settings[setting.name]);
            if (setting.namesFile)
                fileOptions.push_back("--" + setting.name);
        }
    app.add_option("--alignment", arguments.alignmentNames,
                   "LandXML input: convert the alignment of this name (repeatable; default: all)")
        ->type_name("NAME");
    app.add_option("--profile", arguments.profiles,
                   "LandXML input: use the design profile PROFILE for the alignment ALIGNMENT where it has\n"
                   "several (repeatable; default: the first)")
        ->type_name("ALIGNMENT=PROFILE");
    app.add_option("--temp", arguments.temp,
                   "use DIR for the work files and leave them there, GSI files before splitting included\n"
                   "(default: a new private temporary folder, removed afterwards)")
        ->type_name("DIR");
    app.add_flag("--check", arguments.check,
                 "check the alignment's geometry and print each finding after the written files, one per line\n"
                 "beginning with \"kontrol: \" (findings do not change the exit code)");
    app.set_version_flag("--version", std::string("velkor-convert ") + kVersion, "show the version and exit");
    app.set_help_flag("-h,--help", "show this help and exit");
#ifdef _WIN32
    // The console shows what is written as UTF-8.
    ::SetConsoleOutputCP(CP_UTF8);
    const std::vector<std::string> words = windowsCommandLine();
    std::vector<const char*> wordPointers;
    for (const std::string& word : words)
        wordPointers.push_back(word.c_str());
    argc = static_cast<int>(wordPointers.size());
    const char* const* const given = wordPointers.data();
    (void)argv;
#else
    const char* const* const given = argv;
#endif
    try {
        app.parse(argc, given);
    } catch (const CLI::Success& success) {
        return app.exit(success);
    } catch (const CLI::ParseError& error) {
        std::cerr << "velkor-convert: " << printable(parseErrorText(error)) << "\n" << kSeeHelp;
        return kExitUsage;
    }
    for (const std::string& name : fileOptions)
        if (app.count(name) > 0 && app.get_option(name)->as<std::string>().empty()) {
            std::cerr << "velkor-convert: " << name << " seçeneği bir dosya adı ister.\n" << kSeeHelp;
            return kExitUsage;
        }
    for (const auto& [driver, file] : inputOptions)
        if (app.count("--" + std::string(driver->option())) > 0)
            arguments.optionalInputs[driver] = file;
    for (const auto& [name, value] : settings)
        if (app.count("--" + name) > 0)
            arguments.settings[name] = value;
    installSignalCleanup();
    try {
        return convert(arguments);
    } catch (const UsageError& error) {
        printError(error);
        std::cerr << kSeeHelp;
        return kExitUsage;
    } catch (const IncompleteSaveError& error) {
        printError(error);
        return kExitIncomplete;
    } catch (const std::bad_alloc&) {
        std::cerr << "velkor-convert: Error memory allocation.\n";
        return EXIT_FAILURE;
    } catch (const fs::filesystem_error& error) {
        std::cerr << "velkor-convert: " << printable(utf8Of(error.path1())) << ": "
                  << systemErrorText(error.code().value()) << "\n";
        return EXIT_FAILURE;
    } catch (const std::exception& error) {
        printError(error);
        return EXIT_FAILURE;
    }
}
