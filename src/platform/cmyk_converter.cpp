#include "platform/cmyk_converter.h"

#include <lcms2.h>

#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <algorithm>
#include <mutex>

namespace tisnar {

namespace {

constexpr const char* kProfileVariable = "TISNAR_CMYK_PROFILE";
// FOGRA39-based ISO Coated v2 (300% total ink), the usual press standard for coated stock
// in Europe; scribus-data ships it.
constexpr const char* kIsoCoatedProfile = "/usr/share/scribus/profiles/ISOcoated_v2_300_bas.icc";
// SWOP-based, from libgs-common: the second choice when scribus-data is missing.
constexpr const char* kGhostscriptProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
// Real press profiles are one or two megabytes; anything far larger is not one.
constexpr qint64 kMaxProfileBytes = 64 << 20;

struct SharedState {
  std::mutex mutex;
  std::shared_ptr<const CmykConverter> converter;
  QByteArray variable;
  bool warned = false;
};

SharedState& sharedState() {
  static SharedState state;
  return state;
}

void formulaPixel(const uchar* rgb, uchar* cmyk) {
  const int c = 255 - rgb[0];
  const int m = 255 - rgb[1];
  const int y = 255 - rgb[2];
  const int k = std::min({c, m, y});
  if (k == 255) {
    cmyk[0] = cmyk[1] = cmyk[2] = 0;
    cmyk[3] = 255;
    return;
  }
  const int rest = 255 - k;
  cmyk[0] = static_cast<uchar>(((c - k) * 255 + rest / 2) / rest);
  cmyk[1] = static_cast<uchar>(((m - k) * 255 + rest / 2) / rest);
  cmyk[2] = static_cast<uchar>(((y - k) * 255 + rest / 2) / rest);
  cmyk[3] = static_cast<uchar>(k);
}

QString profileText(cmsHPROFILE profile, cmsInfoType what) {
  wchar_t text[256] = {};
  const cmsUInt32Number n = cmsGetProfileInfo(profile, what, "en", "US", text, sizeof text);
  if (n == 0) return {};
  return QString::fromWCharArray(text).trimmed();
}

}  // namespace

CmykConverter::CmykConverter(const QString& profilePath) {
  description_ = QStringLiteral("formula K = 1 - max(R,G,B) with full under-colour removal");
  if (profilePath.isEmpty()) return;
  QFile file(profilePath);
  if (file.size() > kMaxProfileBytes || !file.open(QIODevice::ReadOnly)) return;
  const QByteArray data = file.readAll();

  cmsHPROFILE output =
      cmsOpenProfileFromMem(data.constData(), static_cast<cmsUInt32Number>(data.size()));
  if (!output) return;
  if (cmsGetColorSpace(output) != cmsSigCmykData ||
      !cmsIsIntentSupported(output, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT)) {
    cmsCloseProfile(output);
    return;
  }
  cmsHPROFILE input = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform =
      input ? cmsCreateTransform(input, TYPE_RGB_8, output, TYPE_CMYK_8,
                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION)
            : nullptr;
  const QString name = profileText(output, cmsInfoDescription);
  if (input) cmsCloseProfile(input);
  cmsCloseProfile(output);
  if (!transform) return;

  transform_ = transform;
  profilePath_ = profilePath;
  profileData_ = data;
  description_ = name.isEmpty() ? QFileInfo(profilePath).fileName() : name;
}

CmykConverter::~CmykConverter() {
  if (transform_) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

QStringList CmykConverter::profileCandidates() {
  QStringList candidates;
  const QString chosen = qEnvironmentVariable(kProfileVariable);
  if (!chosen.isEmpty()) candidates << chosen;
  candidates << QString::fromLatin1(kIsoCoatedProfile) << QString::fromLatin1(kGhostscriptProfile);
  return candidates;
}

std::shared_ptr<const CmykConverter> CmykConverter::firstUsable(const QStringList& candidates) {
  for (const QString& path : candidates) {
    if (!QFileInfo::exists(path)) continue;
    auto candidate = std::make_shared<const CmykConverter>(path);
    if (candidate->usesProfile()) return candidate;
  }
  return std::make_shared<const CmykConverter>(QString());
}

std::shared_ptr<const CmykConverter> CmykConverter::shared() {
  SharedState& state = sharedState();
  std::lock_guard lock(state.mutex);
  const QByteArray variable = qgetenv(kProfileVariable);
  if (state.converter && variable == state.variable) return state.converter;

  std::shared_ptr<const CmykConverter> found = firstUsable(profileCandidates());
  if (!variable.isEmpty() && found->profilePath() != QString::fromLocal8Bit(variable))
    qWarning("%s=%s is not a usable CMYK output profile; it is ignored", kProfileVariable,
             variable.constData());
  if (!found->usesProfile()) {
    if (!state.warned) {
      state.warned = true;
      qWarning(
          "No CMYK press profile found (looked for %s and %s); CMYK files are converted by the "
          "formula K = 1 - max(R,G,B) instead. Install scribus-data for proper press colours.",
          kIsoCoatedProfile, kGhostscriptProfile);
    }
  }
  state.converter = found;
  state.variable = variable;
  return found;
}

void CmykConverter::convert(const uchar* rgb, uchar* cmyk, int pixels) const {
  if (pixels <= 0) return;
  if (transform_) {
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), rgb, cmyk,
                   static_cast<cmsUInt32Number>(pixels));
    return;
  }
  for (int i = 0; i < pixels; ++i, rgb += 3, cmyk += 4) formulaPixel(rgb, cmyk);
}

std::array<uchar, 4> CmykConverter::convert(QRgb colour) const {
  const uchar rgb[3] = {static_cast<uchar>(qRed(colour)), static_cast<uchar>(qGreen(colour)),
                        static_cast<uchar>(qBlue(colour))};
  std::array<uchar, 4> cmyk{};
  convert(rgb, cmyk.data(), 1);
  return cmyk;
}

}  // namespace tisnar
