// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xml_document.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>
#include <random>

// Declaring PrintTo in Qt's namespace lets gtest find it by argument-dependent lookup, so failure
// messages show QString values as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace tisnar {
namespace {

// This is the declaration the writer puts in front of every body. It is 39 characters long, the
// same as TSimploXML::Header, and AsString output is compared against kHeader plus the body with
// nothing in between.
const QString kHeader = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");

// Compact picture of a tree: name{'text'}[children...], for comparing whole trees in one line.
QString dump(const TElementDocXML& element) {
  // Produces the name, then the text as {'…'} only when it is non-empty, then the children in
  // brackets, comma-joined and dumped recursively. For example, <a>t<b>u</b></a> gives
  // "a{'t'}[b{'u'}]", and a bare "a" means no text and no children.
  QString out = element.Name;
  if (!element.Text.isEmpty()) out += "{'" + element.Text + "'}";
  if (!element.Elements().empty()) {
    QStringList children;
    for (const auto& child : element.Elements()) children << dump(*child);
    out += "[" + children.join(",") + "]";
  }
  return out;
}

QString dump(const TSimploXML& document) {
  return document.Root() ? dump(*document.Root()) : QStringLiteral("(empty)");
}

// Compares name, text and child count, then the children pairwise in order. An ASSERT failure
// returns from this call only, so a mismatch stops that branch while the caller goes on.
void expectSameTree(const TElementDocXML& a, const TElementDocXML& b) {
  ASSERT_EQ(a.Name, b.Name);
  ASSERT_EQ(a.Text, b.Text) << "in element " << a.Name.toStdString();
  ASSERT_EQ(a.Elements().size(), b.Elements().size()) << "in element " << a.Name.toStdString();
  for (size_t i = 0; i < a.Elements().size(); ++i) {
    expectSameTree(*a.Elements()[i], *b.Elements()[i]);
  }
}

// Every test starts with a silent global handler and leaves none behind.
class XmlDocumentTest : public ::testing::Test {
 protected:
  // Load errors report an element name, and the fixture collects them in `reported`. TearDown
  // installs an empty handler so no later test calls a lambda that still points at this destroyed
  // fixture.
  void SetUp() override {
    TSimploXML::SetDefaultReadErrorHandler([this](const QString& name) { reported << name; });
  }
  void TearDown() override { TSimploXML::SetDefaultReadErrorHandler({}); }
  QStringList reported;
};

// After Clear, AsString is empty again, with no header either, just as for a document that never
// had a root.
TEST_F(XmlDocumentTest, EmptyDocumentWritesNothing) {
  TSimploXML document;
  EXPECT_EQ(document.Root(), nullptr);
  EXPECT_EQ(document.AsString(), QString());
  document.CreateRoot("DataBase");
  document.Clear();
  EXPECT_EQ(document.AsString(), QString());
}

TEST_F(XmlDocumentTest, CardDocumentReadsBackAndWritesTheSameText) {
  const QString text = kHeader + "<DataBase><Back><Koef>1</Koef></Back></DataBase>";
  ASSERT_EQ(TSimploXML::Header.size(), 39);

  TSimploXML built;
  // AddElement returns the new child, which allows the chain; assigning Text to the last element
  // gives Koef{'1'}.
  built.CreateRoot("DataBase")->AddElement("Back")->AddElement("Koef")->Text = "1";
  EXPECT_EQ(built.AsString(), text);

  TSimploXML read;
  ASSERT_TRUE(read.LoadFromString(text));
  EXPECT_EQ(dump(read), "DataBase[Back[Koef{'1'}]]");
  EXPECT_EQ(read.AsString(), text);
  EXPECT_TRUE(reported.isEmpty());
}

struct ReadCase {
  const char* title;
  QString input;
  bool ok;
  QString tree;
};
// Makes failure messages for a table case show its title instead of its fields.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.title; }

class XmlReadTable : public XmlDocumentTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(XmlReadTable, ReadsTheSpecifiedTree) {
  const ReadCase& c = GetParam();
  TSimploXML document;
  // The stale root must be gone after any load, even a failing one: EmptyTextFails expects
  // "(empty)", not "Stale".
  document.CreateRoot("Stale");
  EXPECT_EQ(document.LoadFromString(c.input), c.ok);
  EXPECT_EQ(dump(document), c.tree);
}

// The table pins down reader quirks. The whole tag content, attributes included, is the name. A
// closing tag that does not match opens a child named "/a". Later text replaces earlier text. Only
// the first top-level element is read. A failed read keeps what it had built.
INSTANTIATE_TEST_SUITE_P(
    Reader, XmlReadTable,
    ::testing::Values(
        ReadCase{"BlankTextReadsEmpty", kHeader + "<a> \t\r\n </a>", true, "a"},
        ReadCase{"BlanksAroundTextKept", "<a>  x y  </a>", true, "a{'  x y  '}"},
        ReadCase{"CdataKeepsMarkup", "<a><![CDATA[1 < 2 > 0]]></a>", true, "a{'1 < 2 > 0'}"},
        ReadCase{"CdataMergesWithNeighbours", "<a>x<![CDATA[<y>]]>z</a>", true, "a{'x<y>z'}"},
        ReadCase{"CdataOpenerAnyCase", "<a><![cdata[<b>]]></a>", true, "a{'<b>'}"},
        ReadCase{"UnterminatedCdataFails", "<a><![CDATA[abc</a>", false, "a"},
        ReadCase{"TextThenChild", "<a>t<b>u</b></a>", true, "a{'t'}[b{'u'}]"},
        ReadCase{"LaterTextReplacesEarlier", "<a>x<b></b>y</a>", true, "a{'y'}[b]"},
        ReadCase{"OnlyFirstTopLevelElement", "<a>1</a><b>2</b>", true, "a{'1'}"},
        ReadCase{"IndentationIgnored", "<a>\n  <b>1</b>\n  <c></c>\n</a>\n", true, "a[b{'1'},c]"},
        ReadCase{"TagContentIsTheName", "<a x=\"1\">v</a x=\"1\">", true, "a x=\"1\"{'v'}"},
        ReadCase{"MismatchedCloseOpensChild", "<a><b></a></b>", false, "a[b[/a[/b]]]"},
        ReadCase{"TruncatedKeepsWhatWasRead", "<a><b>text</b><c>cut", false, "a[b{'text'},c]"},
        ReadCase{"XmlTokensDropped", "<a>?xml text</a>", true, "a"},
        ReadCase{"NoTagsIsEmptySuccess", "just text", true, "(empty)"},
        ReadCase{"HeaderOnly", kHeader, true, "(empty)"},
        ReadCase{"EmptyTextFails", "", false, "(empty)"},
        ReadCase{"LeadingTextSkipped", "junk<a>1</a>", true, "a{'1'}"},
        ReadCase{"CyrillicAndEmojiNames", "<Карта><😀>ок</😀></Карта>", true,
                 "Карта[😀{'ок'}]"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST_F(XmlDocumentTest, ElementsByNameIsExactAndDirect) {
  TSimploXML document;
  TElementDocXML* root = document.CreateRoot("DataBase");
  TElementDocXML* first = root->AddElement("Back");
  root->AddElement("Data")->AddElement("Back");
  TElementDocXML* second = root->AddElement("Back");

  // Only direct children match, in document order, and the match is case-sensitive. The Back under
  // Data is not returned, and "back" matches nothing.
  EXPECT_EQ(root->ElementsByName(u"Back"), (std::vector<TElementDocXML*>{first, second}));
  EXPECT_TRUE(root->ElementsByName(u"back").empty());
  EXPECT_TRUE(root->ElementsByName(u"Koef").empty());
}

TEST_F(XmlDocumentTest, ClearKeepsNameAndText) {
  TElementDocXML element("Back");
  element.Text = "t";
  element.AddElement("Koef")->AddElement("x");
  // Clear removes children only: the name and text stay.
  element.Clear();
  EXPECT_EQ(dump(element), "Back{'t'}");
}

TEST_F(XmlDocumentTest, CreateRootReplacesTheDocument) {
  TSimploXML document;
  document.CreateRoot("Old")->AddElement("Child");
  // The second CreateRoot drops the old root together with its Child.
  document.CreateRoot("New");
  EXPECT_EQ(dump(document), "New");
}

// Texts the bare writer would damage: markup, CDATA terminators and non-ASCII content.
TEST_F(XmlDocumentTest, TextsWithMarkupRoundTrip) {
  const QStringList texts = {
      "a < b",           "<b>bold</b>",   "]]>",         "x]]>y<",     "<![CDATA[z]]>",
      "]]]]>>><<",       "a]]]>b<",       "&amp; & &lt;", "\"q\" 'q'", "Привет, мир",
      "😀 и 👍🏽 < 🎉",  "</a>",          "<",           ">",          "< leading blank",
  };
  for (const QString& text : texts) {
    TSimploXML document;
    TElementDocXML* root = document.CreateRoot("a");
    root->Text = text;
    root->AddElement("b")->Text = text;
    const QString written = document.AsString();
    // Only texts without '<' must appear verbatim. The others may be encoded another way, as long
    // as reading restores them exactly.
    if (!text.contains(u'<')) {
      EXPECT_TRUE(written.contains(text)) << "written verbatim";
    }

    TSimploXML read;
    ASSERT_TRUE(read.LoadFromString(written)) << text.toStdString();
    expectSameTree(*document.Root(), *read.Root());
    // Writing the read tree again must give the same text, so the encoding of a given tree does
    // not vary.
    EXPECT_EQ(read.AsString(), written);
  }
}

// What the reader drops by design cannot be written back; the rest must survive any mix.
QString expectedAfterReading(const QString& text, const QString& name) {
  // This mirrors what the reader drops. Text of characters up to the space reads as empty, as in
  // BlankTextReadsEmpty, and so does text starting "?xml". Text equal to "/" plus the element's
  // own name also reads as empty: for an element Koef, "/Koef" is expected back as "".
  const bool blank = std::all_of(text.begin(), text.end(), [](QChar c) { return c <= u' '; });
  if (blank || text.startsWith("?xml") || text == "/" + name) return {};
  return text;
}

TEST_F(XmlDocumentTest, RandomTreesRoundTrip) {
  // The fixed seed makes every run build the same 300 trees, so a failing written text can be
  // reproduced.
  std::mt19937 random(20240611);
  const QStringList nameParts = {"a", "B", "Koef", "21", "Имя", "_", "x-y", "😀", "<n", "z.z"};
  const QStringList textParts = {"<",  ">",  "]]>", "]",  "[",  "!",  "CDATA", "&", " ", "\n",
                                 "\"", "'",  "/",   "?xml", "Ж", "😀", "x",   "12,5", "\t", "a"};
  // Concatenates between 0 and `most` random parts. Empty results are possible, which is why empty
  // names are replaced by "r" or "e".
  auto pick = [&](const QStringList& parts, int most) {
    QString out;
    const int count = std::uniform_int_distribution<int>(0, most)(random);
    for (int i = 0; i < count; ++i) {
      out += parts[std::uniform_int_distribution<int>(0, int(parts.size()) - 1)(random)];
    }
    return out;
  };

  for (int round = 0; round < 300; ++round) {
    TSimploXML document;
    TSimploXML expected;
    // Each pair holds matching elements of the written and the expected document. Any earlier
    // element may receive the next child, so depth and width vary from round to round.
    std::vector<std::pair<TElementDocXML*, TElementDocXML*>> open;
    QString rootName = pick(nameParts, 2);
    if (rootName.isEmpty()) rootName = "r";
    open.push_back({document.CreateRoot(rootName), expected.CreateRoot(rootName)});
    const int elements = std::uniform_int_distribution<int>(0, 25)(random);
    for (int i = 0; i < elements; ++i) {
      auto [parent, expectedParent] = open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(random)];
      QString name = pick(nameParts, 2);
      if (name.isEmpty()) name = "e";
      TElementDocXML* child = parent->AddElement(name);
      TElementDocXML* expectedChild = expectedParent->AddElement(name);
      child->Text = pick(textParts, 6);
      expectedChild->Text = expectedAfterReading(child->Text, name);
      open.push_back({child, expectedChild});
    }
    document.Root()->Text = pick(textParts, 4);
    expected.Root()->Text = expectedAfterReading(document.Root()->Text, rootName);

    TSimploXML read;
    const QString written = document.AsString();
    ASSERT_TRUE(read.LoadFromString(written)) << written.toStdString();
    expectSameTree(*expected.Root(), *read.Root());
    // The comparison is with expected.AsString, not `written`, because text the reader drops
    // cannot come back.
    EXPECT_EQ(read.AsString(), expected.AsString());
  }
  EXPECT_TRUE(reported.isEmpty());
}

TEST_F(XmlDocumentTest, NestingBeyondTheLimitIsRefused) {
  // Only depths up to MaxDepth load successfully. Deeper input still leaves a root and reports "a"
  // exactly once, even at 200000 levels.
  for (int depth : {TSimploXML::MaxDepth, TSimploXML::MaxDepth + 1, 200000}) {
    reported.clear();
    const QString text = QString("<a>").repeated(depth) + QString("</a>").repeated(depth);
    TSimploXML document;
    const bool ok = document.LoadFromString(text);
    EXPECT_EQ(ok, depth <= TSimploXML::MaxDepth) << depth;
    ASSERT_NE(document.Root(), nullptr);
    EXPECT_EQ(reported, ok ? QStringList() : QStringList{"a"});
  }
}

TEST_F(XmlDocumentTest, DeepTreeBuiltInCodeIsWrittenAndFreedWithoutRecursion) {
  constexpr int kDepth = 300000;
  QString text;
  {
    // The inner block destroys the 300000-deep document before the checks, so freeing the tree is
    // exercised along with writing it.
    TSimploXML document;
    TElementDocXML* element = document.CreateRoot("a");
    for (int i = 1; i < kDepth; ++i) element = element->AddElement("a");
    element->Text = "deep";
    text = document.AsString();
  }
  // Each level adds "<a>" and "</a>", 7 characters, plus the 4 of "deep". At depth 2 that would be
  // 39 + 14 + 4 = 57.
  EXPECT_EQ(text.size(), kHeader.size() + kDepth * 7 + 4);
  EXPECT_TRUE(text.contains("<a><a>deep</a></a>"));
}

TEST_F(XmlDocumentTest, TooManyTokensStopCleanly) {
  // Three tokens per element: tag, text, closing tag.
  const int elements = int(TSimploXML::TokenCapacity / 3) + 10;
  // The outer <r> and </r> add two tokens, so the input exceeds TokenCapacity by about 30 tokens.
  // Loading fails partway, keeping the root with most, but not all, of its children.
  const QString text = "<r>" + QString("<e>x</e>").repeated(elements) + "</r>";
  TSimploXML document;
  EXPECT_FALSE(document.LoadFromString(text));
  ASSERT_NE(document.Root(), nullptr);
  EXPECT_GT(document.Root()->Elements().size(), size_t(elements - 100));
  EXPECT_LT(document.Root()->Elements().size(), size_t(elements));
}

TEST_F(XmlDocumentTest, ReadErrorsGoToTheDocumentsOwnHandlerFirst) {
  QStringList own;
  TSimploXML document;
  document.SetReadErrorHandler([&](const QString& name) { own << name; });
  // The innermost unclosed element, Koef, is reported, and only to the document's own handler; the
  // default one receives nothing.
  EXPECT_FALSE(document.LoadFromString(u"<DataBase><Back><Koef>1"));
  EXPECT_EQ(own, QStringList{"Koef"});
  EXPECT_TRUE(reported.isEmpty());

  // Once the document's own handler is cleared with {}, errors fall back to the default handler,
  // which gets "Back".
  document.SetReadErrorHandler({});
  EXPECT_FALSE(document.LoadFromString(u"<DataBase><Back>"));
  EXPECT_EQ(reported, QStringList{"Back"});
}

}  // namespace
}  // namespace tisnar
