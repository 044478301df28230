#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/draw_types.h"
#include "view/draw_mapping.h"

// A mapping's ToDevice for the many points of figures, its fields read once (points written
// where the fields could lie, as far as the compiler knows, had them read again for every
// point). The results are ToDevice's, bit for bit.
class CPointMapping {
 public:
  explicit CPointMapping(const CDrawMapping& mapping);

  CPoint operator()(const CPoint& logical) const {
#if defined(__SSE2__)
    CPoint device;
    if (m_paired && MapPair(logical, device)) return device;
#endif
    return MapByAxes(logical);
  }
  // operator() of each point, written to the same place of `device` (as many places) as
  // a Point{x, y}.
  template <typename Point>
  void MapInto(std::span<const CPoint> logical, Point* device) const {
    std::size_t i = 0;
#if defined(__SSE2__)
    CPoint mapped;
    if (m_paired) {
      for (; i < logical.size() && MapPair(logical[i], mapped); ++i)
        device[i] = Point{mapped.x, mapped.y};
    }
#endif
    for (; i < logical.size(); ++i) {
      const CPoint each = (*this)(logical[i]);
      device[i] = Point{each.x, each.y};
    }
  }

 private:
  // Each axis on its own, for any mapping and point. Out of line: the few points that come
  // here would make every caller's loop too long to be laid out inline.
  CPoint MapByAxes(const CPoint& logical) const;

  // A numerator below this keeps the product with any difference of two 32-bit coordinates
  // (less than 2^33) within draw_mapping::kExactInDouble: the quotient is then taken in
  // double precision for every point, with no check of each product.
  static constexpr std::int64_t kSmallNumerator = std::int64_t{1} << 19;

  class CAxis {
   public:
    CAxis(std::int64_t from, std::int64_t numerator, std::int64_t denominator, std::int64_t to)
        : m_from(from),
          m_numerator(numerator),
          m_denominator(denominator),
          m_to(to),
          m_inDouble(denominator != 0 && numerator > -kSmallNumerator &&
                     numerator < kSmallNumerator),
          m_doubleDenominator(static_cast<double>(denominator)) {}

    // draw_mapping::Map's result.
    std::int32_t Map(std::int64_t value) const {
      if (!m_inDouble) return draw_mapping::Map(value, m_from, m_numerator, m_denominator, m_to);
      const double quotient =
          static_cast<double>((value - m_from) * m_numerator) / m_doubleDenominator;
      return draw_mapping::Held(static_cast<std::int64_t>(quotient) + m_to);
    }

    bool InDouble() const { return m_inDouble; }
    std::int64_t From() const { return m_from; }
    std::int64_t Numerator() const { return m_numerator; }
    std::int64_t To() const { return m_to; }
    double DoubleDenominator() const { return m_doubleDenominator; }

   private:
    std::int64_t m_from, m_numerator, m_denominator, m_to;
    bool m_inDouble;
    double m_doubleDenominator;
  };
  CAxis m_x, m_y;

#if defined(__SSE2__)
  static_assert(sizeof(CPoint) == 2 * sizeof(std::int32_t), "a point is read as one pair");
  // Both axes at once: the difference and the product are whole numbers below 2^52, exact
  // in double precision, and the division is the one each axis makes alone. A quotient
  // and an origin under this bound add up within 32 bits, so nothing is held; a point
  // outside it is left to the axes.
  static constexpr double kPairedBound = 1 << 30;

  bool MapPair(const CPoint& logical, CPoint& device) const {
    const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&logical));
    const __m128d quotient = _mm_div_pd(
        _mm_mul_pd(_mm_sub_pd(_mm_cvtepi32_pd(pair), m_from), m_numerator), m_denominator);
    const __m128d size = _mm_andnot_pd(_mm_set1_pd(-0.0), quotient);
    if (_mm_movemask_pd(_mm_cmplt_pd(size, _mm_set1_pd(kPairedBound))) != 3) return false;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&device),
                     _mm_add_epi32(_mm_cvttpd_epi32(quotient), m_to));
    return true;
  }

  bool m_paired = false;
  __m128d m_from, m_numerator, m_denominator;
  __m128i m_to;
#endif
};

inline CPointMapping::CPointMapping(const CDrawMapping& mapping)
    : m_x(mapping.WindowOrigin().x, mapping.ViewportExtent().cx, mapping.WindowExtent().cx,
          mapping.ViewportOrigin().x),
      m_y(mapping.WindowOrigin().y, mapping.ViewportExtent().cy, mapping.WindowExtent().cy,
          mapping.ViewportOrigin().y) {
#if defined(__SSE2__)
  const auto small = [](std::int64_t to) {
    return to > -static_cast<std::int64_t>(kPairedBound) &&
           to < static_cast<std::int64_t>(kPairedBound);
  };
  m_paired = m_x.InDouble() && m_y.InDouble() && small(m_x.To()) && small(m_y.To());
  m_from = _mm_set_pd(static_cast<double>(m_y.From()), static_cast<double>(m_x.From()));
  m_numerator =
      _mm_set_pd(static_cast<double>(m_y.Numerator()), static_cast<double>(m_x.Numerator()));
  m_denominator = _mm_set_pd(m_y.DoubleDenominator(), m_x.DoubleDenominator());
  m_to =
      _mm_set_epi32(0, 0, static_cast<std::int32_t>(m_y.To()), static_cast<std::int32_t>(m_x.To()));
#endif
}
