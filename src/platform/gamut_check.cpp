// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gamut_check.h"

#include <lcms2.h>

#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace tisnar {

namespace {

constexpr qint64 kMaxProfileBytes = 64 << 20;
// This caps the distinct colours checked, and with it the time one check can take.
constexpr int kMaxColours = 4096;
// Colours whose a*,b* chroma is below this are treated as greys.
constexpr double kNeutralChroma = 8.0;

}  // namespace

// An unchecked report is returned for a null image, an unreadable or oversized file, or a profile
// that is not CMYK or gives no transforms.
GamutReport checkGamut(const QImage& image, const QString& profilePath) {
  GamutReport report;
  QFile file(profilePath);
  if (image.isNull() || file.size() > kMaxProfileBytes || !file.open(QIODevice::ReadOnly))
    return report;
  const QByteArray data = file.readAll();
  cmsHPROFILE press = cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size()));
  if (!press) return report;
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toCmyk = nullptr, cmykToLab = nullptr, rgbToLab = nullptr;
  if (cmsGetColorSpace(press) == cmsSigCmykData && srgb && lab) {
    toCmyk = cmsCreateTransform(srgb, TYPE_RGB_8, press, TYPE_CMYK_8, INTENT_RELATIVE_COLORIMETRIC,
                                cmsFLAGS_BLACKPOINTCOMPENSATION);
    cmykToLab =
        cmsCreateTransform(press, TYPE_CMYK_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    rgbToLab =
        cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  }
  if (toCmyk && cmykToLab && rgbToLab) {
    report.checked = true;
    // A card is mostly flat colour: its distinct colours are few, so each is checked once.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The step samples a grid rather than every pixel. For example, 3000×2000 pixels / 262144
    // gives a step of 22 in both directions. Pictures under 262144 pixels are read whole.
    const int step = std::max(1, int(qint64(rgb.width()) * rgb.height() / (kMaxColours * 64)));
    QSet<QRgb> seen;
    for (int y = 0; y < rgb.height() && seen.size() < kMaxColours; y += step) {
      const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (int x = 0; x < rgb.width() && seen.size() < kMaxColours; x += step) {
        // Alpha is masked off, so one colour at different opacities is checked once.
        const QRgb c = line[x] & 0xFFFFFFu;
        if (seen.contains(c)) continue;
        seen.insert(c);
        const uchar in[3] = {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))};
        uchar cmyk[4];
        cmsCIELab wanted, printed;
        // sRGB → CMYK → Lab is what the press gives; sRGB → Lab is what was wanted. Their ΔE is
        // the loss.
        cmsDoTransform(toCmyk, in, cmyk, 1);
        cmsDoTransform(cmykToLab, cmyk, &printed, 1);
        cmsDoTransform(rgbToLab, in, &wanted, 1);
        // Greys print through the black ink; their only loss is the paper's deepest black,
        // which every card shares, so they are not reported.
        if (std::hypot(wanted.a, wanted.b) < kNeutralChroma) continue;
        const double de = cmsDeltaE(&wanted, &printed);
        if (de > kGamutTolerance) ++report.outOfGamut;
        if (de > report.maxDeltaE) {
          report.maxDeltaE = de;
          // The worst colour is stored opaque, since alpha was stripped before the check.
          report.worst = 0xFF000000u | c;
        }
      }
    }
  }
  // Each handle is released only if it was made, since any creation above may have failed.
  if (toCmyk) cmsDeleteTransform(toCmyk);
  if (cmykToLab) cmsDeleteTransform(cmykToLab);
  if (rgbToLab) cmsDeleteTransform(rgbToLab);
  if (lab) cmsCloseProfile(lab);
  if (srgb) cmsCloseProfile(srgb);
  cmsCloseProfile(press);
  return report;
}

}  // namespace tisnar
