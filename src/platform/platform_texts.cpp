// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_texts.h"

#include <QStringView>

#include <array>

namespace tisnar {

namespace {

// The same words as the defaults of the named texts (a test holds the two together).
constexpr std::array<QStringView, kPlatformTextCount> kBuiltIn = {
    u"Файл изображения «%1» не найден.",
    u"Не удалось прочитать изображение из файла «%1». Файл повреждён или его формат не "
    u"поддерживается.",
    u"Изображение «%1» слишком велико (%2 × %3 точек). Можно открывать изображения не больше "
    u"%4 миллионов точек.",
    u"Файл «%1» слишком велик для векторного рисунка.",
    u"Изображения (%1);;Все файлы (*)",
    u"Не удалось сохранить файл «%1».",
    u"Неизвестный формат файла.",
    u"Не удалось открыть файл %1.",
    u"Файл %1 слишком велик.",
    u"Не найден профиль печати CMYK для PDF/X: «%1» не записан.",
    u"Нет страниц для записи.",
};

// A function-local static, so the source exists on first use whatever order static objects start
// in; it starts out empty.
std::function<QString(PlatformText)>& source() {
  static std::function<QString(PlatformText)> installed;
  return installed;
}

}  // namespace

// Indexes the table by the enum's value, so kBuiltIn must list its sentences in PlatformText's
// order, one for each of the kPlatformTextCount entries.
QString builtInPlatformText(PlatformText id) { return kBuiltIn[size_t(id)].toString(); }

QString platformText(PlatformText id) {
  // An empty source, before any setPlatformTextSource or after one given an empty function, falls
  // back to the built-in sentence.
  return source() ? source()(id) : builtInPlatformText(id);
}

void setPlatformTextSource(std::function<QString(PlatformText)> s) { source() = std::move(s); }

}  // namespace tisnar
