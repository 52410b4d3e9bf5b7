// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/xml_document.h"

#include <QtGlobal>

#include <algorithm>
#include <deque>
#include <utility>

namespace tisnar {

namespace {

constexpr QStringView kCdataOpen = u"<![CDATA[";
constexpr QStringView kCdataClose = u"]]>";

bool equalsAsciiCaseInsensitive(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode();
    char16_t y = b[i].unicode();
    if (x >= u'a' && x <= u'z') x = char16_t(x - (u'a' - u'A'));
    if (y >= u'a' && y <= u'z') y = char16_t(y - (u'a' - u'A'));
    if (x != y) return false;
  }
  return true;
}

// Blank in the sense of the reader: nothing but spaces and control characters.
bool isBlank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

struct Token {
  bool isTag;
  QStringView text;
};

// Splits the text into tag and text tokens. A token normally is a slice of the source; only a
// text that merges a CDATA section with its neighbours needs a buffer of its own, kept in
// `merged` (a deque, so the views into earlier buffers stay valid).
class Splitter {
 public:
  explicit Splitter(QStringView source) : source_(source) {
    // Every stored token owns at least one character and ends at its own "<" or ">", so half the
    // text length bounds the count: one allocation, never a regrowth.
    tokens_.reserve(std::min<qsizetype>(TSimploXML::TokenCapacity, source.size() / 2 + 1));
  }

  // Returns false when the token capacity was exceeded (the tokens before it are kept).
  bool run() {
    const qsizetype n = source_.size();
    qsizetype i = 0;
    bool inTag = false;
    while (i < n) {
      if (!inTag) {
        const qsizetype lt = source_.indexOf(u'<', i);
        if (lt < 0) {
          append(i, n);
          break;
        }
        append(i, lt);
        if (equalsAsciiCaseInsensitive(source_.sliced(lt, std::min<qsizetype>(n - lt, 9)),
                                       kCdataOpen)) {
          const qsizetype close = source_.indexOf(kCdataClose, lt + kCdataOpen.size());
          if (close < 0) {
            // An unterminated section swallows the rest of the text, which is then dropped with
            // the accumulator: the open elements report the damage.
            append(lt + kCdataOpen.size(), n);
            break;
          }
          append(lt + kCdataOpen.size(), close);
          i = close + kCdataClose.size();
          continue;
        }
        if (!emit(false)) return false;
        inTag = true;
        i = lt + 1;
      } else {
        const qsizetype gt = source_.indexOf(u'>', i);
        if (gt < 0) break;
        append(i, gt);
        if (!emit(true)) return false;
        inTag = false;
        i = gt + 1;
      }
    }
    return true;
  }

  const std::vector<Token>& tokens() const { return tokens_; }

 private:
  void append(qsizetype from, qsizetype to) {
    if (from >= to) return;
    if (!owned_) {
      if (spanStart_ < 0) {
        spanStart_ = from;
        spanEnd_ = to;
        return;
      }
      if (spanEnd_ == from) {
        spanEnd_ = to;
        return;
      }
      buffer_ = source_.sliced(spanStart_, spanEnd_ - spanStart_).toString();
      owned_ = true;
    }
    buffer_.append(source_.sliced(from, to - from));
  }

  bool emit(bool isTag) {
    QStringView text;
    if (owned_) {
      text = buffer_;
    } else if (spanStart_ >= 0) {
      text = source_.sliced(spanStart_, spanEnd_ - spanStart_);
    }
    bool ok = true;
    if (!isBlank(text) && !text.startsWith(u"?xml")) {
      if (qsizetype(tokens_.size()) >= TSimploXML::TokenCapacity) {
        ok = false;
      } else {
        if (owned_) {
          merged_.push_back(std::move(buffer_));
          text = merged_.back();
        }
        tokens_.push_back({isTag, text});
      }
    }
    owned_ = false;
    buffer_ = QString();
    spanStart_ = spanEnd_ = -1;
    return ok;
  }

  QStringView source_;
  std::vector<Token> tokens_;
  std::deque<QString> merged_;
  QString buffer_;
  bool owned_ = false;
  qsizetype spanStart_ = -1;
  qsizetype spanEnd_ = -1;
};

bool closes(QStringView token, const QString& name) {
  return token.size() == name.size() + 1 && token.front() == u'/' && token.sliced(1) == name;
}

// A text holding "<" would be cut into tags by the reader; CDATA keeps it whole. A "]]>" inside
// would end the section early, so it is split across two sections.
void appendProtectedText(QString& out, const QString& text) {
  if (!text.contains(u'<')) {
    out += text;
    return;
  }
  out += kCdataOpen;
  qsizetype from = 0;
  for (qsizetype at = text.indexOf(kCdataClose); at >= 0; at = text.indexOf(kCdataClose, from)) {
    out += QStringView(text).sliced(from, at + 2 - from);  // up to and including "]]"
    out += kCdataClose;
    out += kCdataOpen;
    from = at + 2;  // the ">" goes into the next section
  }
  out += QStringView(text).sliced(from);
  out += kCdataClose;
}

XmlReadErrorHandler& defaultReadErrorHandler() {
  static XmlReadErrorHandler handler;
  return handler;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TElementDocXML::TElementDocXML(QString name) : Name(std::move(name)) {}

TElementDocXML::~TElementDocXML() { Clear(); }

TElementDocXML* TElementDocXML::AddElement(const QString& ElementName) {
  FElements.push_back(std::make_unique<TElementDocXML>(ElementName));
  return FElements.back().get();
}

std::vector<TElementDocXML*> TElementDocXML::ElementsByName(QAnyStringView ElementName) const {
  std::vector<TElementDocXML*> found;
  for (const auto& child : FElements) {
    if (QAnyStringView::equal(child->Name, ElementName)) found.push_back(child.get());
  }
  return found;
}

void TElementDocXML::Clear() {
  if (FElements.empty()) return;
  TBlockDocXML pending = std::move(FElements);
  FElements.clear();
  while (!pending.empty()) {
    std::unique_ptr<TElementDocXML> element = std::move(pending.back());
    pending.pop_back();
    for (auto& child : element->FElements) pending.push_back(std::move(child));
    element->FElements.clear();
    // `element` now has no children, so its destructor does not descend.
  }
}

// ---------------------------------------------------------------------------------------------

TSimploXML::TSimploXML() : FHolder(std::make_unique<TElementDocXML>()) {}
TSimploXML::~TSimploXML() = default;
TSimploXML::TSimploXML(TSimploXML&&) noexcept = default;
TSimploXML& TSimploXML::operator=(TSimploXML&&) noexcept = default;

void TSimploXML::Clear() {
  if (!FHolder) FHolder = std::make_unique<TElementDocXML>();
  FHolder->Clear();
}

TElementDocXML* TSimploXML::CreateRoot(const QString& RootName) {
  Clear();
  return FHolder->AddElement(RootName);
}

TElementDocXML* TSimploXML::Root() const {
  if (!FHolder || FHolder->Elements().empty()) return nullptr;
  return FHolder->Elements().front().get();
}

QString TSimploXML::AsString() const {
  const TElementDocXML* root = Root();
  if (!root) return {};
  QString out;
  out.reserve(1024);
  out += Header;
  // An explicit stack: a tree built in code may be as deep as its author likes.
  struct Frame {
    const TElementDocXML* element;
    size_t next;
  };
  std::vector<Frame> stack;
  stack.push_back({root, 0});
  out += u'<';
  out += root->Name;
  out += u'>';
  appendProtectedText(out, root->Text);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const TBlockDocXML& children = top.element->Elements();
    if (top.next < children.size()) {
      const TElementDocXML* child = children[top.next++].get();
      out += u'<';
      out += child->Name;
      out += u'>';
      appendProtectedText(out, child->Text);
      stack.push_back({child, 0});  // `top` is not used after this point
      continue;
    }
    out += u"</";
    out += top.element->Name;
    out += u'>';
    stack.pop_back();
  }
  return out;
}

bool TSimploXML::LoadFromString(QStringView XMLText) {
  Clear();
  if (XMLText.isEmpty()) return false;

  Splitter splitter(XMLText);
  const bool withinCapacity = splitter.run();
  const std::vector<Token>& tokens = splitter.tokens();

  size_t cursor = 0;
  while (cursor < tokens.size() && !tokens[cursor].isTag) ++cursor;
  if (cursor == tokens.size()) return withinCapacity;

  // open.front() is the holder; it takes exactly one child, the root, and stops after it.
  std::vector<TElementDocXML*> open{FHolder.get()};
  while (true) {
    TElementDocXML* element = open.back();
    if (cursor >= tokens.size()) {
      reportReadError(element->Name);
      return false;
    }
    const Token& token = tokens[cursor];
    if (closes(token.text, element->Name)) {
      ++cursor;
      open.pop_back();
      if (open.size() <= 1) break;
    } else if (token.isTag) {
      if (qsizetype(open.size()) > MaxDepth) {
        reportReadError(element->Name);
        return false;
      }
      open.push_back(element->AddElement(token.text.toString()));
      ++cursor;
    } else {
      element->Text = token.text.toString();
      ++cursor;
    }
  }
  return withinCapacity;
}

void TSimploXML::SetReadErrorHandler(XmlReadErrorHandler handler) {
  FReadErrorHandler = std::move(handler);
}

void TSimploXML::SetDefaultReadErrorHandler(XmlReadErrorHandler handler) {
  defaultReadErrorHandler() = std::move(handler);
}

void TSimploXML::reportReadError(const QString& elementName) const {
  if (FReadErrorHandler) {
    FReadErrorHandler(elementName);
  } else if (const XmlReadErrorHandler& fallback = defaultReadErrorHandler()) {
    fallback(elementName);
  } else {
    qWarning("XML element \"%s\" could not be read completely", qUtf8Printable(elementName));
  }
}

}  // namespace tisnar
