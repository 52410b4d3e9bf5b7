// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_localizer.h"

#include "platform/ini_file.h"
#include "platform/plain_text.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace tisnar {

namespace {

// The tool tip an action or menu shows when none was set: its caption without the mnemonic
// mark and a trailing ellipsis. A tool tip that equals it follows the caption by itself.
QString followingToolTip(QString caption) {
  caption.remove(QStringLiteral("..."));
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') caption.remove(i, 1);
  }
  return caption.trimmed();
}

QStringList linesOf(const QString& text) {
  if (text.isEmpty()) return {};
  return text.split(u'\n');
}

bool isData(const QObject* object) { return object->property(kDataTextProperty).toBool(); }

bool isInternal(const QObject* object) { return object->objectName().startsWith(u"qt_"); }

// A child window (a dialog) has its own section; a menu is a popup window but belongs here.
bool isOtherWindow(const QObject* object) {
  const auto* widget = qobject_cast<const QWidget*>(object);
  return widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget);
}

// Widgets whose children are their own workings, not components of the window.
bool keepsChildrenPrivate(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
         qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTabBar*>(object) ||
         qobject_cast<const QAbstractItemView*>(object) ||
         qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QTextEdit*>(object);
}

class Collector {
 public:
  explicit Collector(std::vector<ComponentText>* out) : out_(out) {}

  void add(QObject* object, const QString& name, TextProperty property, QStringList texts,
           std::function<void(const QStringList&)> apply) {
    if (texts.isEmpty() || (texts.size() == 1 && texts.first().isEmpty())) return;
    ComponentText t;
    t.object = object;
    t.component = name;
    t.property = property;
    t.texts = std::move(texts);
    t.apply = std::move(apply);
    t.unnamed = name.isEmpty();
    out_->push_back(std::move(t));
  }

  void addSingle(QObject* object, TextProperty property, const QString& text,
                 std::function<void(const QString&)> set) {
    add(object, object->objectName(), property, {text},
        [set = std::move(set)](const QStringList& v) { set(v.value(0)); });
  }

  // The entries of a list-like widget. Entries are never added: applying stops at the
  // count the widget has then.
  void addItems(QWidget* w, std::function<int()> count, const std::function<QString(int)>& text,
                std::function<void(int, const QString&)> set) {
    QStringList items;
    for (int i = 0; i < count(); ++i) items << text(i);
    add(w, w->objectName(), TextProperty::Items, items,
        [count = std::move(count), set = std::move(set)](const QStringList& v) {
          for (int i = 0; i < v.size() && i < count(); ++i) set(i, v[i]);
        });
  }

  void addHint(QWidget* w) {
    addSingle(w, TextProperty::Hint, w->toolTip(),
              [w](const QString& v) { w->setToolTip(plainToolTip(v)); });
  }

  void visitAction(QAction* a) {
    if (a->isSeparator() || a->menu()) return;  // a menu's own action: the menu is the component
    const bool hintFollows = a->toolTip() == followingToolTip(a->text());
    addSingle(a, TextProperty::Caption, a->text(), [a, hintFollows](const QString& v) {
      a->setText(v);
      // A tool tip made from the caption would show it as markup when it looks like markup.
      if (hintFollows && Qt::mightBeRichText(a->toolTip())) a->setToolTip(plainToolTip(a->toolTip()));
    });
    if (!hintFollows)
      addSingle(a, TextProperty::Hint, a->toolTip(),
                [a](const QString& v) { a->setToolTip(plainToolTip(v)); });
  }

  void visitMenu(QMenu* m) {
    QAction* own = m->menuAction();
    const bool hintFollows = own->toolTip() == followingToolTip(m->title());
    addSingle(m, TextProperty::Caption, m->title(), [m, own, hintFollows](const QString& v) {
      m->setTitle(v);
      if (hintFollows && Qt::mightBeRichText(own->toolTip()))
        own->setToolTip(plainToolTip(own->toolTip()));
    });
    if (!hintFollows)
      addSingle(m, TextProperty::Hint, own->toolTip(),
                [own](const QString& v) { own->setToolTip(plainToolTip(v)); });
  }

  void visitWidget(QWidget* w) {
    if (auto* m = qobject_cast<QMenu*>(w)) {
      visitMenu(m);
      return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      auto* tool = qobject_cast<QToolButton*>(w);
      if (tool && tool->defaultAction()) return;  // shows its action's texts
      addSingle(w, TextProperty::Caption, b->text(), [b](const QString& v) { b->setText(v); });
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      // A translated text is shown as written, never as markup.
      if (l->pixmap().isNull() && l->text().contains(u'\n')) {
        add(w, w->objectName(), TextProperty::Lines, linesOf(l->text()), [l](const QStringList& v) {
          l->setTextFormat(Qt::PlainText);
          l->setText(v.join(u'\n'));
        });
      } else if (l->pixmap().isNull()) {
        addSingle(w, TextProperty::Caption, l->text(), [l](const QString& v) {
          l->setTextFormat(Qt::PlainText);
          l->setText(v);
        });
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      addSingle(w, TextProperty::Caption, g->title(), [g](const QString& v) { g->setTitle(v); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        add(page, page->objectName(), TextProperty::Caption, {tabs->tabText(i)},
            [tabs, page](const QStringList& v) { tabs->setTabText(tabs->indexOf(page), v.value(0)); });
      }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      addItems(w, [combo] { return combo->count(); }, [combo](int i) { return combo->itemText(i); },
               [combo](int i, const QString& v) { combo->setItemText(i, v); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
      addItems(w, [list] { return list->count(); }, [list](int i) { return list->item(i)->text(); },
               [list](int i, const QString& v) { list->item(i)->setText(v); });
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
      addItems(w, [bar] { return bar->count(); }, [bar](int i) { return bar->tabText(i); },
               [bar](int i, const QString& v) { bar->setTabText(i, v); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
      add(w, w->objectName(), TextProperty::Lines, linesOf(plain->toPlainText()),
          [plain](const QStringList& v) { plain->setPlainText(v.join(u'\n')); });
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
      add(w, w->objectName(), TextProperty::Lines, linesOf(rich->toPlainText()),
          [rich](const QStringList& v) { rich->setPlainText(v.join(u'\n')); });
    }
    addHint(w);
  }

  void visit(QObject* object) {
    if (isData(object)) return;
    if (!isInternal(object)) {
      if (auto* a = qobject_cast<QAction*>(object)) {
        visitAction(a);
      } else if (auto* w = qobject_cast<QWidget*>(object)) {
        visitWidget(w);
      }
      const QVariant second = object->property(kCaption2Property);
      if (second.isValid())
        addSingle(object, TextProperty::Caption2, second.toString(), [object](const QString& v) {
          object->setProperty(kCaption2Property, v);
        });
    }
    if (keepsChildrenPrivate(object)) return;
    for (QObject* child : object->children()) {
      if (!isOtherWindow(child)) visit(child);
    }
  }

 private:
  std::vector<ComponentText>* out_;
};

}  // namespace

std::vector<ComponentText> componentTexts(QWidget* window) {
  std::vector<ComponentText> result;
  Collector collector(&result);
  collector.add(window, QString(), TextProperty::Caption, {window->windowTitle()},
                [window](const QStringList& v) { window->setWindowTitle(v.value(0)); });
  if (!result.empty()) result.back().unnamed = false;
  for (QObject* child : window->children()) {
    if (!isOtherWindow(child)) collector.visit(child);
  }
  return result;
}

namespace {

constexpr char kLocalizedProperty[] = "tisnarLocalized";

// Localizes, as it is first shown, every window that was made after start-up (those made
// on use, such as the print check) and has not taken its texts yet.
class LateWindowLocalizer : public QObject {
 public:
  LateWindowLocalizer(const IniFile* language, QObject* parent)
      : QObject(parent), language_(language) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && !widget->property(kLocalizedProperty).toBool() &&
          isWindowSection(widget->objectName()))
        localizeWindow(widget, language_);
    }
    return false;
  }

 private:
  const IniFile* language_;
};

}  // namespace

namespace {

// With a language file every named text may come from it, and the window's labels and tool
// tips show named texts set in code as well as its own: a label that takes its format from
// its text shows plain text from now on, and a tool tip that would be read as markup is
// escaped. A label designed as markup says so (its format is not automatic).
void showTextsAsWritten(QWidget* window) {
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->textFormat() == Qt::AutoText) label->setTextFormat(Qt::PlainText);
  }
  const auto plainHint = [](auto* object) {
    const QString hint = object->toolTip();
    if (Qt::mightBeRichText(hint)) object->setToolTip(plainToolTip(hint));
  };
  plainHint(window);
  for (QWidget* w : window->findChildren<QWidget*>()) plainHint(w);
  for (QAction* a : window->findChildren<QAction*>()) {
    if (!a->isSeparator()) plainHint(a);
  }
}

}  // namespace

void localizeWindow(QWidget* window, const IniFile* language) {
  if (!window || !language) return;
  // Once per window: lines and items may hold data by the time it is shown again.
  if (window->property(kLocalizedProperty).toBool()) return;
  window->setProperty(kLocalizedProperty, true);
  showTextsAsWritten(window);
  const QString section = window->objectName();
  if (auto caption = localizedWindowCaption(language, section)) window->setWindowTitle(*caption);
  for (ComponentText& t : componentTexts(window)) {
    if (t.component.isEmpty()) continue;  // the caption, done above; or a nameless text
    QStringList texts = t.texts;
    switch (t.property) {
      case TextProperty::Lines:
        texts = localizedLines(language, section, t.component, t.texts);
        break;
      case TextProperty::Items:
        texts = localizedItems(language, section, t.component, t.texts);
        break;
      default:
        if (auto v = localizedCaption(language, section,
                                      windowTextKey(section, t.component, t.property)))
          texts = {*v};
        break;
    }
    if (texts != t.texts) t.apply(texts);
  }
}

void localizeWindowTree(QWidget* mainWindow, const IniFile* language) {
  if (!mainWindow || !language) return;
  localizeWindow(mainWindow, language);
  // Popups (menus, a combo box's list) are parts of their window, not windows of their own.
  for (QDialog* child : mainWindow->findChildren<QDialog*>()) localizeWindow(child, language);
}

void localizeWindowsAsShown(QCoreApplication* app, const IniFile* language) {
  if (!app || !language) return;
  app->installEventFilter(new LateWindowLocalizer(language, app));
}

}  // namespace tisnar
