// SPDX-License-Identifier: GPL-3.0-or-later
// The help folder the "Справка" command opens: every page reachable from index.html, every
// relative link, anchor and picture present, nothing fetched from outside, each page UTF-8
// with its charset declared and its elements closed in order.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <vector>

namespace tisnar {
namespace {

const QString kHelpDir = QStringLiteral(TISNAR_SOURCE_DIR "/data/Help");

struct Page {
  QString name;  // relative to the help folder
  QString text;
  QStringList links;  // href and src values, as written
  QSet<QString> ids;
};

bool readUtf8(const QString& path, QString* text) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *text = decoder.decode(file.readAll());
  return !decoder.hasError();
}

Page readPage(const QString& name) {
  Page page;
  page.name = name;
  EXPECT_TRUE(readUtf8(QDir(kHelpDir).filePath(name), &page.text))
      << name.toStdString() << " is not UTF-8";
  static const QRegularExpression link(QStringLiteral(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re"));
  for (const auto& m : link.globalMatch(page.text)) page.links << m.captured(1);
  static const QRegularExpression id(QStringLiteral(R"re(\bid\s*=\s*"([^"]*)")re"));
  for (const auto& m : id.globalMatch(page.text)) page.ids << m.captured(1);
  return page;
}

// The file a link names, relative to the help folder; empty for an anchor on the same page.
QString linkTarget(const QString& link) {
  const qsizetype hash = link.indexOf(u'#');
  const QString path = hash < 0 ? link : link.left(hash);
  return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

std::vector<Page> allPages() {
  std::vector<Page> pages;
  for (const QString& name : QDir(kHelpDir).entryList({QStringLiteral("*.html")}, QDir::Files))
    pages.push_back(readPage(name));
  return pages;
}

// The element that is not closed where it should be, or an empty string. Void elements
// need no end tag; everything else on these pages is closed explicitly.
QString firstUnbalancedTag(const QString& html) {
  static const QSet<QString> kVoid = {"meta", "link", "img", "br", "hr", "!doctype"};
  static const QRegularExpression tag(QStringLiteral(R"re(<(/?)([a-zA-Z!][a-zA-Z0-9]*)[^>]*>)re"));
  QStringList open;
  for (const auto& m : tag.globalMatch(html)) {
    const QString name = m.captured(2).toLower();
    if (kVoid.contains(name)) continue;
    if (m.captured(1).isEmpty()) {
      open << name;
    } else if (open.isEmpty() || open.takeLast() != name) {
      return QStringLiteral("</%1> at offset %2").arg(name).arg(m.capturedStart());
    }
  }
  return open.isEmpty() ? QString() : QStringLiteral("<%1> never closed").arg(open.last());
}

TEST(HelpPages, EveryPageIsUtf8WithCharsetAndClosedElements) {
  const std::vector<Page> pages = allPages();
  ASSERT_GE(pages.size(), 2u);
  static const QRegularExpression charset(
      QStringLiteral(R"re(<meta\s+charset\s*=\s*"utf-8"\s*>)re"),
      QRegularExpression::CaseInsensitiveOption);
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name.toStdString());
    const qsizetype head = page.text.indexOf(QStringLiteral("</head>"));
    const qsizetype meta = page.text.indexOf(charset);
    EXPECT_TRUE(meta >= 0 && meta < head) << "no <meta charset=\"utf-8\"> in the head";
    EXPECT_TRUE(page.text.contains(QStringLiteral("<title>")));
    EXPECT_FALSE(page.text.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_EQ(firstUnbalancedTag(page.text), QString());
  }
}

// Relative paths only: the pages open from the installed folder with no network.
TEST(HelpPages, EveryLinkAndPictureIsLocalAndPresent) {
  const std::vector<Page> pages = allPages();
  QHash<QString, const Page*> byName;
  for (const Page& page : pages) byName.insert(page.name, &page);
  static const QRegularExpression scheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name.toStdString());
    for (const QString& link : page.links) {
      ASSERT_FALSE(link.isEmpty());
      EXPECT_FALSE(link.contains(scheme) || link.startsWith(u'/') || link.contains(u'\\'))
          << "not a relative link: " << link.toStdString();
      const qsizetype hash = link.indexOf(u'#');
      const QString anchor = hash < 0 ? QString() : link.mid(hash + 1);
      const QString targetName = linkTarget(link).isEmpty() ? page.name : linkTarget(link);
      EXPECT_TRUE(QFileInfo(QDir(kHelpDir).filePath(targetName)).isFile())
          << "missing: " << link.toStdString();
      if (!anchor.isEmpty()) {
        const Page* targetPage = byName.value(targetName);
        ASSERT_NE(targetPage, nullptr) << "anchor into a non-page: " << link.toStdString();
        EXPECT_TRUE(targetPage->ids.contains(anchor)) << "no such anchor: " << link.toStdString();
      }
    }
  }
}

TEST(HelpPages, EveryPageIsReachableFromTheIndex) {
  const std::vector<Page> pages = allPages();
  QHash<QString, const Page*> byName;
  for (const Page& page : pages) byName.insert(page.name, &page);
  ASSERT_TRUE(byName.contains(QStringLiteral("index.html")));
  QSet<QString> reached = {QStringLiteral("index.html")};
  QStringList queue = {QStringLiteral("index.html")};
  while (!queue.isEmpty()) {
    const Page* page = byName.value(queue.takeFirst());
    for (const QString& link : page->links) {
      const QString target = linkTarget(link);
      if (byName.contains(target) && !reached.contains(target)) {
        reached.insert(target);
        queue << target;
      }
    }
  }
  for (const Page& page : pages)
    EXPECT_TRUE(reached.contains(page.name))
        << page.name.toStdString() << " is not linked from the index";
}

// The pictures ship with the program, so they stay small.
TEST(HelpPages, PicturesAreUsedAndSmall) {
  QSet<QString> used;
  for (const Page& page : allPages())
    for (const QString& link : page.links) used.insert(linkTarget(link));
  const QDir images(QDir(kHelpDir).filePath(QStringLiteral("images")));
  qint64 total = 0;
  for (const QFileInfo& file : images.entryInfoList(QDir::Files)) {
    SCOPED_TRACE(file.fileName().toStdString());
    EXPECT_TRUE(used.contains(QStringLiteral("images/") + file.fileName()))
        << "not shown on any page";
    EXPECT_LT(file.size(), 150 * 1024);
    total += file.size();
  }
  EXPECT_LT(total, 3 * 1024 * 1024);
}

}  // namespace
}  // namespace tisnar
