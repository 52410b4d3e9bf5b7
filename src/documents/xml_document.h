// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The in-memory XML document of every file Tisnar writes: a tree of named elements with text.
//
// The model is deliberately tiny (name, text, ordered children; no attributes, comments or
// entities) and the text form is the compact one-line form that card projects and contact
// records have always used:
//
//   <?xml version="1.0" encoding="UTF-16"?><DataBase><Back><Koef>1</Koef></Back></DataBase>
//
// Texts are written verbatim except that a text containing "<" is wrapped in CDATA sections, so
// that every text reads back intact. Two kinds of text cannot survive a round trip because the
// reader drops them by design: a text made only of blanks (characters up to U+0020) reads back
// empty, and a text beginning with "?xml" is lost. Element names are not validated; a name must
// not contain ">" and must not be blank to be read back.

#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace tisnar {

class TElementDocXML;

/// The ordered children of an element; the element owns them.
using TBlockDocXML = std::vector<std::unique_ptr<TElementDocXML>>;

/// Called with the name of the element whose content could not be read completely (the text
/// ended before the element closed, or it was nested too deep).
using XmlReadErrorHandler = std::function<void(const QString& elementName)>;

/// One element: a name, a text and ordered children.
class TElementDocXML {
 public:
  /// Creates an element with the given name and an empty text.
  explicit TElementDocXML(QString name = {});
  /// Frees the whole subtree without recursion, so arbitrarily deep trees are safe.
  ~TElementDocXML();

  TElementDocXML(const TElementDocXML&) = delete;
  TElementDocXML& operator=(const TElementDocXML&) = delete;

  /// The element name; any characters except ">" (card layers are named "21", "800", ...).
  QString Name;
  /// The character content, kept verbatim; written ahead of the children.
  QString Text;

  /// The children in document order.
  const TBlockDocXML& Elements() const { return FElements; }
  /// Appends a new child with that name and an empty text and returns it (owned by this element).
  TElementDocXML* AddElement(const QString& ElementName);
  /// Every direct child whose name equals ElementName exactly (case-sensitive), in order.
  std::vector<TElementDocXML*> ElementsByName(QAnyStringView ElementName) const;
  /// Frees all children (iteratively); Name and Text remain.
  void Clear();

 private:
  TBlockDocXML FElements;
};

/// The document: an unnamed holder element whose first child is the root element.
class TSimploXML {
 public:
  /// Elements nested deeper than this are refused when reading (cards need three levels).
  static constexpr int MaxDepth = 256;
  /// Most tokens (tags and texts) one text may yield; reading stops with failure beyond it.
  static constexpr qsizetype TokenCapacity = 400000;
  /// The 39-character header that begins every written document.
  static constexpr QStringView Header = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>";

  /// Creates an empty document (no root).
  TSimploXML();
  ~TSimploXML();
  TSimploXML(TSimploXML&&) noexcept;
  TSimploXML& operator=(TSimploXML&&) noexcept;
  TSimploXML(const TSimploXML&) = delete;
  TSimploXML& operator=(const TSimploXML&) = delete;

  /// Removes everything: the document has no root afterwards.
  void Clear();
  /// Clears the document and adds a root element with that name; returns the root.
  TElementDocXML* CreateRoot(const QString& RootName);
  /// The root element, or nullptr when the document is empty.
  TElementDocXML* Root() const;

  /// The one-line text form (header, then the root); empty when there is no root.
  QString AsString() const;
  /// Replaces the document with the tree read from XMLText. Returns false for an empty text, an
  /// element left open when the text ends, nesting beyond MaxDepth or more than TokenCapacity
  /// tokens; the elements read before the fault are kept. A text without any tag gives an empty
  /// document and true.
  bool LoadFromString(QStringView XMLText);

  /// Sets the handler for element-level read errors of this document (empty = use the default).
  void SetReadErrorHandler(XmlReadErrorHandler handler);
  /// Sets the process-wide handler used by documents without their own (empty = qWarning).
  /// Set it once at start-up, before any document is read.
  static void SetDefaultReadErrorHandler(XmlReadErrorHandler handler);

 private:
  void reportReadError(const QString& elementName) const;

  std::unique_ptr<TElementDocXML> FHolder;
  XmlReadErrorHandler FReadErrorHandler;
};

}  // namespace tisnar
