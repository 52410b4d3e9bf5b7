#include "catalogues/logo_commands.h"

#include <QFileInfo>
#include <cmath>

#include "shell/named_texts.h"

namespace tisnar {

namespace {

void takePictureAspect(TPicturesLayer& layer) {
  const QImage& bitmap = layer.bitmap();
  if (bitmap.width() <= 0 || bitmap.height() <= 0) return;
  FloatRect r = layer.location();
  const double aspect = double(bitmap.width()) / bitmap.height();
  r.bottom = float(r.top + std::abs(double(r.right) - r.left) / aspect);
  layer.setLocation(r);
}

}  // namespace

TPicturesLayer* logoLayer(const TCard& card) {
  TPicturesLayer* last = nullptr;
  for (const auto& layer : card.imaga.layers())
    if (auto* picture = dynamic_cast<TPicturesLayer*>(layer.get())) last = picture;
  return last;
}

TPositionedLayer* placeLogo(CardController& controller, const PictureSource& source) {
  if (TPicturesLayer* logo = logoLayer(controller.card())) {
    controller.select(logo);
    return replacePictureFrom(controller, logo, source) ? controller.selection() : nullptr;
  }
  return controller.addPicture(source.path, source.fromCatalogue(), source.group);
}

bool replacePictureFrom(CardController& controller, TPositionedLayer* layer,
                        const PictureSource& source) {
  auto* picture = dynamic_cast<TPicturesLayer*>(layer);
  if (!picture || source.path.isEmpty()) return false;
  Status st;
  controller.edit(namedText(NamedText::CAPTION_UNDO_PROPERTIES), int(MergeKey::None), [&] {
    TPicturesLayer before;
    copyPictureSettings(*picture, before);
    picture->Image = source.fromCatalogue() ? QFileInfo(source.path).fileName() : source.path;
    picture->IsCat = source.fromCatalogue();
    picture->CatGroup = source.group;
    picture->IsCrop = false;
    picture->IsGrayscale = false;
    st = OpenForPics(*picture, controller.roots());
    if (!st) {
      copyPictureSettings(before, *picture);
      return;
    }
    takePictureAspect(*picture);
  });
  controller.reporter().failure(st);
  controller.select(picture);
  return st.ok();
}

void removeLogo(CardController& controller) {
  TPicturesLayer* logo = logoLayer(controller.card());
  if (!logo) return;
  controller.deleteObject(logo);
}

}  // namespace tisnar
