// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program against the one list of localizable texts that the language
// template is written from: a text without a name, a window without a section or a window
// that no longer matches the list fails here. DISABLED_RewriteFromWindows writes the list
// anew after a deliberate change to a window (run it with --gtest_also_run_disabled_tests).
#include "app/window_localizer.h"

#include "platform/ini_file.h"
#include "texts/named_texts.h"
#include "app/app_windows.h"
#include "app/message_box.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextDocument>
#include <QTimer>
#include <QSet>
#include <QTest>

namespace tisnar {
namespace {

// One text of one window: section is the window's object name, component and property are as
// componentTexts reports them, and index is the text's position in a Lines or Items list or -1
// otherwise. The defaulted == lets window rows and listed rows be compared field by field.
struct Row {
  QString section;
  QString component;
  TextProperty property;
  int index;
  QString text;
  bool operator==(const Row&) const = default;
};

// Renders a row as its localization key, an equals sign and the text, so a mismatch in
// MatchesEveryWindow prints as one readable line.
QString describe(const Row& r) {
  return windowTextKey(r.section, r.component, r.property, r.index) + u'=' + r.text;
}

// Only Lines and Items are lists whose entries get their own index; every other property keeps a
// single text at index -1.
bool indexed(TextProperty p) { return p == TextProperty::Lines || p == TextProperty::Items; }

// Makes one row per text in the order componentTexts returns them. A Lines property with three
// texts gives indices 0, 1 and 2, while a single-text property gets -1. The order matters because
// MatchesEveryWindow compares rows position by position.
QList<Row> rowsOf(QWidget* window) {
  QList<Row> rows;
  for (const ComponentText& t : componentTexts(window)) {
    for (int i = 0; i < t.texts.size(); ++i)
      rows << Row{window->objectName(), t.component, t.property, indexed(t.property) ? i : -1,
                  t.texts[i]};
  }
  return rows;
}

// Concatenates the rows of app.windows() in that order, so the whole list also depends on the
// order of the windows.
QList<Row> rowsOf(const test::AppWindows& app) {
  QList<Row> rows;
  for (QWidget* w : app.windows()) rows << rowsOf(w);
  return rows;
}

// Converts each entry of the compiled windowTexts list to a Row with QString fields, so both sides
// of the comparison hold the same types.
QList<Row> listedRows() {
  QList<Row> rows;
  for (const WindowText& t : windowTexts())
    rows << Row{t.section.toString(), t.component.toString(), t.property, t.index,
                t.text.toString()};
  return rows;
}

// The texts every window shows now, key by key, for comparing before and after.
QMap<QString, QString> shownTexts(const test::AppWindows& app) {
  QMap<QString, QString> shown;
  // insert replaces an earlier value on a repeated key, so the map holds one text per key.
  for (const Row& r : rowsOf(app))
    shown.insert(windowTextKey(r.section, r.component, r.property, r.index), r.text);
  return shown;
}

// Puts a backslash before each backslash or double quote, writes each newline as \n, and wraps the
// result as a u"..." literal. For the text a"b this gives u"a\"b".
QString cppString(const QString& text) {
  QString s;
  for (QChar c : text) {
    if (c == u'\\' || c == u'"') s += u'\\';
    if (c == u'\n') {
      s += QStringLiteral("\\n");
      continue;
    }
    s += c;
  }
  return QStringLiteral("u\"") + s + u'"';
}

// For each window, checks that its object name is a known section used by no other window, that
// every object showing text has a name, and that within the window each component name belongs to
// one object only.
TEST(WindowTextList, EveryWindowHasASectionAndEveryTextAName) {
  test::AppWindows app;
  QSet<QString> sections;
  for (QWidget* w : app.windows()) {
    EXPECT_TRUE(isWindowSection(w->objectName()))
        << "window " << w->metaObject()->className() << " '" << qPrintable(w->objectName())
        << "' has no section";
    EXPECT_FALSE(sections.contains(w->objectName())) << qPrintable(w->objectName());
    sections << w->objectName();
    QHash<QString, QObject*> owners;  // component name -> the one component that has it
    for (const ComponentText& t : componentTexts(w)) {
      EXPECT_FALSE(t.unnamed) << qPrintable(w->objectName()) << ": a "
                              << t.object->metaObject()->className() << " showing '"
                              << qPrintable(t.texts.join(u'|')) << "' has no object name";
      // Unnamed components have already failed above, and an empty name has no key to collide on,
      // so both are left out of the duplicate check.
      if (t.unnamed || t.component.isEmpty()) continue;
      // A reference into the hash: a new name gets a null entry, which the check lets through, and
      // the assignment below records its owner. The same object seen again under its own name also
      // passes.
      QObject*& owner = owners[t.component];
      EXPECT_TRUE(!owner || owner == t.object)
          << "two components of " << qPrintable(w->objectName()) << " are named "
          << qPrintable(t.component);
      owner = t.object;
    }
  }
}

// Compares rows up to the longer list's length, showing "(none)" where one list has run out.
// ASSERT_EQ stops at the first difference, because a single inserted row would make every later
// row differ too.
TEST(WindowTextList, MatchesEveryWindow) {
  test::AppWindows app;
  const QList<Row> actual = rowsOf(app);
  const QList<Row> listed = listedRows();
  for (qsizetype i = 0; i < std::max(actual.size(), listed.size()); ++i) {
    const QString a = i < actual.size() ? describe(actual[i]) : QStringLiteral("(none)");
    const QString l = i < listed.size() ? describe(listed[i]) : QStringLiteral("(none)");
    ASSERT_EQ(a, l) << "row " << i
                    << ": the window and src/texts/window_text_list.cpp disagree; after a "
                       "deliberate change run DISABLED_RewriteFromWindows";
  }
}

// Regenerates the list source from rowsOf(app), so the result matches MatchesEveryWindow by
// construction. The header and footer written here frame the kTexts array that windowTexts
// returns.
TEST(WindowTextList, DISABLED_RewriteFromWindows) {
  test::AppWindows app;
  QString text = QStringLiteral(
      "// Written by the disabled test WindowTextList.DISABLED_RewriteFromWindows from the real\n"
      "// windows; WindowTextList.MatchesEveryWindow fails when a window and this list disagree.\n"
      "#include \"texts/window_texts.h\"\n\nnamespace tisnar {\n\nnamespace {\n\n"
      "using enum TextProperty;\n\nconstexpr WindowText kTexts[] = {\n");
  for (const Row& r : rowsOf(app)) {
    // The property is written as an enumerator name and relies on the "using enum TextProperty" in
    // the written file. "lines" and "items" become Lines and Items, and any other property is
    // written as textPropertyName gives it.
    text += QStringLiteral("    {%1, %2, %3, %4, %5},\n")
                .arg(cppString(r.section), cppString(r.component),
                     textPropertyName(r.property) == u"lines"   ? QStringLiteral("Lines")
                     : textPropertyName(r.property) == u"items" ? QStringLiteral("Items")
                                                                : textPropertyName(r.property).toString(),
                     QString::number(r.index), cppString(r.text));
  }
  text += QStringLiteral(
      "};\n\n}  // namespace\n\nstd::span<const WindowText> windowTexts() { return kTexts; }\n\n"
      "}  // namespace tisnar\n");
  // QSaveFile replaces the source file only on commit, so a failed write leaves the existing list
  // untouched.
  QSaveFile out(QStringLiteral(TISNAR_SOURCE_DIR "/src/texts/window_text_list.cpp"));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text.toUtf8());
  ASSERT_TRUE(out.commit());
}

// The template with every value replaced by "[X]" and its key (or, shorter, the key
// without its window's name).
IniFile placeholderTranslation(bool shortKeys) {
  // For a key "W.Title", shortKeys false gives "W.Title=[X]W.Title" and shortKeys true gives
  // "W.Title=[X]Title". A key without a dot stays whole, because indexOf returns -1 and mid(0) is
  // the whole key.
  const IniFile untranslated = IniFile::fromBytes(languageTemplate());
  QString translated;
  for (const QString& section : untranslated.sections()) {
    translated += u'[' + section + QStringLiteral("]\n");
    for (const QString& key : untranslated.keys(section)) {
      const QString shown = shortKeys ? key.mid(key.indexOf(u'.') + 1) : key;
      translated += key + QStringLiteral("=[X]") + shown + u'\n';
    }
  }
  return IniFile::fromText(translated);
}

// Each text on every window changes, and to exactly its placeholder.
TEST(WindowTextList, APlaceholderTranslationReachesEveryText) {
  const IniFile language = placeholderTranslation(false);

  test::AppWindows app;
  const QMap<QString, QString> before = shownTexts(app);
  // An empty map would let the loop below pass without checking anything.
  ASSERT_FALSE(before.isEmpty());
  for (QWidget* w : app.windows()) localizeWindow(w, &language);
  const QMap<QString, QString> after = shownTexts(app);
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    // value() returns an empty string for a key that vanished, so a lost text fails here too. The
    // expected text is [X] plus the full key, as placeholderTranslation(false) writes it.
    EXPECT_EQ(after.value(it.key()), QStringLiteral("[X]") + it.key()) << qPrintable(it.key());
  }
}

// What a tool tip shows: markup when the toolkit takes it for markup, else the text.
QString shownToolTip(const QString& tip) {
  // Gives the text as a tool tip would display it: a tip that is real markup loses its tags, while
  // escaped markup comes out as a literal "<img src=".
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument doc;
  doc.setHtml(tip);
  return doc.toPlainText();
}

// A language file whose every text (window texts and named texts) is markup with a picture:
// everything shows it as written, and no picture is read.
TEST(WindowTextList, AHostileTranslationIsShownAsWritten) {
  // A real 400x400 picture on disk means any label that took the text as markup would grow with
  // the image. The height limit of 200 below catches that.
  const QString picture = test::scratchDir() + QStringLiteral("/big.png");
  QImage big(400, 400, QImage::Format_RGB32);
  big.fill(Qt::red);
  ASSERT_TRUE(big.save(picture));
  const QString hostile = QStringLiteral("<b>x</b><img src=\"%1\">").arg(picture);
  const IniFile untranslated = IniFile::fromBytes(languageTemplate());
  QString translated;
  for (const QString& section : untranslated.sections()) {
    translated += u'[' + section + QStringLiteral("]\n");
    for (const QString& key : untranslated.keys(section)) translated += key + u'=' + hostile + u'\n';
  }
  const IniFile language = IniFile::fromText(translated);
  // Named texts are installed globally from the same hostile file and reset to the built-in
  // NamedTexts at the end, so later tests see the defaults.
  installNamedTexts(NamedTexts::fromLanguageFile(&language));

  {
    test::AppWindows app;
    for (QWidget* w : app.windows()) localizeWindow(w, &language);
    int labels = 0, tips = 0;
    for (QWidget* w : app.windows()) {
      for (QLabel* label : w->findChildren<QLabel*>()) {
        // Only labels whose text carries the hostile value are counted; labels the language did
        // not reach are skipped.
        if (!label->text().contains(u"<img")) continue;
        ++labels;
        // An AutoText label counts as markup when Qt::mightBeRichText says so, matching how QLabel
        // decides.
        const bool markup = label->textFormat() == Qt::RichText ||
                            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        EXPECT_FALSE(markup) << qPrintable(w->objectName() + u'.' + label->objectName());
        EXPECT_LT(label->sizeHint().height(), 200) << qPrintable(label->objectName());
      }
      QList<QObject*> hinted;
      for (QWidget* c : w->findChildren<QWidget*>()) hinted << c;
      for (QAction* a : w->findChildren<QAction*>()) hinted << a;
      for (QObject* o : hinted) {
        const QString tip = o->property("toolTip").toString();
        // Tips are matched on "img" rather than "<img", so a tip whose angle brackets became
        // entities is still counted and then checked through shownToolTip.
        if (!tip.contains(u"img")) continue;
        ++tips;
        EXPECT_TRUE(shownToolTip(tip).contains(u"<img src=")) << qPrintable(o->objectName());
      }
    }
    // Lower bounds on how many labels and tips were checked, so the test cannot pass by finding
    // none.
    EXPECT_GT(labels, 20);
    EXPECT_GT(tips, 20);

    // A message box shows its text as written too.
    bool plain = false;
    // Queued before showMessage so that it runs once an event loop is spinning. It reads the text
    // format of whichever modal widget is active and then closes it, so the call returns.
    QTimer::singleShot(0, [&plain] {
      QWidget* shown = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(shown)) plain = box->textFormat() == Qt::PlainText;
      if (shown) shown->close();
    });
    showMessage(QMessageBox::Warning, namedText(NamedText::MSG_SAVE_PROJECT));
    EXPECT_TRUE(plain);
  }
  installNamedTexts(NamedTexts());
}

TEST(WindowTextList, TheUntranslatedTemplateChangesNothing) {
  const QByteArray bytes = languageTemplate();
  // The template must begin with these three bytes before IniFile parses it.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const IniFile language = IniFile::fromBytes(bytes);
  EXPECT_TRUE(language.hasSection(kNamedTextSection));

  test::AppWindows app;
  const QMap<QString, QString> before = shownTexts(app);
  for (QWidget* w : app.windows()) localizeWindow(w, &language);
  // Localizing with the untranslated template must leave every shown text unchanged, which holds
  // only if each template value equals the window's current text.
  EXPECT_EQ(shownTexts(app), before);

  const NamedTexts builtIn;
  const NamedTexts loaded = NamedTexts::fromLanguageFile(&language);
  // Each named text from 0 to kNamedTextCount - 1, as loaded from the template, must equal the
  // built-in one.
  for (int i = 0; i < kNamedTextCount; ++i)
    EXPECT_EQ(loaded.text(NamedText(i)), builtIn.text(NamedText(i))) << qPrintable(namedTextKey(NamedText(i)));
}

// Pictures of the main window and the wizard in a placeholder translation, for looking at
// what a translator's texts do to the layout (scripts/localization_screenshots.sh).
TEST(WindowTextList, PlaceholderScreenshots) {
  // Skips unless the variable names an output folder, so ordinary runs write no pictures.
  const QString dir = qEnvironmentVariable("TISNAR_LOCALIZATION_SHOTS");
  if (dir.isEmpty()) GTEST_SKIP() << "set TISNAR_LOCALIZATION_SHOTS to a folder";
  // The short form makes each placeholder "[X]" plus the key without its window name.
  const IniFile language = placeholderTranslation(true);
  test::AppWindows app;
  for (QWidget* w : app.windows()) localizeWindow(w, &language);
  // Shows the widget at full opacity and waits 300 ms for events to be processed. It then grabs
  // and saves the widget and hides it again, so the next shot shows only its own window.
  const auto shoot = [&dir](QWidget* w, const QString& name) {
    w->show();
    w->setWindowOpacity(1.0);
    QTest::qWait(300);
    EXPECT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    w->hide();
  };
  app.window->resize(1280, 800);
  shoot(app.window.get(), QStringLiteral("localized_main_window.png"));
  // The wizard is looked up as the main window's child named NewVis, and the test stops if it is
  // not found.
  QWidget* wizard = app.window->findChild<QWidget*>(QStringLiteral("NewVis"));
  ASSERT_NE(wizard, nullptr);
  shoot(wizard, QStringLiteral("localized_wizard.png"));
}

}  // namespace
}  // namespace tisnar
