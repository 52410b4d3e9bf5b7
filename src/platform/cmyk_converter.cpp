// SPDX-License-Identifier: GPL-3.0-or-later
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

// Where black ink alone is too light for a grey, the greys below twice its lightness are
// spread over the range it can print rather than all becoming solid black, so that dark greys
// stay apart from each other and from black.
constexpr double kDarkGreyKnee = 2.0;

// The black ink of each grey level 0..255 on the black plate alone: the K whose L* on the
// press (relative colorimetric, paper white = 100) is the grey's own sRGB L*. Black ink
// cannot print darker than solid K, so below kDarkGreyKnee × that lightness the target is
// squeezed linearly into what K reaches, pure black being 100 % K.
std::array<uchar, 256> neutralBlackTable(cmsHPROFILE output) {
  std::array<uchar, 256> table{};
  for (int g = 0; g < 256; ++g) table[size_t(g)] = static_cast<uchar>(255 - g);  // the formula's
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM greyToLab =
      srgb && lab ? cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL,
                                       INTENT_RELATIVE_COLORIMETRIC, 0)
                  : nullptr;
  cmsHTRANSFORM inkToLab =
      lab ? cmsCreateTransform(output, TYPE_CMYK_8, lab, TYPE_Lab_DBL,
                               INTENT_RELATIVE_COLORIMETRIC, 0)
          : nullptr;
  if (greyToLab && inkToLab) {
    // L* of every amount of black ink, made non-increasing in case the profile wobbles.
    std::array<double, 256> inkL{};
    for (int k = 0; k < 256; ++k) {
      const uchar ink[4] = {0, 0, 0, static_cast<uchar>(k)};
      cmsCIELab lightness{};
      cmsDoTransform(inkToLab, ink, &lightness, 1);
      inkL[size_t(k)] = k > 0 ? std::min(lightness.L, inkL[size_t(k - 1)]) : lightness.L;
    }
    const double white = inkL[0];
    const double solid = inkL[255];
    if (white > solid + 1.0) {
      const double knee = std::min(kDarkGreyKnee * solid, white);
      for (int g = 0; g < 256; ++g) {
        const uchar rgb[3] = {static_cast<uchar>(g), static_cast<uchar>(g), static_cast<uchar>(g)};
        cmsCIELab grey{};
        cmsDoTransform(greyToLab, rgb, &grey, 1);
        double target = grey.L;
        if (target < knee) target = solid + (knee - solid) * target / knee;
        // The lightest K not lighter than the target, or the lighter neighbour when closer.
        int k = 0;
        while (k < 255 && inkL[size_t(k)] > target) ++k;
        if (k > 0 && inkL[size_t(k - 1)] - target < target - inkL[size_t(k)]) --k;
        table[size_t(g)] = static_cast<uchar>(k);
      }
      table[0] = 255;
      table[255] = 0;
    }
  }
  if (greyToLab) cmsDeleteTransform(greyToLab);
  if (inkToLab) cmsDeleteTransform(inkToLab);
  if (lab) cmsCloseProfile(lab);
  if (srgb) cmsCloseProfile(srgb);
  return table;
}

QString profileText(cmsHPROFILE profile, cmsInfoType what) {
  wchar_t text[256] = {};
  const cmsUInt32Number n = cmsGetProfileInfo(profile, what, "en", "US", text, sizeof text);
  if (n == 0) return {};
  return QString::fromWCharArray(text).trimmed();
}

}  // namespace

CmykConverter::CmykConverter(const QString& profilePath) {
  for (int g = 0; g < 256; ++g) neutralBlack_[size_t(g)] = static_cast<uchar>(255 - g);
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
  if (transform) neutralBlack_ = neutralBlackTable(output);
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

void CmykConverter::convert(const uchar* rgb, uchar* cmyk, int pixels,
                            const CmykOptions& options) const {
  if (pixels <= 0) return;
  if (!transform_) {
    for (int i = 0; i < pixels; ++i, rgb += 3, cmyk += 4) formulaPixel(rgb, cmyk);
    return;
  }
  cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), rgb, cmyk,
                 static_cast<cmsUInt32Number>(pixels));
  if (options.richBlack) return;
  for (int i = 0; i < pixels; ++i, rgb += 3, cmyk += 4) {
    if (rgb[0] != rgb[1] || rgb[1] != rgb[2]) continue;
    cmyk[0] = cmyk[1] = cmyk[2] = 0;
    cmyk[3] = neutralBlack_[rgb[0]];
  }
}

std::array<uchar, 4> CmykConverter::convert(QRgb colour, const CmykOptions& options) const {
  const uchar rgb[3] = {static_cast<uchar>(qRed(colour)), static_cast<uchar>(qGreen(colour)),
                        static_cast<uchar>(qBlue(colour))};
  std::array<uchar, 4> cmyk{};
  convert(rgb, cmyk.data(), 1, options);
  return cmyk;
}

}  // namespace tisnar
