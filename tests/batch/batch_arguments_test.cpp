// SPDX-License-Identifier: GPL-3.0-or-later
// How every tisnar-batch command takes its command line apart.
#include <gtest/gtest.h>

#include "batch/batch_arguments.h"

namespace tisnar {
namespace {

// Builds a QStringList from UTF-8 literals, so expected values read as plain lists.
QStringList words(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* w : list) out << QString::fromUtf8(w);
  return out;
}

// Parses with 1 as the start, which leaves "cmd" out of every result. -v and --cmyk are flags, the
// predicate makes -o and --dpi take a value, and any other option is unknown.
BatchArguments split(std::initializer_list<const char*> line) {
  return splitBatchArguments(words(line), 1, {QStringLiteral("-v"), QStringLiteral("--cmyk")},
                             [](const QString& name) { return name == u"-o" || name == u"--dpi"; });
}

// A lone "-" is a positional, "--" ends the options so the later -o and --x are positionals, and
// options keep their command-line order.
TEST(BatchArguments, ValuesPositionalsAndTheEndOfOptions) {
  const BatchArguments a = split({"cmd", "a.prgi", "--dpi=600", "-o", "out.png", "-", "-v", "--", "-o", "--x"});
  EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
  EXPECT_FALSE(a.help);
  EXPECT_EQ(a.positional, words({"a.prgi", "-", "-o", "--x"}));
  ASSERT_EQ(a.options.size(), 3);
  EXPECT_EQ(a.options[0].name, "--dpi");
  EXPECT_EQ(a.options[0].value, QStringLiteral("600"));
  EXPECT_EQ(a.options[1].name, "-o");
  EXPECT_EQ(a.options[1].value, QStringLiteral("out.png"));
  EXPECT_EQ(a.options[2].name, "-v");
  EXPECT_FALSE(a.options[2].value.has_value());
  // An empty inline value is a value; a value may itself start with a dash.
  const BatchArguments b = split({"cmd", "--dpi=", "-o", "-v"});
  ASSERT_EQ(b.options.size(), 2);
  EXPECT_EQ(b.options[0].value, QString());
  EXPECT_EQ(b.options[1].value, QStringLiteral("-v"));
}

// Each line has a problem; where there are several, only the first one reached is reported, as
// with --colour coming before the bare --dpi.
TEST(BatchArguments, TheFirstThingWrongIsTold) {
  const struct {
    std::initializer_list<const char*> line;
    const char* error;
  } cases[] = {
      {{"cmd", "a.prgi", "--colour", "red", "--dpi"}, "unknown option '--colour'"},
      {{"cmd", "a.prgi", "--dpi"}, "option --dpi needs a value"},
      {{"cmd", "--cmyk=yes"}, "option --cmyk takes no value"},
      {{"cmd", "-o=x.png"}, "unknown option '-o=x.png'"},  // inline values are for long options
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.line).error, QString::fromUtf8(c.error)) << c.error;
  // --help wins over the unknown option after it: help is set and error stays empty.
  const BatchArguments help = split({"cmd", "--help", "--colour"});
  EXPECT_TRUE(help.help);
  EXPECT_TRUE(help.error.isEmpty());
}

// A command's table: either name of an option gives its long name, and a short option takes
// its value joined on as well ("-oFILE").
TEST(BatchArguments, TheOptionTableNamesEachOptionOnce) {
  const QList<BatchOptionDeclaration> table = {
      {QStringLiteral("-o"), QStringLiteral("--output"), QStringLiteral("FILE"), {}},
      {QStringLiteral("-v"), QStringLiteral("--verbose"), {}, {}},
  };
  // With a table, -oa.png, --output=b.png, -o c.png and -o- all give --output, and -v and
  // --verbose both give --verbose. last() returns the final value, here "-".
  const BatchArguments a = splitBatchArguments(
      words({"cmd", "-oa.png", "--output=b.png", "-o", "c.png", "-o-", "-v", "--verbose"}), 1, table);
  ASSERT_TRUE(a.error.isEmpty()) << a.error.toStdString();
  QStringList values;
  for (const BatchOption& o : a.options) values << o.name + u' ' + o.value.value_or(QStringLiteral("(flag)"));
  EXPECT_EQ(values, words({"--output a.png", "--output b.png", "--output c.png", "--output -",
                           "--verbose (flag)", "--verbose (flag)"}));
  EXPECT_EQ(a.last(u"--output"), QStringLiteral("-"));
  EXPECT_TRUE(a.has(u"--verbose"));
  // Short flags are not bundled, so -vx is unknown, and a short option takes no =value.
  EXPECT_EQ(splitBatchArguments(words({"cmd", "-vx"}), 1, table).error, QStringLiteral("unknown option '-vx'"));
  EXPECT_EQ(splitBatchArguments(words({"cmd", "-o=x"}), 1, table).error, QStringLiteral("unknown option '-o=x'"));
  EXPECT_EQ(splitBatchArguments(words({"cmd", "--verbose=1"}), 1, table).error,
            QStringLiteral("option --verbose takes no value"));
}

}  // namespace
}  // namespace tisnar
