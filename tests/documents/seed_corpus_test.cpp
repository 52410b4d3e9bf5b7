// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzzers' seed corpus is made by our own writer and must stay what it writes. Hostile
// inputs kept in tests/data/documents/fuzz (hand-made ones, and any input a fuzzer ever found
// a fault with) are replayed here through the fuzzers' own checks.
//
// Regenerate the corpus after a deliberate format change with
//   build/tests/documents_seed_corpus_test --gtest_filter='*WriteCorpus' \
//     --gtest_also_run_disabled_tests
#include "documents/document_checks.h"
#include "documents/sample_documents.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <map>

namespace tisnar {
namespace {

QString corpusDir() { return QStringLiteral(TISNAR_SOURCE_DIR "/fuzz/corpus"); }

QByteArray twoRecordContainer() {
  TProjectFile file;
  file.AddElementXML("Back", file.AddElementXML("DataBase"))->AddElement("Koef")->Text = "1";
  QByteArray bytes = file.SaveToBytes();
  samples::buildCard(file, false);
  return bytes + TProjectFile::EncodeRecord(file.Document().AsString(), bytes.size());
}

// File name (relative to the corpus folder) -> content.
std::map<QString, QByteArray> expectedCorpus() {
  std::map<QString, QByteArray> files;
  auto add = [&](const QString& stem, const QString& ext, auto build) {
    TProjectFile file;
    build(file);
    files["xml/" + stem + ".xml"] = file.Document().AsString().toUtf8();
    files["project_file/" + stem + ext] = file.SaveToBytes();
  };
  add("card_project", ".prgi", [](TProjectFile& f) { samples::buildCard(f, true); });
  add("card_template", ".prgi", [](TProjectFile& f) { samples::buildCard(f, false); });
  add("company_record", ".bcdb", [](TProjectFile& f) { samples::buildCompanyRecord(f); });
  add("minimal_card", ".prgi", [](TProjectFile& f) {
    f.AddElementXML("Back", f.AddElementXML("DataBase"))->AddElement("Koef")->Text = "1";
  });
  files["project_file/two_records.prgi"] = twoRecordContainer();
  // Shapes the writer never makes but readers meet: indentation, CDATA, attributes, damage.
  files["xml/hand_edited.xml"] =
      "<?xml version=\"1.0\"?>\n<DataBase>\n  <Back>\n    <Koef> 1 </Koef>\n"
      "    <Kind><![CDATA[Solid]]></Kind>\n  </Back>\n  <21 id=\"x\"><Text>a</Text></21 id=\"x\">\n"
      "</DataBase>\n<Second/>\n";
  files["xml/truncated.xml"] = files["xml/card_project.xml"].left(700);
  return files;
}

TEST(SeedCorpus, IsWhatTheWriterWrites) {
  for (const auto& [name, content] : expectedCorpus()) {
    QFile file(corpusDir() + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString() << " is missing";
    EXPECT_EQ(file.readAll(), content) << name.toStdString() << " differs from the writer";
  }
}

// Not a check: rewrites the corpus in the source tree (see the top of this file).
TEST(SeedCorpus, DISABLED_WriteCorpus) {
  for (const auto& [name, content] : expectedCorpus()) {
    QFile file(corpusDir() + "/" + name);
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    ASSERT_EQ(file.write(content), content.size()) << name.toStdString();
  }
}

TEST(SeedCorpus, WrittenDocumentsReadCleanly) {
  TSimploXML::SetDefaultReadErrorHandler([](const QString& name) {
    ADD_FAILURE() << "read error in " << name.toStdString();
  });
  for (const auto& [name, content] : expectedCorpus()) {
    if (name.startsWith("project_file/")) {
      TProjectFile file;
      EXPECT_TRUE(file.LoadFromBytes(content)) << name.toStdString();
      EXPECT_NE(file.GetRoot(), nullptr) << name.toStdString();
    } else if (!name.contains("truncated") && !name.contains("hand_edited")) {
      TSimploXML document;
      EXPECT_TRUE(document.LoadFromString(QString::fromUtf8(content))) << name.toStdString();
      EXPECT_EQ(document.AsString().toUtf8(), content) << name.toStdString();
    }
  }
  TSimploXML::SetDefaultReadErrorHandler({});
}

// Every corpus file and every input kept from a fuzzer run keeps the fuzzers' properties.
TEST(FuzzInputs, KeepTheirProperties) {
  TSimploXML::SetDefaultReadErrorHandler([](const QString&) {});
  int count = 0;
  for (const QString& root : {corpusDir(), test::dataDir() + "/documents/fuzz"}) {
    for (const char* kind : {"xml", "project_file"}) {
      QDirIterator it(root + "/" + kind, QDir::Files);
      while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const char* broken = QByteArray(kind) == "xml"
                                 ? checks::checkXmlText(QString::fromUtf8(bytes))
                                 : checks::checkContainer(bytes);
        EXPECT_EQ(broken, nullptr) << file.fileName().toStdString() << ": " << broken;
        ++count;
      }
    }
  }
  EXPECT_GE(count, 19);
  TSimploXML::SetDefaultReadErrorHandler({});
}

}  // namespace
}  // namespace tisnar
