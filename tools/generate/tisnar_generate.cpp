// SPDX-License-Identifier: GPL-3.0-or-later
// tisnar-generate: writes the shipped content of data/Data (blanks, sample data, template
// catalogues, textures and pictures) from the designs in this folder, the same files on every
// run. A developer's tool: built with the project, never installed. It runs in a throwaway
// user folder and configuration, so nothing of the developer's own data reaches the content.

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

#include "generate/generators.h"
#include "generate/template_design.h"

namespace {

// The help text that the parser shows for --help and that main prints when the command line is not
// usable.
constexpr const char* kDescription =
    "Writes the shipped content of the Data folder:\n"
    "  cards       the blanks of every kind, the default card and the working-copy seeds\n"
    "  samples     the sample contact database and a saved project of every kind\n"
    "  templates   the template catalogues, and the contact sheet of their thumbnails\n"
    "  images      the textures and pictures of Images/\n"
    "  all         all of these, the images first (the templates draw on them)\n"
    "The programs of the build folder read the Data folder beside them (the shipped tree),\n"
    "so the templates take their logos, textures and pictures from there.";

}  // namespace

int main(int argc, char** argv) {
  // A throwaway user folder and configuration, as the tests have.
  QTemporaryDir userRoots;
  // Pointing the configuration and data locations into the temporary folder keeps anything in the
  // developer's own settings out of the written content; the folder is removed when userRoots goes
  // out of scope at the end of main.
  qputenv("XDG_CONFIG_HOME", QDir(userRoots.path()).filePath(QStringLiteral("config")).toUtf8());
  qputenv("XDG_DATA_HOME", QDir(userRoots.path()).filePath(QStringLiteral("data")).toUtf8());
  // The platform must be chosen before QGuiApplication is built. Offscreen lets the tool run
  // without a display, but a platform the caller set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromLatin1(kDescription));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("command"),
                               QStringLiteral("cards, samples, templates, images or all"));
  parser.addPositionalArgument(
      QStringLiteral("data-folder"),
      QStringLiteral("the Data folder to write (default: data/Data of the source tree)"),
      QStringLiteral("[DATA_FOLDER]"));
  const QCommandLineOption sheetOption(
      QStringLiteral("contact-sheet"),
      QStringLiteral("where the templates' contact sheet goes (default: docs/templates.png of "
                     "the source tree, or templates.png in another DATA_FOLDER)"),
      QStringLiteral("FILE"));
  parser.addOption(sheetOption);
  // Exits straight away for --help or an unknown option.
  parser.process(app);

  const QStringList arguments = parser.positionalArguments();
  const QStringList commands{QStringLiteral("cards"), QStringLiteral("samples"),
                             QStringLiteral("templates"), QStringLiteral("images"),
                             QStringLiteral("all")};
  // One or two positional arguments are accepted, the first being a known command. A usage error
  // returns 2, kept apart from 1, which means generation failed.
  if (arguments.isEmpty() || arguments.size() > 2 || !commands.contains(arguments[0])) {
    std::fputs(qUtf8Printable(parser.helpText()), stderr);
    return 2;
  }
  const QString command = arguments[0];
  const bool defaultRoot = arguments.size() < 2;
  // With no folder given, the source tree's data/Data is used. Otherwise the folder is made
  // absolute, so "gen cards out" run in /work writes under "/work/out/". The trailing slash lets
  // the generators add file names directly.
  const QString root =
      (defaultRoot ? QStringLiteral(TISNAR_SOURCE_DIR "/data/Data")
                   : QDir(arguments[1]).absolutePath()) + u'/';
  QString sheet = parser.value(sheetOption);
  // An empty --contact-sheet value counts as not given.
  if (sheet.isEmpty())
    sheet = defaultRoot ? QStringLiteral(TISNAR_SOURCE_DIR "/docs/templates.png")
                        : root + QStringLiteral("templates.png");

  using namespace tisnar::generate;
  const bool all = command == u"all";
  bool ok = true;
  // Images come first because the templates draw on them. Each step runs only while ok holds, so
  // the first failure skips every later writer.
  if (ok && (all || command == u"images")) ok = writeTexturesAndPictures(root);
  if (ok && (all || command == u"cards")) ok = writeShippedCards(root);
  if (ok && (all || command == u"samples")) ok = writeSampleData(root);
  if (ok && (all || command == u"templates")) ok = writeTemplates(root, sheet);
  // Problems the designs report fail the run even when every writer returned true.
  const int problems = tisnar::design::problemCount();
  if (problems > 0)
    std::fprintf(stderr, "tisnar-generate: %d problem(s); the content is not fit to ship\n",
                 problems);
  return ok && problems == 0 ? 0 : 1;
}
