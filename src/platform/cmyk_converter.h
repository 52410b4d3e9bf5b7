// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace tisnar {

/// How a CMYK file separates its colours.
struct CmykOptions {
  /// Keep the press profile's four-ink separation for greys and black too ("rich black").
  /// Off (the default), a neutral pixel (R = G = B) goes on the black plate alone, so that
  /// black and grey text and hairlines print from one plate, without colour fringes where the
  /// plates are out of register.
  bool richBlack = false;
};

/// Converts sRGB pixels to press CMYK (8 bits per ink, 0 = no ink) through an ICC output profile,
/// relative colorimetric with black-point compensation; without a usable profile it falls back
/// to the formula K = 1 - max(R,G,B), C,M,Y = (1 - R,G,B - K) / (1 - K) (full under-colour
/// removal). Building a profile transform is costly: exports share one through shared().
/// Unless CmykOptions::richBlack, neutral pixels take black ink alone: through a profile, the
/// amount of K whose lightness (L*) on the press matches the grey's own, pure black being
/// 100 % K; the formula does so by itself.
class CmykConverter {
 public:
  /// A converter through the CMYK profile at profilePath; an empty path, a missing file or a
  /// profile that is not a CMYK output profile gives the formula.
  explicit CmykConverter(const QString& profilePath);
  ~CmykConverter();
  CmykConverter(const CmykConverter&) = delete;
  CmykConverter& operator=(const CmykConverter&) = delete;

  /// The converter exports use: the first usable profile of profileCandidates(), built on first
  /// use and kept while TISNAR_CMYK_PROFILE stays the same; warns once when none is usable.
  static std::shared_ptr<const CmykConverter> shared();

  /// A converter through the first usable profile of candidates; the formula when none is.
  static std::shared_ptr<const CmykConverter> firstUsable(const QStringList& candidates);

  /// Press profiles to try, best first: $TISNAR_CMYK_PROFILE when set, ISO Coated v2 300%
  /// (FOGRA39, from scribus-data), then ghostscript's default CMYK profile (libgs-common).
  static QStringList profileCandidates();

  /// True when an ICC profile does the conversion, false for the formula.
  bool usesProfile() const { return transform_ != nullptr; }
  /// The profile file used; empty for the formula.
  const QString& profilePath() const { return profilePath_; }
  /// The profile's bytes, for embedding in the written file; empty for the formula.
  const QByteArray& profileData() const { return profileData_; }
  /// The profile's own description, or a note that the formula is used.
  const QString& description() const { return description_; }

  /// Converts pixels packed R,G,B into pixels packed C,M,Y,K; safe to call from several threads.
  void convert(const uchar* rgb, uchar* cmyk, int pixels, const CmykOptions& options = {}) const;
  /// One colour (alpha ignored), as C,M,Y,K.
  std::array<uchar, 4> convert(QRgb colour, const CmykOptions& options = {}) const;

  /// The black ink (0..255) a neutral grey level takes when it goes on the black plate alone.
  uchar neutralBlack(uchar grey) const { return neutralBlack_[grey]; }

 private:
  void* transform_ = nullptr;  // cmsHTRANSFORM
  QString profilePath_;
  QByteArray profileData_;
  QString description_;
  std::array<uchar, 256> neutralBlack_{};
};

}  // namespace tisnar
