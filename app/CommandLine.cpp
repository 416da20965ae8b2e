#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <tuple>

#include "export/PictureExport.h"

namespace mapvine {
namespace {

struct OptionRow {
  const char* name;
  const char* valueName;  // nullptr for a switch
  const char* description;
};

// The program's own options, in the order --help lists them.
constexpr OptionRow kOptions[] = {
    {"refresh", nullptr, "Refresh the picture from the node once it is up (as F5 does)."},
    {"trace", nullptr, "Start with the internal trace on (written to mapvine.trc); with --query the pass is traced."},
    {"arrange", nullptr,
     "Arrange the picture by its connections once it is up and refreshed (as Arrange > Arrange by Connections "
     "does); combines with --save and --render."},
    {"render", "FILE.png",
     "After opening and refreshing, write the whole picture as a PNG image and exit without showing a window."},
    {"save", "FILE.top", "Likewise, save the picture as a saved topology; combines with --render."},
    {"export", "FILE",
     "Likewise, write the picture for other programs, in the format its extension names: .svg, .pdf, "
     ".graphml, .dot or .json. Hidden nodes are left out. Runs after --refresh and --arrange, before --save."},
    {"export-all", nullptr, "With --export: include the hidden nodes and their links."},
    {"export-pages", nullptr,
     "With --export FILE.pdf: the picture at its size on screen across A4 pages, instead of one page that "
     "fits it."},
    {"changes", nullptr,
     "With --refresh, without a window: print what the refresh changed in the picture, one line each, sorted: "
     "new, gone, active or inactive, then the node's name, or a link's two ends and TG number; exit 0 when "
     "nothing changed, 1 when something did, 2 on trouble. Combines with --save and --render."},
    {"query", nullptr,
     "Without a window: print the topology and directory the node reports, refresh a picture from them and "
     "print what it holds. Takes only --trace."},
    {"history", nullptr,
     "Without a window: print the change history, one change per line, oldest first: the time (ISO 8601), "
     "then the words --changes prints; exit 0 when it printed changes, 1 when there were none, 2 on trouble. "
     "Takes --since, --until, --resource, --format and --history-db."},
    {"since", "TIME",
     "With --history: changes from this time on: an ISO 8601 date or date and time (local unless it carries "
     "an offset), or a span back from now such as 90m, 24h or 7d."},
    {"until", "TIME", "With --history: changes before this time, written as for --since."},
    {"resource", "NAME", "With --history: only the changes of this node, or of the links that end at it."},
    {"format", "FORMAT",
     "With --history: text (the default), csv (with a header line) or json (one object per line)."},
    {"history-db", "LOCATION",
     "Keep the change history in this SQLite file, or in a shared PostgreSQL database given as "
     "postgresql://user:password@host:port/database, instead of the user's own file."},
    {"version", nullptr, "Show the program's version."},
    {"help", nullptr, "Show this text."},
};

// Options that Qt's application object takes out of the arguments itself
// (the GUI and widget layers and the X11 platform). They are known here only
// so that they are not refused as unknown; --help does not list them.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "style", "stylesheet", "display", "geometry", "title", "icon", "name"};
constexpr const char* kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

const char* const kDescription =
    "Draws the APPN topology known to the local SNA node.\n"
    "Without options the topology window opens on a new picture, or on FILE.top.";

const char* const kEpilogue =
    "\nQt's own options (-platform, -style, -display, ...) are passed on to Qt;\n"
    "\"--\" ends the options, so that a file name may start with \"-\".\n"
    "The node library libsnactl.so is taken from $MAPVINE_SNACTL when set, else from\n"
    "the program's folder, else from the installed library folder and the system\n"
    "library path.\n";

void Configure(QCommandLineParser& parser) {
  // Qt's options come with one dash ("-platform xcb"), the program's with two.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(kDescription);
  for (const OptionRow& row : kOptions) {
    const QString valueName = row.valueName ? row.valueName : QString();
    parser.addOption(QCommandLineOption(row.name, row.description, valueName));
  }
  auto addHidden = [&parser](const char* name, const char* valueName) {
    QCommandLineOption option(name, {}, valueName);
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  };
  for (const char* name : kQtOptionsWithValue) addHidden(name, "value");
  for (const char* name : kQtSwitches) addHidden(name, "");
  parser.addPositionalArgument("FILE.top", "A saved picture to open.", "[FILE.top]");
}

bool TakesValue(const QString& argument) {
  const QString name = argument.mid(argument.startsWith("--") ? 2 : 1);
  return std::any_of(std::begin(kOptions), std::end(kOptions),
                     [&](const OptionRow& row) { return row.valueName && name == row.name; });
}

// The unknown option as it was written ("--frobnicate", "-x").
QString WrittenAs(const QStringList& args, const QString& name) {
  for (const QString& arg : args) {
    if (arg == "--") break;
    const QString written = arg.section('=', 0, 0);
    if (written == "-" + name || written == "--" + name) return written;
  }
  return "--" + name;
}

bool IsQtOption(const QString& name) {
  const auto named = [&name](const char* option) { return name == option; };
  return std::any_of(std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue), named) ||
         std::any_of(std::begin(kQtSwitches), std::end(kQtSwitches), named);
}

// Whether the line holds anything besides `option` and Qt's own options.
bool HasOtherArguments(const QCommandLineParser& parser, const QString& option) {
  const QStringList names = parser.optionNames();
  const bool otherOption = std::any_of(names.begin(), names.end(), [&option](const QString& name) {
    return name != option && !IsQtOption(name);
  });
  return otherOption || names.count(option) > 1 || !parser.positionalArguments().isEmpty();
}

ParsedCommandLine Failure(const QString& error) { return {CommandLine{}, error.toStdString()}; }

// --export and the switches that shape it; an error text when they do not
// fit together.
QString TakeExport(const QCommandLineParser& parser, CommandLine& line) {
  const QStringList values = parser.values("export");
  line.exportAll = parser.isSet("export-all");
  line.exportPages = parser.isSet("export-pages");
  if (values.isEmpty()) {
    if (line.exportAll) return "--export-all needs --export";
    if (line.exportPages) return "--export-pages needs --export";
    return {};
  }
  if (values.size() > 1) return "--export given twice";
  if (values.first().isEmpty()) return "--export needs a file name";
  const std::string path = values.first().toStdString();
  const std::optional<ExportFormat> format = ExportFormatOf(path);
  if (!format) return "--export writes a .svg, .pdf, .graphml, .dot or .json file: " + values.first();
  if (line.exportPages && format != ExportFormat::Pdf) return "--export-pages needs a .pdf file: " + values.first();
  line.exportPath = path;
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  QStringList arguments{"mapvine"};
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  QCommandLineParser parser;
  Configure(parser);
  if (!parser.parse(arguments)) {
    if (!parser.unknownOptionNames().isEmpty()) {
      return Failure("unknown option '" + WrittenAs(arguments, parser.unknownOptionNames().first()) + "'");
    }
    // The one other way a known option fails: its value is missing.
    if (TakesValue(arguments.last())) {
      const bool file = arguments.last().endsWith("render") || arguments.last().endsWith("save");
      return Failure(arguments.last() + (file ? " needs a file name" : " needs a value"));
    }
    return Failure(parser.errorText());
  }

  CommandLine line;
  for (const char* exclusive : {"help", "version"}) {
    if (!parser.isSet(exclusive)) continue;
    if (HasOtherArguments(parser, exclusive)) {
      return Failure(QStringLiteral("--%1 takes no other arguments").arg(exclusive));
    }
    line.mode = parser.isSet("help") ? CommandLine::Mode::Help : CommandLine::Mode::Version;
    return {line, {}};
  }
  line.trace = parser.isSet("trace");
  line.refresh = parser.isSet("refresh");
  line.changes = parser.isSet("changes");
  line.arrange = parser.isSet("arrange");
  if (line.changes && !line.refresh) return Failure("--changes needs --refresh");
  for (const auto& [option, extension, target] :
       {std::tuple{"render", ".png", &line.renderPath}, std::tuple{"save", ".top", &line.savePath}}) {
    const QStringList values = parser.values(option);
    if (values.isEmpty()) continue;
    const QString written = QStringLiteral("--") + option;
    if (values.size() > 1) return Failure(written + " given twice");
    if (values.first().isEmpty()) return Failure(written + " needs a file name");
    if (!values.first().endsWith(extension)) {
      return Failure(written + " writes a " + extension + " file: " + values.first());
    }
    *target = values.first().toStdString();
  }
  if (const QString error = TakeExport(parser, line); !error.isEmpty()) return Failure(error);
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return Failure("only one file can be opened: '" + files[0] + "' and '" + files[1] + "'");
  if (!files.isEmpty()) line.file = files.first().toStdString();

  const QStringList historyDb = parser.values("history-db");
  if (historyDb.size() > 1) return Failure("--history-db given twice");
  if (!historyDb.isEmpty()) line.historyDb = historyDb.first().toStdString();
  const bool history = parser.isSet("history");
  for (const auto& [option, target] : {std::pair{"since", &line.since}, std::pair{"until", &line.until},
                                       std::pair{"resource", &line.resource}, std::pair{"format", &line.format}}) {
    const QStringList values = parser.values(option);
    if (values.isEmpty()) continue;
    if (!history) return Failure(QStringLiteral("--%1 needs --history").arg(option));
    if (values.size() > 1) return Failure(QStringLiteral("--%1 given twice").arg(option));
    *target = values.first().toStdString();
  }
  if (history) {
    if (line.refresh || line.trace || !line.file.empty() || line.Batch() || parser.isSet("query")) {
      return Failure("--history takes only --since, --until, --resource, --format and --history-db");
    }
    line.mode = CommandLine::Mode::History;
    return {line, {}};
  }

  if (parser.isSet("query")) {
    if (line.refresh || line.arrange || !line.file.empty() || line.Batch()) return Failure("--query takes only --trace");
    line.mode = CommandLine::Mode::Query;
  }
  return {line, {}};
}

std::vector<char*> QtArguments(int argc, char** argv) {
  std::vector<char*> kept;
  for (int i = 0; i < argc && std::strcmp(argv[i], "--") != 0; ++i) kept.push_back(argv[i]);
  kept.push_back(nullptr);
  return kept;
}

std::string UsageText() {
  QCommandLineParser parser;
  Configure(parser);
  // Qt names the program from the application object, which --help does
  // not need and so never creates.
  QString text = parser.helpText().replace("<executable_name>", "mapvine");
  return (text + kEpilogue).toStdString();
}

std::string VersionText() { return std::string("mapvine ") + MAPVINE_VERSION + "\n"; }

}  // namespace mapvine
