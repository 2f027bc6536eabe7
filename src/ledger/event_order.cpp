#include "ledger/event_order.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace ledger {

namespace {

struct SortKey {
  const QString* mindex;
  qint64 day;       // Julian day of the event date
  char32_t code;    // the event code doubled, to make room for "51"; the marker above every other
  char32_t third;   // third code point of the label
  int position;     // index in the gathered stream
};

} // namespace

int compareCodePoints(const QString& a, const QString& b) {
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
    if (x == y)
      continue;
    // A surrogate stands for a code point above every BMP character.
    const bool sx = QChar::isSurrogate(x), sy = QChar::isSurrogate(y);
    if (sx != sy)
      return sx ? 1 : -1;
    return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void orderEvents(EventStream& events, const CardProfile&) {
  std::vector<SortKey> keys;
  keys.reserve(size_t(events.size()));
  for (int i = 0; i < events.size(); ++i) {
    const CardEvent& e = events.at(i);
    const bool marker = e.mid == QLatin1Char('9');
    // Codes compare as texts: "51" between "5" and "6".
    const char32_t code = marker                                  ? char32_t(0x110000) * 2
                          : e.mid.unicode() == PenaltyRateEndCode ? char32_t('5') * 2 + 1
                                                                  : char32_t(e.mid.unicode()) * 2;
    keys.push_back({&e.mindex, e.date.toJulianDay(), code, marker ? char32_t(0x110000) : e.mid1, i});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    // The events of one contract share their key's text.
    if (a.mindex != b.mindex && a.mindex->constData() != b.mindex->constData()) {
      const int c = compareCodePoints(*a.mindex, *b.mindex);
      if (c != 0)
        return c < 0;
    }
    if (a.day != b.day)
      return a.day < b.day;
    if (a.code != b.code)
      return a.code < b.code;
    return a.third < b.third;
  });
  EventStream ordered;
  ordered.reserve(events.size());
  for (const SortKey& k : keys)
    ordered << std::move(events[k.position]);
  events = std::move(ordered);
}

} // namespace ledger
